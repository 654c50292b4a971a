#!/usr/bin/python3
"""The real program as a native Wayland client of Weston, with Qt's own
title bar (fixed_window.py): the maximise button, a double click on the
title, and Weston's maximise and full-screen shortcuts.

Usage: window_on_weston.py BMICALC, in a desktop session with Weston on two
outputs of 800 x 600, each shown as a window of the X server.
"""
import sys

import pictures
from fixed_window import check
from outputs import on_x_window
from waiting import wait_until
from x_input import Input
from x_windows import Windows

OUTPUT_SIZE = (800, 600)
SHORTCUTS = ("super+shift+m", "super+shift+f")


def main():
    screen, windows, keyboard = pictures.Screen(), Windows(), Input()
    found = [wait_until(f"Weston's output {n}",
                        lambda n=n: windows.named(f"Weston Compositor - screen{n}"))[0]
             for n in (0, 1)]
    # Side by side on the X screen, as they are side by side in Weston.
    for n, window in enumerate(found):
        place = (n * (OUTPUT_SIZE[0] + 10), 0)
        windows.move(window, *place)
        wait_until(f"Weston's output {n} at {place}",
                   lambda w=window: windows.geometry(w)[:2] == place)
    outputs = [on_x_window(screen, windows, keyboard, window, (0, 0, *OUTPUT_SIZE))
               for window in found]
    check(sys.argv[1], outputs, keyboard, SHORTCUTS)


if __name__ == "__main__":
    main()
