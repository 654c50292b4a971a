#!/usr/bin/python3
"""The real program as a native Wayland client of GNOME's mutter, with Qt's
own title bar (fixed_window.py; mutter offers Wayland clients no
decorations of its own): the maximise button, a double click on the title,
and mutter's maximise and full-screen shortcuts. mutter runs headless, on
one monitor, and is seen and driven through its screen cast and remote
desktop (screen_cast.py); it opens the message box over or below the
window, on the same monitor.

Usage: window_on_mutter.py BMICALC, in a desktop session with mutter.
"""
import sys

from compositor import MUTTER_FULL_SCREEN
from fixed_window import check
from outputs import Output
from screen_cast import RemoteDesktop

# GNOME's own maximise shortcuts, and the full-screen one that the session
# gives mutter.
SHORTCUTS = ("super+Up", "alt+F10", "super+Down", MUTTER_FULL_SCREEN)
# mutter's desktop is dithered: a colour differs by one from picture to
# picture.
DESKTOP_NOISE = 2


def main():
    desktop = RemoteDesktop()
    try:
        monitor, = desktop.monitors
        output = Output(monitor.grab, lambda x, y: desktop.move(monitor, x, y),
                        (0, 0, monitor.width, monitor.height), draws_pointer=False,
                        noise=DESKTOP_NOISE)
        check(sys.argv[1], [output], desktop, SHORTCUTS)
    finally:
        desktop.close()


if __name__ == "__main__":
    main()
