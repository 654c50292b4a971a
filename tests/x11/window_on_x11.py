#!/usr/bin/python3
"""What a window manager sees of the real program on an X server: the exact
title (Qt must not append an application name), a fixed size, the designed
position and the icon in every size the icon theme has.

Usage: window_on_x11.py BMICALC, in a desktop session; the build's
BMI_WINDOW_TITLE and BMI_ICON_SIZES ("16 22 ...") as build_settings reads them.
"""
import sys

import build_settings
from program_run import Program
from waiting import STARTS_WITHIN, fail, wait_until
from x_windows import Windows

SIZE = (429, 355)
PLACE = (294, 196)


def main():
    title = build_settings.value("BMI_WINDOW_TITLE", sys.argv[1])
    sizes = [(int(size), int(size))
             for size in build_settings.value("BMI_ICON_SIZES", sys.argv[1]).split()]
    windows = Windows()
    with Program([sys.argv[1]]) as program:
        window = wait_until("the program's window", lambda: windows.of_process(program.pid),
                            within=STARTS_WITHIN, alive=[program],
                            explain=lambda: f"the windows are {windows.described()}")[0]
        # Exactly the title: Qt must not append the application's display name.
        if windows.name(window) != title:
            fail(f"the title is {windows.name(window)!r}, not {title!r}")
        hints = windows.normal_hints(window)
        expected = {"minimum": SIZE, "maximum": SIZE, "user position": PLACE}
        if hints != expected:
            fail(f"the window asks for {hints}, not {expected}")
        # The icon is set once the first frame is out.
        icons = wait_until("the window's icon", lambda: windows.icon_sizes(window),
                           alive=[program])
        if icons != sizes:
            fail(f"the window icon has the sizes {icons}, not {sizes}")
    windows.close()
    print(f"window {window:#x}: title, size, position and icon as designed")


if __name__ == "__main__":
    main()
