#!/usr/bin/python3
"""The real program as a native Wayland client of KWin, with Qt's own title
bar (fixed_window.py; KWin offers no decorations of its own here): the
maximise button and a double click on the title. KWin's own shortcuts are
global ones, which need a Plasma session.

Usage: window_on_kwin.py BMICALC, in a desktop session with KWin on two
outputs of 800 x 600, each shown as a window of the X server.
"""
import os
import sys

import pictures
from fixed_window import check
from outputs import on_x_window
from waiting import wait_until
from x_input import Input
from x_windows import Windows

OUTPUT_SIZE = (800, 600)
# What each output's title starts with: KWin 5 goes on with the socket's
# name, KWin 6 without.
OUTPUT_TITLE = "KDE Wayland Compositor"


def main():
    # KWin 6 offers server-side decorations even without a plugin to draw
    # them; told not to use them, Qt 6.8 and later draws its own title bar.
    # (KWin 5 offers none without a plugin, and Qt 6.4 has no such option.)
    os.environ["QT_WAYLAND_DISABLED_INTERFACES"] = \
        "zxdg_decoration_manager_v1,org_kde_kwin_server_decoration_manager"
    screen, windows, keyboard = pictures.Screen(), Windows(), Input()
    # Both outputs have one title; KWin makes them in order.
    found = sorted(wait_until("KWin's two outputs",
                              lambda: (lambda f: f if len(f) == 2 else None)(
                                  windows.named(OUTPUT_TITLE, prefix=True))))
    for n, window in enumerate(found):
        place = (n * (OUTPUT_SIZE[0] + 10), 0)
        windows.move(window, *place)
        wait_until(f"KWin's output {n} at {place}",
                   lambda w=window: windows.geometry(w)[:2] == place)
    # KWin 5 and 6.3 show the pointer as the X server's own, and 6.7, which
    # draws it into its outputs, finds no cursor theme to draw (compositor.py).
    outputs = [on_x_window(screen, windows, keyboard, window, (0, 0, *OUTPUT_SIZE),
                           draws_pointer=False) for window in found]
    check(sys.argv[1], outputs, keyboard, ())


if __name__ == "__main__":
    main()
