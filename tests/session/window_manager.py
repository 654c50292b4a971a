"""An X11 window manager by name, started in the session's X server and
waited for until it has finished starting: each has its own sign of that
(READY_SIGNS). A window mapped before then may wait unmapped for as long
as nothing else happens on the X server."""
import os
import re
import shlex
import subprocess

from processes import Part
from waiting import READY_WITHIN, fail, skip, wait_until

# How each is started: without a compositor where it can do without, and
# replacing none. KWin composites unless told not to; composited, KWin 6.7
# blends its title bar's outline into the window's corner pixel.
COMMANDS = {
    "openbox": ["openbox"],
    "xfwm4": ["xfwm4", "--compositor=off"],
    "kwin_x11": ["env", "KWIN_COMPOSE=N", "kwin_x11"],
    "mutter": ["mutter", "--x11", "--replace"],
}

# The file a window manager's start-up command creates, in the session's
# folder, where it has one.
STARTED_FILE = "window-manager-started"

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
        skip(f"the installed {name} cannot manage an X11 screen: its --help offers no {option}")


def _check_window(display, root):
    """Whether the window manager has put up its EWMH check window (what
    `wmctrl -m` reads): its word that it manages the screen."""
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


# openbox 3.6.1 puts up its check window, and takes map requests, early in
# its start-up; near the end it reads every pending X event into a queue of
# its own, which its main loop looks at only when another event comes. So
# its word that it manages the screen is no sign that it is ready. It runs
# its --startup command once its start-up is over: that command's file is.
# The others were each stopped right after putting up their check window,
# sent a window to map, and let go on: each mapped it at once.
READY_WHEN_STARTUP_COMMAND_RAN = {"openbox"}


def start(name, work, env):
    if name not in COMMANDS:
        fail(f"no window manager called {name!r}: one of {', '.join(COMMANDS)}")
    from Xlib import X, display as xdisplay
    # A desktop program itself: it keeps no platform chosen for the tests,
    # and no Wayland display to run on instead.
    wm_env = {k: v for k, v in env.items() if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
    command = COMMANDS[name]
    started = os.path.join(work, STARTED_FILE)
    if name in READY_WHEN_STARTUP_COMMAND_RAN:
        command = [*command, "--startup", f"touch {shlex.quote(started)}"]
    part = Part(name, command, work, wm_env)
    display = xdisplay.Display(env["DISPLAY"])
    root = display.screen().root
    # Looked at again as soon as a property of the root window changes.
    root.change_attributes(event_mask=X.PropertyChangeMask)

    def managed():
        while display.pending_events():
            display.next_event()
        return _check_window(display, root)

    wait_until(f"{name} to manage the screen", managed, within=READY_WITHIN, alive=[part],
               wake_on=[display.fileno()])
    display.close()
    if name in READY_WHEN_STARTUP_COMMAND_RAN:
        wait_until(f"{name} to run its start-up command", lambda: os.path.exists(started),
                   within=READY_WITHIN, alive=[part])
    return part
