#!/usr/bin/python3
"""The real program as a native Wayland client of the session's compositor
(Weston, KWin, mutter), with Qt's own title bar (the compositors offer it no
decorations of their own here), through every title-bar and compositor
request that could resize the fixed window, on the window and on a message
box: the maximise button, a double click on the title, and the
compositor's own shortcuts, which the session hands over with its outputs
(compositor.py). The program must keep running, keep its size and place,
and show what was typed pixel for pixel.

The compositor opens a window on the output under the pointer, so the
program opens on the first output and, with the pointer moved there, its
message box on the second, each alone on an output where it is easy to
find: every pixel that differs from the empty output belongs to a client
window. On one output (mutter, headless, seen and driven through its
screen cast and remote desktop) the message box opens over or below the
window.

Usage: window_on_wayland.py BMICALC, in a desktop session with --compositor.
"""
import os
import sys

import pictures
from outputs import of_session
from program_run import Program
from waiting import STARTS_WITHIN, fail, wait_until
from window_design import designed_box

# Qt's title bar adds 3 pixels left, right and below and 30 above the
# 429 x 355 window; its buttons are 18 pixels wide, 5 apart, 8 from the
# right edge, centred in the title bar.
WINDOW = (429, 355)
BORDER, TITLE_HEIGHT = 3, 30
FRAME = (WINDOW[0] + 2 * BORDER, WINDOW[1] + TITLE_HEIGHT + BORDER)
MAXIMISE_FROM_RIGHT, TITLE_Y = 40, 15
# The entry the focus starts in, into which the test types.
FIRST_ENTRY = "heightEntry"


def window_area(frame_bounds):
    """(x, y, width, height) of the window inside Qt's title bar and
    borders, given the frame's (width, height, x, y)."""
    _, _, x, y = frame_bounds
    return x + BORDER, y + TITLE_HEIGHT, WINDOW[0], WINDOW[1]


def same_window(a, b, frame_bounds):
    """Whether the window shows the same in two pictures, inside Qt's title
    bar and borders: the title bar follows the window's activation, which a
    busy compositor may hand over seconds late."""
    area = window_area(frame_bounds)
    return pictures.same(pictures.crop(a, *area), pictures.crop(b, *area))


