"""A compositor's output as a test sees it, on any compositor: what it
shows, grabbed as pictures, and the pointer on it, whether the output is a
window of the session's X server (Weston, KWin) or a monitor of a headless
compositor seen through its screen cast (mutter)."""
import pictures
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


def on_x_window(screen, windows, keyboard, window, box, draws_pointer=True):
    """An output shown in the X window `window`, at `box` in it."""
    def point(x, y):
        left, top, _, _ = windows.geometry(window)
        keyboard.move(left + x, top + y)
    return Output(lambda part: screen.grab(window, part), point, box, draws_pointer)
