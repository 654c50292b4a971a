"""What the X server shows, as pixels: grabs of a window or a part of the
screen, compared and measured with Pillow, never through another tool's
printed words."""
import os

from PIL import Image, ImageChops
from Xlib import X, display as xdisplay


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


def crop(picture, x, y, width, height):
    return picture.crop((x, y, x + width, y + height))


def settled(take, interval=0.3, within=30.0):
    """The picture `take()` gives once it has stopped changing: the same,
    pixel for pixel, `interval` seconds apart. None when it is still
    changing after `within` seconds."""
    import time
    deadline = time.monotonic() + within
    last = take()
    while time.monotonic() < deadline:
        time.sleep(interval)
        now = take()
        if same(last, now):
            return now
        last = now
    return None
