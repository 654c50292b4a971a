#!/usr/bin/python3
"""What Orca, the desktop's screen reader, says while the program is used.

Run in a desktop session with a window manager (which hands the keyboard
back to the window when a message box closes) and Orca, whose log it reads
as Orca writes it (BMI_ORCA_LOG). Starts the program and walks the window
with key presses as a keyboard sends them and a mouse click, stop by stop;
at each stop it checks all that Orca says from one key to the next against
the table of Orca's version (orca_says/): the stop's utterances and nothing
else, key echo left out. Every stop is checked and reported, PASS or FAIL;
then that the result was said once for each press of Calculate and
nothing stale was said after the message box. No speech synthesiser is
needed or started. Usage: orca_speech.py BMICALC
"""
import os
import sys
import time

import pyatspi

from atspi_support import Events, Program, fail, find, wait_for
from expected_speech import Expected
from orca_log import Log
from x_input import Input

TIMEOUT = 20.0  # for each thing Orca is waited for; it is slow on a busy machine
QUIET = 0.25  # how long Orca logs nothing once it has done with all it was told


class StopFailed(Exception):
    pass


def wait_until(condition, timeout=TIMEOUT):
    """Whether `condition` came true within `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.02)
    return False


class Walk:
    """The window walked stop by stop, with what Orca said at each."""

    def __init__(self, log, expected, keyboard):
        self.log = log
        self.expected = expected
        self.keyboard = keyboard
        self.since = 0  # where what the next stop says starts
        self.failed = []
        self.reported = 0

    # What each stop does.

    def press(self, key):
        """Presses `key` once Orca has done with all it was told before.
        Qt's accessibility bridge holds each key until the accessibility
        registry has handed it to Orca, but for 100 ms at most: a key that a
        busy Orca takes later reaches the program first, and Orca then
        words what the key did by the key before it (a selection shrunk by
        Shift+Right said as "Text unselected.", one widened by Ctrl+A as
        "1 selected"). An idle Orca takes it in time."""
        if not wait_until(lambda: self.log.quiet_for() >= QUIET):
            raise StopFailed(f"Orca was still busy {TIMEOUT:.0f} s before {key}")
        self.keyboard.press(key)

    def holding(self, modifier, key):
        """Presses `key` with `modifier` held, as a hand holds it, until
        Orca has spoken: Orca words a selection after the keys it saw last."""
        def do():
            held = self.log.presses() + 1
            self.keyboard.key_down(modifier)
            if not wait_until(lambda: self.log.presses() >= held):
                raise StopFailed(f"Orca did not receive {modifier} within {TIMEOUT:.0f} s")
            self.press(key)
        return do

    # What each stop checks.

    def _said(self, utterance, since):
        """Waits for `utterance`, checks that nothing else was said since
        `since`; returns where to look from next."""
        found = self.log.wait(lambda u: self.log.says(u, utterance), since, TIMEOUT)
        if found is None:
            raise StopFailed(f"Orca did not say {utterance!r}; it said:\n"
                             f"{self.log.transcript(since)}")
        if self.log.between(since, found):
            raise StopFailed(f"Orca said more than {utterance!r}:\n"
                             f"{self.log.transcript(since, found + 1)}")
        return found + 1

    def _said_one_of(self, what):
        """Expects one of the wordings of `what`: the one whose first
        utterance Orca says first, whole, and nothing else."""
        wordings = self.expected.wordings(what)
        if wordings == [[]]:
            return  # nothing, which _nothing_more checks
        firsts = [wording[0] for wording in wordings]
        found = self.log.wait(lambda u: any(self.log.says(u, f) for f in firsts),
                              self.since, TIMEOUT)
        if found is None:
            raise StopFailed(f"Orca said none of {wordings!r}; it said:\n"
                             f"{self.log.transcript(self.since)}")
        said = self.log.between(found, found + 1)[0]
        wording = next(w for w in wordings if self.log.says(said, w[0]))
        for utterance in wording:
            self.since = self._said(utterance, self.since)

    def _nothing_more(self):
        """Once Orca is quiet, nothing was said after the stop's words."""
        if not wait_until(lambda: self.log.quiet_for() >= QUIET):
            raise StopFailed(f"Orca was still busy {TIMEOUT:.0f} s after the stop")
        more = self.log.between(self.since)
        if more:
            raise StopFailed(f"Orca said more afterwards:\n{self.log.transcript(self.since)}")

    def stop(self, name, do=None, said=None, then=None, echo=None):
        """One stop: `do`, then Orca says the entry `said` of the table (or
        nothing), the keys `echo` are echoed and nothing else said, and
        `then()` holds. Reported PASS or FAIL; a failure ends only its stop."""
        try:
            try:
                start = self.log.mark()
                if do is not None:
                    do()
                if said is not None:
                    self._said_one_of(said)
                if echo is not None:
                    wait_until(lambda: len(self.log.echoed(start)) >= len(echo))
                    if self.log.echoed(start) != list(echo):
                        raise StopFailed(f"Orca echoed {self.log.echoed(start)!r}, not "
                                         f"{list(echo)!r}")
                self._nothing_more()
                if then is not None:
                    then()
            except SystemExit:  # atspi_support's waits end with fail()
                raise StopFailed("see the FAIL above")
        except StopFailed as problem:
            self._report(name, problem)
            self.since = self.log.mark()
            return
        self._report(name, None)

    def check(self, name, problem):
        """A check over the whole walk: `problem` is None or what went wrong."""
        self._report(name, problem)

    def _report(self, name, problem):
        self.reported += 1
        name = f"{self.reported}. {name}"
        if problem:
            self.failed.append(name)
            print(f"FAIL {name}: {problem}", flush=True)
        else:
            print(f"PASS {name}", flush=True)


