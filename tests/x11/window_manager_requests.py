#!/usr/bin/python3
"""The real program under a real X11 window manager that is asked to make it
full screen and maximised, through the EWMH requests a title bar, a window
menu or a keyboard shortcut sends, and by a double click on its title. The
window must stay 429 x 355 at its place in the normal state, showing what
was typed pixel for pixel, and the program must keep running.

Usage: window_manager_requests.py WM BMICALC, in a desktop session under
the window manager WM (openbox, xfwm4, kwin_x11 or mutter).
"""
import sys

import pictures
from program_run import Program
from waiting import STARTS_WITHIN, fail, wait_until
from x_input import Input
from x_windows import Windows

SIZE = (429, 355)
RESIZING_STATES = {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT",
                   "_NET_WM_STATE_MAXIMIZED_HORZ"}
# A state the window manager shows it has handled everything asked before
# it, and that changes nothing the test looks at.
MARK = "_NET_WM_STATE_ABOVE"


def main():
    wm, command = sys.argv[1], sys.argv[2]
    windows, keyboard, screen = Windows(), Input(), pictures.Screen()

    def failing(message):
        fail(f"({wm}) {message}")

    with Program([command]) as program:
        def shown():
            program.check_alive()
            return windows.of_process(program.pid)

        window = wait_until("the program's window", shown, within=STARTS_WITHIN,
                            explain=lambda: f"the shown windows are {windows.described()}")[0]
        wait_until(f"{wm} to frame the window", lambda: windows.frame_extents(window))
        # Active, as the window manager says, and given the keyboard by it:
        # a focus set past the window manager may be taken back later,
        # which changes the window's look. Only an active window blinks
        # its text cursor, which tells below whether the keys have arrived.
        windows.activate(window)
        wait_until(f"{wm} to activate the window", lambda: windows.active() == window)
        wait_until("the keyboard focus on the window", lambda: windows.focused() == window,
                   explain=lambda: f"the focus is on {windows.focused():#x}")

        place = windows.geometry(window)

        def picture():
            # The screen where the window was, so that one moved, resized or
            # showing something else differs.
            keyboard.move(0, 0)
            return pictures.settled(lambda: screen.grab(box=place)) or failing(
                "the window kept changing")

        def round_trip():
            # The window manager handles requests in order: once it has set
            # and taken back the mark, it has handled what came before.
            for change, present in ((windows.add_states, True), (windows.remove_states, False)):
                change(window, MARK)

                def handled():
                    program.check_alive()
                    return (MARK in windows.states(window)) == present

                wait_until(f"{wm} to handle a request", handled,
                           explain=lambda: f"the window is at {windows.geometry(window)} with "
                           f"the states {sorted(windows.states(window))}")

        # Type a height, and leave the keyboard on the Calculate button,
        # where no cursor blinks: the window is still only once it is
        # there. Each key shows, as a digit or a focus moved: mutter may
        # hold keys back for a while, with the window still meanwhile.
        for key in ("1", "7", "5", "Tab", "Tab", "Tab"):
            shown = screen.grab(box=place)
            keyboard.press(key)
            wait_until(f"the key {key} to arrive in the window",
                       lambda: not pictures.same(shown, screen.grab(box=place)))
        before = picture()
        if place[2:] != SIZE:
            failing(f"the window starts at {place[2]}x{place[3]}")

        def check(what):
            round_trip()
            program.check_alive(f"after {what}")

            def as_designed():
                now = windows.geometry(window)
                return now == place and not windows.states(window) & RESIZING_STATES

            wait_until(f"the window back at {place} after {what}", as_designed,
                       explain=lambda: f"it is at {windows.geometry(window)} with the states "
                       f"{sorted(windows.states(window))}")
            after = picture()
            program.check_alive(f"after {what}")
            if not as_designed():
                failing(f"after {what} the window is at {windows.geometry(window)} with the "
                        f"states {sorted(windows.states(window))}")
            if not pictures.same(before, after):
                failing(f"after {what} the window does not show what it showed before: "
                        f"{pictures.differing(before, after)} pixels differ, within "
                        f"{pictures.bounds(pictures.difference(before, after))} "
                        f"({pictures.keep('window', before, after)})")

        windows.add_states(window, "_NET_WM_STATE_FULLSCREEN")
        check("a full-screen request")
        windows.add_states(window, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ")
        check("a maximise request")
        windows.add_states(window, "_NET_WM_STATE_MAXIMIZED_HORZ")
        check("a horizontal maximise request")
        # A double click in the middle of the title bar, above the window:
        # where the X server gives it to the window manager's frame, not to
        # the window nor to anything else.
        _, _, top, _ = windows.frame_extents(window)
        x, y, width, _ = place
        keyboard.move(x + width // 2, y - top // 2)
        under = windows.under_pointer()
        if not under or under[0] != windows.top_level(window) or window in under:
            failing(f"the pointer at {windows.pointer()} is not on {wm}'s frame of the window "
                    f"but in {under} (the window {window}, its frame "
                    f"{windows.top_level(window)})")
        keyboard.click(repeat=2)
        check("a double click on the title")
    print(f"{wm}: the window stayed {SIZE[0]}x{SIZE[1]} at its place with its text")


if __name__ == "__main__":
    main()
