#!/usr/bin/python3
"""What Orca, the desktop's screen reader, says while the program is used.

Run in a desktop session with a window manager or mutter (which hands the
keyboard back to the window when a message box closes) and Orca, on X11 or
on mutter's Wayland with no X server at all, whose log it reads
as Orca writes it (BMI_ORCA_LOG, by the rules of BMI_ORCA_VERSION). Starts
the program and walks the window with key presses as a keyboard sends them
and a mouse click (speech_walk.py), checking at each stop what Orca says
against the table of its version (orca_says/); then that each result was
said once for each press of Calculate that gave it and nothing stale after
the message box. No speech synthesiser is needed or started.
Usage: orca_speech.py BMICALC
"""
import os
import signal
import sys
import time

import pyatspi

from atspi_support import AccessibleProgram, Events, fail, find, wait_for
from expected_speech import Expected
from orca_log import Log
from speech_walk import StopFailed, Walk
from session_input import Input

MESSAGE = "Please, enter weight."  # the message box's, with Weight empty


class Window:
    """The program's window, what the stops do in it and check of it."""

    def __init__(self, program, walk):
        self.program = program
        self.walk = walk
        self.height = find(program.window, pyatspi.ROLE_TEXT, "Height:")
        self.weight = find(program.window, pyatspi.ROLE_TEXT, "Weight:")
        self.calculate = find(program.window, pyatspi.ROLE_PUSH_BUTTON, "Calculate")
        self._shown = Events("object:state-changed:showing")

    @staticmethod
    def text_of(field):
        return field.queryText().getText(0, -1)

    def typed(self, field, keys, text):
        """A stop: `keys` typed into `field`, which then reads `text`; the
        characters are echoed as keys, and nothing else is said."""
        def do():
            self.walk.keyboard.type(keys, delay=0.06)
            wait_for(f"{text!r} typed", lambda: self.text_of(field) == text)
        return dict(do=do, echo=keys)

    def after(self, key, said):
        """A stop: `key` pressed, and Orca says the table's entry `said`."""
        return dict(do=lambda: self.walk.press(key), said=said)

    def click_calculate(self):
        x, y, w, h = self.calculate.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        window = self.program.window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        left, top = self.walk.keyboard.origin_of_window(window.width, window.height)
        self.walk.click(left + x + w // 2, top + y + h // 2)

    def focus_stays(self):
        if not self.calculate.getState().contains(pyatspi.STATE_FOCUSED):
            raise StopFailed("the focus left Calculate")

    def open_menu(self, key):
        """Presses `key`, held until a context menu shows."""
        def do():
            self._shown.clear()
            self.walk.press_until(key, lambda: self._shown.wait(
                f"the context menu opened by {key}",
                lambda o: o.getRole() == pyatspi.ROLE_POPUP_MENU))
        return do

    def weight_emptied(self):
        wait_for("an empty Weight", lambda: self.text_of(self.weight) == "")

    def message_box_gone(self):
        wait_for("the message box to close", lambda: all(
            find(w, pyatspi.ROLE_LABEL, MESSAGE) is None for w in self.program.app if w))


ROUND = [("Tab", "units"), ("Tab", "height_selected"), ("Tab", "weight_selected"),
         ("Tab", "gender"), ("Tab", "calculate")]


def walk_the_window(walk, window):
    """Every stop of the walk, in order; returns how many times Calculate
    was pressed for each result (by its entry in the table) and where the
    message box's speech starts."""
    after, typed = window.after, window.typed
    # The window manager gives the new window the keyboard: the window is
    # said, then the field that has the focus.
    walk.stop("the window opens", said="window_opened")
    # Height and Weight typed in, then Tab over the gender to Calculate.
    walk.stop("175 typed into Height", **typed(window.height, "175", "175"))
    walk.stop("Tab to the empty Weight", **after("Tab", "weight_empty"))
    walk.stop("70 typed into Weight", **typed(window.weight, "70", "70"))
    walk.stop("Tab to the gender", **after("Tab", "gender"))
    walk.stop("Tab to Calculate", **after("Tab", "calculate"))
    # Each way of pressing Calculate: the result is said, nothing before it
    # (a click included: Orca looks for the window under the pointer, and a
    # panel presented as a window of its own would have it say the focused
    # button again), and the focus stays.
    presses = (("Space", lambda: walk.press("space")), ("Enter", lambda: walk.press("Return")),
               ("a click", window.click_calculate))
    for how, do in presses:
        walk.stop(f"{how} on Calculate", do=do, said="result", then=window.focus_stays)
    # The units changed between two presses: the new result is said with
    # its own text, not the one before's, which Orca would say again if it
    # were handed the object it read that from. Then the units back.
    walk.stop("Tab to the units", **after("Tab", "units"))
    walk.stop("Down to inches/pounds", **after("Down", "imperial_units"))
    walk.stop("shift+Tab back to Calculate", **after("shift+Tab", "calculate"))
    walk.stop("Space on Calculate in inches and pounds", **after("space", "imperial_result"),
              then=window.focus_stays)
    walk.stop("Tab to inches/pounds", **after("Tab", "imperial_units"))
    walk.stop("Up to centimeters/kilograms", **after("Up", "units"))
    walk.stop("shift+Tab back to Calculate again", **after("shift+Tab", "calculate"))
    said_for_presses = {"result": len(presses), "imperial_result": 1}
    # Round the window, one Tab at a time, and on to the gender: each stop
    # one utterance, a field with its whole text selected, and leaving a
    # field says nothing of its selection.
    for key, said in ROUND + ROUND[:4]:
        walk.stop(f"round the window, {key} to {said}", **after(key, said))
    walk.stop("Down in the gender", **after("Down", "down_to_female"))
    walk.stop("Up in the gender", **after("Up", "up_to_male"))
    # Inside a field, Orca says what is done as in any entry.
    walk.stop("shift+Tab back to Weight", **after("shift+Tab", "weight_selected"))
    walk.stop("shift+Tab back to Height", **after("shift+Tab", "height_selected"))
    walk.stop("End clears the selection", **after("End", "selection_cleared"))
    walk.stop("BackSpace deletes a character", **after("BackSpace", "character_deleted"))
    for modifier, key, said in (("shift", "Left", "selected_by_shift_left"),
                                ("shift", "Right", "unselected_by_shift_right"),
                                ("shift", "Left", "selected_by_shift_left"),
                                ("ctrl", "a", "all_selected")):
        try:
            walk.stop(f"{modifier}+{key} in Height", do=walk.holding(modifier, key), said=said)
        finally:
            walk.keyboard.key_up(modifier)
    walk.stop("End clears the selection again", **after("End", "selection_cleared"))
    walk.stop("5 typed into Height", **typed(window.height, "5", "175"))
    # The entry's context menu, by Shift+F10 and by the Menu key: opening
    # it says nothing until Down reaches an item; Escape closes it and the
    # entry is said once, with the window it comes back to.
    for key in ("shift+F10", "Menu"):
        walk.stop(f"{key} opens the menu", do=window.open_menu(key))
        walk.stop(f"Down in the menu of {key}", **after("Down", "menu_item"))
        walk.stop(f"Escape from the menu of {key}", **after("Escape", "menu_closed"))
    # Weight cleared: Calculate shows a message box, said as an alert, and
    # no result. Return closes it, and the window manager gives the window
    # the keyboard back, on Calculate, which Orca says again.
    walk.stop("Tab to Weight", **after("Tab", "weight_selected"))
    walk.stop("BackSpace deletes the selection", **after("BackSpace", "selection_deleted"),
              then=window.weight_emptied)
    walk.stop("Tab to the gender", **after("Tab", "gender"))
    walk.stop("Tab to Calculate", **after("Tab", "calculate"))
    box = walk.log.mark()
    walk.stop("Space on Calculate with no weight", **after("space", "message_box"))
    walk.stop("Return closes the message box", **after("Return", "message_box_closed"),
              then=window.message_box_gone)
    # Round the window once more: the result is not said again, nor
    # anything of the announcements.
    for key, said in [("Tab", "units"), ("Tab", "height_selected"), ("Tab", "weight_empty"),
                      ("Tab", "gender"), ("Tab", "calculate")]:
        walk.stop(f"after the message box, {key} to {said}", **after(key, said))
    return said_for_presses, box


def check_the_whole_walk(walk, said_for_presses, box):
    log, expected = walk.log, walk.expected
    # Nothing after the last stop.
    time.sleep(1.0)
    walk.check("nothing after the last stop", log.between(walk.since) and
               f"Orca said more:\n{log.transcript(walk.since)}")
    stale = [said for said in log.between(box)
             if any(phrase in said.text for phrase in expected.phrases("stale"))]
    walk.check("nothing stale after the message box", stale and f"said again: {stale!r}")
    for what, presses in said_for_presses.items():
        result = expected.wordings(what)[0][0]
        count = sum(1 for said in log.between(0) if log.says(said, result))
        walk.check(f"{what} said once for each press", count != presses and
                   f"{result!r} was said {count} times for {presses} presses")


class Terminated(BaseException):
    """The session has ended the test."""


def _terminated(_signum, _frame):
    raise Terminated()


def main():
    version = int(os.environ["BMI_ORCA_VERSION"])
    log = Log(os.environ["BMI_ORCA_LOG"], version)
    # The session ends a test it is told to end by SIGTERM: the account
    # below is given then too. Not as SystemExit, which a stop takes for a
    # failed wait of its own and goes on from.
    signal.signal(signal.SIGTERM, _terminated)
    keyboard = Input()
    walk = None
    try:
        program = AccessibleProgram(sys.argv[1])
        try:
            expected = Expected(version, program.window.name,
                                on_wayland=os.environ["QT_QPA_PLATFORM"] == "wayland")
            print(f"Orca {version}, words of the table orca{expected.family}.toml", flush=True)
            walk = Walk(log, expected, keyboard)
            try:
                walk.begin()
            except StopFailed as problem:
                fail(str(problem))
            said_for_presses, box = walk_the_window(walk, Window(program, walk))
            check_the_whole_walk(walk, said_for_presses, box)
        finally:
            program.stop()
    except BaseException:
        # Ended unfinished: where the walk was, and what Orca said when.
        print(f"The test ended unfinished: {walk.where() if walk else 'before the walk began'}."
              f"\n{log.tail()}", file=sys.stderr, flush=True)
        raise
    finally:
        keyboard.close()

    if walk.failed:
        fail(f"{len(walk.failed)} of {walk.reported} cases failed:\n" + "\n".join(walk.failures)
             + f"\n{log.tail()}")
    print("Orca said:\n" + log.transcript())
    presses = sum(said_for_presses.values())
    print(f"All {walk.reported} cases as expected: each Tab stop one utterance; each result "
          f"once for each of {presses} presses, with its own text, the message box as an "
          "alert, nothing stale afterwards")


if __name__ == "__main__":
    try:
        main()
    except Terminated:
        sys.exit(128 + signal.SIGTERM)
