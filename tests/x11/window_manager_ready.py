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
import threading

import window_manager
from waiting import WITHIN, came_true, wait_until
from x_windows import Windows
from Xlib import X, display as xdisplay

# An idle X server answers a round trip well within this; one that has not
# answered by then is held grabbed.
GRAB_SEEN_AFTER = 2.0


def _answers(within):
    """Whether the X server answers a round trip within `within` seconds
    (it answers no one else while a client holds it grabbed), the round
    trip, and its connection."""
    probe = xdisplay.Display()
    round_trip = threading.Thread(target=probe.sync, daemon=True)
    round_trip.start()
    return came_true(lambda: not round_trip.is_alive(), within=within), round_trip, probe


def stop_outside_a_grab(part):
    """Stops the window manager as soon after its sign as it holds no grab
    of the X server. xfwm4 and KWin grab the server now and then as they
    start; stopped inside a grab, the window manager kept the test's own
    requests waiting until CTest's time-out (xfwm4 on testing, once in ten
    runs of the system tests beside a parallel build)."""
    def stopped():
        os.killpg(part.process.pid, signal.SIGSTOP)
        answered, round_trip, probe = _answers(GRAB_SEEN_AFTER)
        if not answered:
            # Let it finish the grab, then stop it again.
            os.killpg(part.process.pid, signal.SIGCONT)
            wait_until("the X server to answer once the window manager went on",
                       lambda: not round_trip.is_alive(), alive=[part])
        probe.close()
        return answered
    wait_until(f"{part.name} stopped while it holds no grab of the X server", stopped,
               alive=[part])


def main():
    name = sys.argv[1]
    window_manager.skip_unless_runs_on_x11(name)
    part = window_manager.start(name, os.environ["BMI_SESSION_DIR"], dict(os.environ))
    client = xdisplay.Display()
    try:
        stop_outside_a_grab(part)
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
