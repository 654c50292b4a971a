#!/usr/bin/python3
"""A window manager that the session takes for ready has finished starting:
stopped right after the sign the session waits for, sent a window to map,
and then let go on, it maps the window. One that is still starting may take
the request and never handle it, and a test's program then waits for its
window for ever (openbox 3.6.1 did, when its EWMH check window was the
sign).

Usage: window_manager_ready.py WM, in a desktop session without a window
manager, whose X server it starts WM on as the session does.
"""
import os
import signal
import sys

import window_manager
from waiting import WITHIN, wait_until
from x_windows import Windows
from Xlib import X, display as xdisplay


def main():
    name = sys.argv[1]
    window_manager.skip_unless_runs_on_x11(name)
    part = window_manager.start(name, os.environ["BMI_SESSION_DIR"], dict(os.environ))
    client = xdisplay.Display()
    try:
        os.killpg(part.process.pid, signal.SIGSTOP)
        screen = client.screen()
        window = screen.root.create_window(10, 10, 200, 100, 0, screen.root_depth)
        window.set_wm_name("sent right after the sign")
        window.map()
        # Once the X server has handled the request, the map request waits
        # in the window manager's queue.
        client.sync()
        os.killpg(part.process.pid, signal.SIGCONT)
        windows = Windows()
        wait_until(f"{name} to map a window sent to it right after it was ready",
                   lambda: window.get_attributes().map_state == X.IsViewable,
                   within=WITHIN, alive=[part],
                   explain=lambda: f"the windows are {windows.described()}")
        windows.close()
    finally:
        client.close()
        part.stop()
    print(f"{name} mapped the window it was sent right after its sign of being ready")


if __name__ == "__main__":
    main()