def check(program_path, outputs, keyboard, shortcuts):
    """Runs the checks with the program started on `outputs[0]` and its
    message box on the last output, which may be the same one (mutter opens
    a message box over or below its window); `shortcuts` are the
    compositor's own key combinations that could resize a window."""
    first, second = outputs[0], outputs[-1]
    # The pointer stays on the first output, where the program then opens,
    # parked below what is looked at.
    first.park()
    for output in outputs:
        output.empty = pictures.settled(output.grab) or fail("the empty output kept changing")
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    with Program([program_path], env=env) as program:

        def frame_on_first():
            program.check_alive()
            found = first.bounds(first.grab())
            return found if found and found[:2] == FRAME else None

        frame = wait_until(f"a window of {FRAME[0]}x{FRAME[1]} on the first output",
                           frame_on_first, within=STARTS_WITHIN, explain=lambda: f"there is {first.bounds(first.grab())}"
                           f" ({pictures.keep('first', first.grab())})")

        def window_picture():
            return pictures.crop(first.grab(), *window_area(frame))

        # Focus starts in Height. Type there, then Tab to the Calculate
        # button so that no text cursor blinks in the pictures compared.
        keyboard.press("Tab", "Tab", "Tab")
        empty = first.settled()
        keyboard.press("shift+Tab", "shift+Tab", "shift+Tab")
        keyboard.type("175")
        keyboard.press("Tab", "Tab", "Tab")
        empty_window = pictures.crop(empty, *window_area(frame))
        wait_until("the typed text to arrive in the window",
                   lambda: not pictures.same(empty_window, window_picture()))
        typed = first.settled()
        # The digits alone changed, inside the entry the focus starts in:
        # not a focus moved, nor text typed elsewhere.
        typing = pictures.changed(empty_window, pictures.crop(typed, *window_area(frame)))
        entry_x, entry_y, entry_width, entry_height = designed_box(FIRST_ENTRY)
        if typing is None or not (entry_x <= typing[2] and typing[2] + typing[0] <= entry_x
                                  + entry_width and entry_y <= typing[3]
                                  and typing[3] + typing[1] <= entry_y + entry_height):
            fail(f"the typed text did not arrive in {FIRST_ENTRY} at "
                 f"{designed_box(FIRST_ENTRY)} (x, y, width, height): the window changed in "
                 f"{typing} (width, height, x, y): {pictures.keep('typed', empty, typed)}")

        def resize_requests(output, bounds, unchanged):
            # Each request, then `unchanged(what)`, which fails unless all
            # is as it was: a compositor may move or resize a window for
            # one request and undo it for the next.
            width, _, left, top = bounds
            output.point(left + width - MAXIMISE_FROM_RIGHT, top + TITLE_Y)
            keyboard.click()
            output.park()
            unchanged("a click on the maximise button")
            output.point(left + width // 3, top + TITLE_Y)
            keyboard.click(repeat=2)
            output.park()
            unchanged("a double click on the title")
            for shortcut in shortcuts:
                keyboard.press(shortcut)
                output.park()
                unchanged(shortcut)

        def check_window(what, looks):
            # `looks`: the pictures of the window as it was, any of which
            # it must show again.
            after = first.settled()
            program.check_alive(f"after {what}")
            now = first.bounds(after)
            if now != frame:
                fail(f"after {what} the window is {now}, not {frame} (width, height, x, y): "
                     f"{pictures.keep('window', *looks, after)}")
            if not any(same_window(look, after, frame) for look in looks):
                fail(f"after {what} the window does not show what it showed before: "
                     f"{pictures.keep('window', *looks, after)}")

        resize_requests(first, frame, lambda what: check_window(what, [typed]))

        # A message box (Calculate without a weight), the same requests on
        # it, then OK: message boxes are fixed as well.
        without_box = second.settled()
        keyboard.press("space")
        if second is first:
            typed_inactive = box_over_window(first, frame, without_box, keyboard, shortcuts,
                                             program)
        else:
            typed_inactive = box_beside_window(first, second, without_box, program,
                                               resize_requests)
        keyboard.press("Return")
        wait_until("the message box to close",
                   lambda: second.bounds(second.grab()) == second.bounds(without_box),
                   explain=lambda: f"the output shows {pictures.keep('box', second.grab())}")
        first.park()
        check_window("the requests on a message box", [typed, typed_inactive])
    print(f"the window stayed {FRAME[0]}x{FRAME[1]} with its text through maximise and "
          f"full-screen requests")



def box_beside_window(first, second, without_box, program, resize_requests):
    """The requests on a message box that opened alone on the output
    `second`: it must keep its size and place. Returns the window as it
    looks while the box has the focus: Weston 16 gives the focus back to no
    window when the box closes, and an inactive window draws no focus frame
    on its button."""
    def box_bounds(picture):
        found = second.changed(picture, without_box)
        return found if found and found[0] > 100 else None

    wait_until("a message box", lambda: box_bounds(second.grab()))
    with_box = second.settled()
    box = box_bounds(with_box)
    typed_inactive = first.settled()

    def unchanged(what):
        after = second.settled()
        program.check_alive(f"after {what} on the message box")
        now = box_bounds(after)
        if now != box:
            fail(f"after {what} the message box is {now}, not {box}: "
                 f"{pictures.keep('box', without_box, with_box, after)}")

    resize_requests(second, box, unchanged)
    return typed_inactive


def box_over_window(output, frame, without_box, keyboard, shortcuts, program):
    """The requests on a message box that opened over or below the window,
    on its output (mutter): the compositor's shortcuts, which act on the box
    that has the focus. Its frame is as grey as the window under it, and the
    window's own look changes with its activation, so the box is not told
    apart by its pixels: the whole output must show the same after the
    requests, the box and the window. Returns the window as it looks while
    the box shows."""
    _, _, frame_x, frame_y = frame
    title_bar = (frame_x, frame_y, FRAME[0], TITLE_HEIGHT)

    def box_shown(picture):
        found = output.changed(picture, without_box, hiding=title_bar)
        return found if found and found[0] > 100 else None

    wait_until("a message box", lambda: box_shown(output.grab()))
    with_box = output.settled()
    for shortcut in shortcuts:
        keyboard.press(shortcut)
        output.park()
        after = output.settled()
        program.check_alive(f"after {shortcut} on the message box")
        if output.changed(after, with_box) is not None:
            fail(f"{shortcut} on the message box changed the output in "
                 f"{output.changed(after, with_box)} (width, height, x, y): "
                 f"{pictures.keep('box', without_box, with_box, after)}")
    return with_box


def main():
    with of_session() as made:
        check(sys.argv[1], made.outputs, made.keyboard, made.shortcuts)


if __name__ == "__main__":
    main()
