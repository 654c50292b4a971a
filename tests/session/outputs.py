"""A compositor's output as a test sees it, on any compositor: what it
shows, grabbed as pictures, and the pointer on it, whether the output is a
window of the session's X server (Weston, KWin) or a monitor of a headless
compositor seen through its screen cast (mutter); and the outputs the
session's compositor made, as the session hands them over (of_session)."""
import contextlib
import json
import os
from typing import NamedTuple

import pictures
from compositor import HANDED_OVER
from waiting import fail, wait_until

# The compositor draws its own pointer into the output. The bottom rows
# are where it is parked and never looked at, but to see that the
# compositor has handled everything sent before it moved.
POINTER_ROWS = 24


class Output:
    """One output of the compositor, as the test sees it: `grab(box)`, a
    picture of the part (x, y, width, height) of what shows it, of which
    the output is `box`; `point(x, y)` moves the pointer there. A dithered
    desktop (mutter's) differs by up to `noise` in a colour from picture to
    picture, which no window does."""

    def __init__(self, grab, point, box, draws_pointer=True, noise=0):
        self._grab, self._point = grab, point
        self.box = box
        self._draws_pointer = draws_pointer
        self._noise = noise
        self._spot = 0
        self.empty = None

    def grab(self):
        """What the output shows, above the rows of the parked pointer."""
        x, y, width, height = self.box
        return self._grab((x, y, width, height - POINTER_ROWS))

    def _pointer_rows(self):
        x, y, width, height = self.box
        return self._grab((x, y + height - POINTER_ROWS, width, POINTER_ROWS))

    def point(self, x, y):
        """Moves the pointer to (x, y) of the output."""
        self._point(self.box[0] + x, self.box[1] + y)

    def park(self):
        """Parks the pointer low on the output, at the one of two spots it
        is not at, and waits until the output shows it there: the
        compositor handles its input in order, so by then it has handled
        every key and click sent before."""
        before = self._pointer_rows()
        self._spot = 1 - self._spot
        width, height = self.box[2:]
        self.point(width - 60 + 30 * self._spot, height - POINTER_ROWS + 4)
        if self._draws_pointer:
            wait_until("the compositor to draw its pointer where it was moved",
                       lambda: not pictures.same(before, self._pointer_rows()))
        # A compositor that leaves its pointer to the X server shows no sign
        # of having handled it: what was sent before shows, or not, in
        # the settled pictures compared after.

    def settled(self):
        """The output once it has stopped changing."""
        self.park()
        return pictures.settled(self.grab) or fail("the output kept changing")

    def bounds(self, picture):
        """(width, height, x, y) of what the output shows beside its empty
        desktop, or None."""
        return pictures.changed(picture, self.empty, self._noise)

    def changed(self, a, b, hiding=None):
        """(width, height, x, y) of where two pictures of the output differ,
        outside the part `hiding` (x, y, width, height), or None."""
        if hiding is not None:
            a, b = (pictures.covered(picture, hiding) for picture in (a, b))
        return pictures.changed(a, b, self._noise)


class Made(NamedTuple):
    """What the session's compositor made, for a test: its name, its
    outputs (Output), the keyboard and pointer that reach them (x_input's
    names: press, type, click), and its own shortcuts that could resize a
    window."""
    compositor: str
    outputs: list
    keyboard: object
    shortcuts: tuple


@contextlib.contextmanager
def of_session():
    """The outputs of the session's compositor, each at the box the session
    gives it: on the X screen, where the session placed their windows, or
    in a monitor's screen cast, through which they are then driven too."""
    folder = os.environ.get("BMI_SESSION_DIR") or fail("run in a desktop session")
    try:
        with open(os.path.join(folder, HANDED_OVER), encoding="utf-8") as f:
            made = json.load(f)
    except FileNotFoundError:
        fail("the session has no compositor: run with --compositor NAME")
    shortcuts, draws_pointer, noise = tuple(made["shortcuts"]), made["draws_pointer"], made["noise"]
    if all("x_window" in output for output in made["outputs"]):
        from x_input import Input
        screen, keyboard = pictures.Screen(), Input()

        def grab(window, box):
            def part(x, y, width, height):
                return screen.grab(window, (x - box[0], y - box[1], width, height))
            return lambda wanted: part(*wanted)

        outputs = [Output(grab(output["x_window"], output["box"]), keyboard.move,
                          tuple(output["box"]), draws_pointer, noise)
                   for output in made["outputs"]]
        try:
            yield Made(made["compositor"], outputs, keyboard, shortcuts)
        finally:
            keyboard.close()
            screen.close()
    else:
        from screen_cast import RemoteDesktop
        desktop = RemoteDesktop()
        try:
            if len(desktop.monitors) != len(made["outputs"]):
                fail(f"the screen cast has {len(desktop.monitors)} monitors, the session made "
                     f"{len(made['outputs'])}")
            outputs = [Output(monitor.grab, lambda x, y, m=monitor: desktop.move(m, x, y),
                              tuple(output["box"]), draws_pointer, noise)
                       for monitor, output in zip(desktop.monitors, made["outputs"])]
            yield Made(made["compositor"], outputs, desktop, shortcuts)
        finally:
            desktop.close()