def main():
    version = int(os.environ["BMI_ORCA_VERSION"])
    log = Log(os.environ["BMI_ORCA_LOG"], version)
    keyboard = Input()
    program = Program(sys.argv[1])
    try:
        window = program.window
        expected = Expected(version, window.name)
        print(f"Orca {version}, words of the table orca{expected.family}.toml", flush=True)
        walk = Walk(log, expected, keyboard)
        # What is said from Orca's start on, the window's opening first.
        on = log.wait(lambda said: log.says(said, "Screen reader on."), 0, TIMEOUT)
        if on is None:
            fail(f"Orca's log does not say that it is on:\n{log.transcript()}")
        walk.since = on + 1
        height = find(window, pyatspi.ROLE_TEXT, "Height:")
        weight = find(window, pyatspi.ROLE_TEXT, "Weight:")
        calculate = find(window, pyatspi.ROLE_PUSH_BUTTON, "Calculate")
        heard = Events("object:state-changed:showing")

        def text_of(field):
            return field.queryText().getText(0, -1)

        def typed(field, keys, text):
            """Typed characters are echoed as keys, and nothing else is said."""
            def do():
                keyboard.type(keys, delay=0.06)
                wait_for(f"{text!r} typed", lambda: text_of(field) == text)
            return dict(do=do, echo=keys)

        def after(key, said):
            """`key` pressed, and Orca says the table's entry `said`."""
            return dict(do=lambda: walk.press(key), said=said)

        def focus_stays():
            if not calculate.getState().contains(pyatspi.STATE_FOCUSED):
                raise StopFailed("the focus left Calculate")

        def click():
            if not wait_until(lambda: log.quiet_for() >= QUIET):
                raise StopFailed(f"Orca was still busy {TIMEOUT:.0f} s before the click")
            x, y, w, h = calculate.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            keyboard.move(x + w // 2, y + h // 2)
            keyboard.click(1)

        def menu_opened(key):
            def do():
                heard.clear()
                walk.press(key)
                heard.wait(f"the context menu opened by {key}",
                           lambda o: o.getRole() == pyatspi.ROLE_POPUP_MENU)
            return do

        def message_box_gone():
            wait_for("the message box to close", lambda: all(
                find(w, pyatspi.ROLE_LABEL, "Please, enter weight.") is None
                for w in program.app if w))

        round_the_window = [("Tab", "units"), ("Tab", "height_selected"),
                            ("Tab", "weight_selected"), ("Tab", "gender"), ("Tab", "calculate")]

        # The window manager gives the new window the keyboard: the window
        # is said, then the field that has the focus.
        walk.stop("the window opens", said="window_opened")
        # Height and Weight typed in, then Tab over the gender to Calculate.
        walk.stop("175 typed into Height", **typed(height, "175", "175"))
        walk.stop("Tab to the empty Weight", **after("Tab", "weight_empty"))
        walk.stop("70 typed into Weight", **typed(weight, "70", "70"))
        walk.stop("Tab to the gender", **after("Tab", "gender"))
        walk.stop("Tab to Calculate", **after("Tab", "calculate"))
        # Each way of pressing Calculate: the result is said, nothing
        # before it (a click included: Orca looks for the window under the
        # pointer, and a panel presented as a window of its own would have
        # it say the focused button again), and the focus stays.
        presses = (("Space", lambda: walk.press("space")),
                   ("Enter", lambda: walk.press("Return")),
                   ("a click", click))
        for how, do in presses:
            walk.stop(f"{how} on Calculate", do=do, said="result", then=focus_stays)
        # Round the window, one Tab at a time, and on to the gender.
        for key, said in round_the_window + round_the_window[:4]:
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
                walk.stop(f"{modifier}+{key} in Height", do=walk.holding(modifier, key),
                          said=said)
            finally:
                keyboard.key_up(modifier)
        walk.stop("End clears the selection again", **after("End", "selection_cleared"))
        walk.stop("5 typed into Height", **typed(height, "5", "175"))
        # The entry's context menu, by Shift+F10 and by the Menu key:
        # opening it says nothing until Down reaches an item; Escape closes
        # it and the entry is said once, with the window it comes back to.
        for key in ("shift+F10", "Menu"):
            walk.stop(f"{key} opens the menu", do=menu_opened(key))
            walk.stop(f"Down in the menu of {key}", **after("Down", "menu_item"))
            walk.stop(f"Escape from the menu of {key}", **after("Escape", "menu_closed"))
        # Weight cleared: Calculate shows a message box, said as an alert,
        # and no result. Return closes it, and the window manager gives the
        # window the keyboard back, on Calculate, which Orca says again.
        walk.stop("Tab to Weight", **after("Tab", "weight_selected"))
        walk.stop("BackSpace deletes the selection", **after("BackSpace", "selection_deleted"),
                  then=lambda: wait_for("an empty Weight", lambda: text_of(weight) == ""))
        walk.stop("Tab to the gender", **after("Tab", "gender"))
        walk.stop("Tab to Calculate", **after("Tab", "calculate"))
        box_mark = log.mark()
        walk.stop("Space on Calculate with no weight", **after("space", "message_box"))
        walk.stop("Return closes the message box", **after("Return", "message_box_closed"),
                  then=message_box_gone)
        # Round the window once more: the result is not said again, nor
        # anything of the announcements.
        for key, said in [("Tab", "units"), ("Tab", "height_selected"),
                          ("Tab", "weight_empty"), ("Tab", "gender"), ("Tab", "calculate")]:
            walk.stop(f"after the message box, {key} to {said}", **after(key, said))

        # Nor anything after the last stop.
        time.sleep(1.0)
        walk.check("nothing after the last stop", log.between(walk.since) and
                   f"Orca said more:\n{log.transcript(walk.since)}")
        stale = [said for said in log.between(box_mark)
                 if any(word in said.text for word in expected.phrases("stale"))]
        walk.check("nothing stale after the message box", stale and f"said again: {stale!r}")
        result = expected.wordings("result")[0][0]
        count = sum(1 for said in log.between(0) if log.says(said, result))
        walk.check("the result said once for each press", count != len(presses) and
                   f"the result was said {count} times for {len(presses)} presses")
    finally:
        program.stop()
        keyboard.close()

    print("Orca said:\n" + log.transcript())
    if walk.failed:
        fail(f"{len(walk.failed)} stops failed: {', '.join(walk.failed)}")
    print("Every stop said as expected: each Tab stop one utterance; the result once for "
          f"each of {len(presses)} presses, the message box as an alert, nothing stale "
          "afterwards")


if __name__ == "__main__":
    main()
