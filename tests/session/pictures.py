"""What the X server shows, as pixels: grabs of a window or a part of the
screen, compared and measured with Pillow, never through another tool's
printed words."""
import os

from PIL import Image, ImageChops
from Xlib import X, display as xdisplay

from waiting import WITHIN, came_true


class Screen:
    """The session's X server (DISPLAY), for grabbing what it shows."""

    def __init__(self, display_name=None):
        self._display = xdisplay.Display(display_name or os.environ["DISPLAY"])

    def close(self):
        self._display.close()

    def grab(self, window=None, box=None):
        """An RGB picture of the X window `window` (an id; the root window
        by default) or of the part `box` of it: (x, y, width, height)."""
        drawable = self._display.create_resource_object(
            "window", window) if window else self._display.screen().root
        if box is None:
            geometry = drawable.get_geometry()
            box = (0, 0, geometry.width, geometry.height)
        x, y, width, height = box
        image = drawable.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        # 24-bit depth comes 32 bits a pixel, blue first.
        return Image.frombytes("RGB", (width, height), image.data, "raw", "BGRX")


def same(a, b):
    """Whether two pictures are the same size with every pixel the same."""
    return a.size == b.size and ImageChops.difference(a, b).getbbox() is None


def difference(a, b):
    """A picture black where two pictures of one size agree."""
    return ImageChops.difference(a, b)


def differing(a, b):
    """How many pixels differ between two pictures of one size."""
    difference = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v else 0)
    return difference.histogram()[255]


def bounds(picture, background=(0, 0, 0)):
    """(width, height, x, y) of everything that is not `background`, or
    None when there is nothing else."""
    box = ImageChops.difference(picture, Image.new("RGB", picture.size, background)).getbbox()
    if box is None:
        return None
    left, top, right, bottom = box
    return right - left, bottom - top, left, top


def changed(a, b, tolerance=0):
    """(width, height, x, y) of where two pictures of one size differ by
    more than `tolerance` in a colour, or None where they do not."""
    box = ImageChops.difference(a, b).point(lambda v: 255 if v > tolerance else 0).getbbox()
    if box is None:
        return None
    left, top, right, bottom = box
    return right - left, bottom - top, left, top


def covered(picture, box):
    """A copy of `picture` with the part `box` (x, y, width, height) black."""
    x, y, width, height = box
    copy = picture.copy()
    copy.paste((0, 0, 0), (x, y, x + width, y + height))
    return copy


def crop(picture, x, y, width, height):
    return picture.crop((x, y, x + width, y + height))


def settled(take, quiet=0.6, within=WITHIN):
    """The picture `take()` gives once it has stopped changing: the same,
    pixel for pixel, in every picture taken for `quiet` seconds (by
    default longer than Qt's text cursor stays on or off, so that a
    blinking one is never still). None when it is still changing after
    `within` seconds."""
    import time
    last = [take(), time.monotonic()]

    def still():
        now = take()
        if not same(last[0], now):
            last[:] = [now, time.monotonic()]
            return None
        return now if time.monotonic() - last[1] >= quiet else None

    return came_true(still, within)


def keep(name, *named_pictures):
    """Saves pictures in the session's folder, which a failed test leaves
    behind, as NAME-1.png, NAME-2.png...: what a failure message speaks of."""
    import os
    folder = os.environ.get("BMI_SESSION_DIR", ".")
    paths = []
    for n, picture in enumerate(named_pictures, 1):
        paths.append(os.path.join(folder, f"{name}-{n}.png"))
        picture.save(paths[-1])
    return " ".join(paths)
