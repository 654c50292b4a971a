"""An X11 window manager by name, started in the session's X server and
waited for by its own word that it manages the screen: the EWMH check
window it puts on the root window (what `wmctrl -m` reads)."""
import re
import select
import subprocess
import sys
import time

from processes import READY_WITHIN, Part
from tools import fail

# How each is started: without a compositor where it can do without, and
# replacing none. KWin composites unless told not to; composited, KWin 6.7
# blends its title bar's outline into the window's corner pixel.
COMMANDS = {
    "openbox": ["openbox"],
    "xfwm4": ["xfwm4", "--compositor=off"],
    "kwin_x11": ["env", "KWIN_COMPOSE=N", "kwin_x11"],
    "mutter": ["mutter", "--x11", "--replace"],
}


# The status that tells CTest the test was skipped (the SKIP_RETURN_CODE of
# its declaration): the window manager installed cannot run on X11 at all.
CANNOT_RUN_HERE = 77

# The option a window manager offers only while it can run on an X server:
# mutter dropped its X11 backend along with GNOME's X11 session.
X11_OPTION = {"mutter": "--x11"}


def skip_unless_runs_on_x11(name):
    """Ends the session as skipped, with one line saying why, when the
    installed window manager has no X11 backend, as its --help tells."""
    option = X11_OPTION.get(name)
    if option is None:
        return
    offered = subprocess.run([COMMANDS[name][0], "--help"], capture_output=True, text=True,
                             timeout=READY_WITHIN)
    if not re.search(rf"^\s*{re.escape(option)}\b", offered.stdout + offered.stderr, re.M):
        print(f"SKIP: the installed {name} cannot manage an X11 screen: its --help offers no "
              f"{option}")
        sys.exit(CANNOT_RUN_HERE)


def _check_window(display, root):
    from Xlib import X, error
    atom = display.intern_atom("_NET_SUPPORTING_WM_CHECK")
    prop = root.get_full_property(atom, X.AnyPropertyType)
    if not prop or not prop.value:
        return False
    try:
        # The check window names itself with the same property.
        child = display.create_resource_object("window", prop.value[0])
        own = child.get_full_property(atom, X.AnyPropertyType)
        return bool(own) and own.value[0] == prop.value[0]
    except error.XError:
        return False  # set, but not yet the window it names


def start(name, work, env):
    if name not in COMMANDS:
        fail(f"no window manager called {name!r}: one of {', '.join(COMMANDS)}")
    from Xlib import X, display as xdisplay
    # A desktop program itself: it keeps no platform chosen for the tests,
    # and no Wayland display to run on instead.
    wm_env = {k: v for k, v in env.items() if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
    part = Part(name, COMMANDS[name], work, wm_env)
    display = xdisplay.Display(env["DISPLAY"])
    root = display.screen().root
    root.change_attributes(event_mask=X.PropertyChangeMask)
    display.sync()
    deadline = time.monotonic() + READY_WITHIN
    while not _check_window(display, root):
        part.check_alive()
        left = deadline - time.monotonic()
        if left <= 0:
            fail(f"{name} did not manage the screen within {READY_WITHIN:.0f} s:\n{part.output()}")
        # Woken by the root window's property changes, or each second to
        # see whether the window manager is still there.
        select.select([display.fileno()], [], [], min(left, 1.0))
        while display.pending_events():
            display.next_event()
    display.close()
    return part
