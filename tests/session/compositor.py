"""A Wayland compositor by name, each waited for by its own sign of being
ready: Weston by sd_notify's READY=1, the others, which send no such word,
by answering on their socket with the globals a window needs. Its socket is
in the session's runtime folder. Weston and KWin show their outputs as
windows of the session's X server, where they can be looked at and their
keyboard and mouse driven; mutter, which from version 50 on runs nested no
more, runs headless, with PipeWire and its session manager beside it for
its screen cast (screen_cast.py).

Once it is ready, the session hands the test what it made, in
compositor.json in the session's folder (outputs.py reads it): each output's
box, on the X screen where the session has placed its window, or in its
monitor's screen cast, and the compositor's own shortcuts that could resize
a window."""
import json
import os
import shutil
import socket
import struct
from typing import Callable, NamedTuple, Optional

from processes import Part
from waiting import ANSWERS_WITHIN, READY_WITHIN, fail, wait_until

SOCKET = "wayland-bmi"

# A black desktop without panel, animations or on-screen keyboard, so that
# every pixel that is not black belongs to a client window.
WESTON_INI = """\
[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
[input-method]
path=
"""

# KWin without a decoration plugin offers no server-side decorations, so
# that Qt draws its own title bar as it does on Weston; without animations
# a window is where it ends up at once. KWin 6 draws its pointer into the
# output: not as a busy one while a program starts, nor grown when it is
# moved to and fro ("shake cursor").
KWINRC = """\
[org.kde.kdecoration2]
NoPlugin=true
[Compositing]
AnimationSpeed=0
[KDE]
AnimationDurationFactor=0
[Plugins]
shakecursorEnabled=false
startupfeedbackEnabled=false
"""


def _weston(work, env, outputs, width, height):
    ini = os.path.join(work, "weston.ini")
    with open(ini, "w") as f:
        f.write(WESTON_INI)
    # Weston's systemd-notify module says READY=1 once its socket and
    # shell are set up, to whoever NOTIFY_SOCKET names.
    return ["weston", "--backend=x11-backend.so", "--use-pixman", f"--output-count={outputs}",
            f"--width={width}", f"--height={height}", f"--socket={SOCKET}", f"--config={ini}",
            "--modules=systemd-notify.so"]


def _kwin_wayland(work, env, outputs, width, height):
    with open(os.path.join(env["XDG_CONFIG_HOME"], "kwinrc"), "w") as f:
        f.write(KWINRC)
    # The installed binary has a file capability (CAP_SYS_RESOURCE), which
    # a process without it may not execute; a copy has none. KWin takes its
    # own Qt platform only when its file is called kwin_wayland.
    folder = os.path.join(work, "kwin")
    os.makedirs(folder, exist_ok=True)
    binary = os.path.join(folder, "kwin_wayland")
    shutil.copy(shutil.which("kwin_wayland"), binary)
    # KWin 6.7 draws its pointer into the output it is on, stretched to the
    # output's height at the output's top left corner, wherever the pointer
    # is: the tests would see it instead of the window. Without a cursor
    # theme to look in it draws none; the tests read no pointer of KWin's.
    no_cursors = os.path.join(work, "no-cursor-themes")
    os.makedirs(no_cursors, exist_ok=True)
    env["XCURSOR_PATH"] = no_cursors
    return [binary, "--x11-display", env["DISPLAY"], f"--socket={SOCKET}", "--no-lockscreen",
            "--no-global-shortcuts", f"--output-count={outputs}", f"--width={width}",
            f"--height={height}"]


# mutter's keyboard shortcuts, which it reads through GSettings, from a
# key file of the session's own: its default ones to maximise, and one to
# make a window full screen, which it has none of by default. Written as
# the tests press it (x_input's names).
MUTTER_FULL_SCREEN = "super+shift+f"


def _accelerator(combo):
    """A key combination as GSettings writes it: "<Super><Shift>f"."""
    *held, key = combo.split("+")
    return "".join(f"<{name.capitalize()}>" for name in held) + key


MUTTER_SETTINGS = f"""\
[org/gnome/desktop/wm/keybindings]
toggle-fullscreen=['{_accelerator(MUTTER_FULL_SCREEN)}']
"""


def _mutter(work, env, outputs, width, height):
    folder = os.path.join(env["XDG_CONFIG_HOME"], "glib-2.0", "settings")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "keyfile"), "w") as f:
        f.write(MUTTER_SETTINGS)
    env["GSETTINGS_BACKEND"] = "keyfile"
    return ["mutter", "--wayland", "--headless", "--no-x11", f"--wayland-display={SOCKET}",
            *[f"--virtual-monitor={width}x{height}"] * outputs]


def _pipewire(work, env):
    """PipeWire and its session manager, which links a screen cast's stream
    to whoever reads it: PipeWire ready when its socket takes a client."""
    pipewire = Part("pipewire", ["pipewire"], work, env)
    path = os.path.join(env["XDG_RUNTIME_DIR"], "pipewire-0")

    def answers():
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
            try:
                connection.connect(path)
                return True
            except OSError:
                return False

    wait_until(f"PipeWire to take a client at {path}", answers, within=READY_WITHIN,
               alive=[pipewire], explain=pipewire.output)
    # WirePlumber says nowhere that it is ready; the screen cast's first
    # picture, which it links, is the sign.
    return [pipewire, Part("wireplumber", ["wireplumber"], work, env)]


def _wait_notify(part, notify):
    notify.setblocking(False)

    def said_ready():
        try:
            return b"READY=1" in notify.recv(4096).split(b"\n")
        except BlockingIOError:
            return False

    wait_until(f"{part.name} to say it is ready", said_ready, within=READY_WITHIN, alive=[part],
               explain=part.output, wake_on=[notify])


def _interfaces(path):
    """The interfaces of the globals the Wayland display at `path` offers,
    one for each (wl_output once an output), read in one round trip: the
    registry's announcements, then the answer to a sync. None while no one
    answers there."""
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
            connection.settimeout(ANSWERS_WITHIN)
            connection.connect(path)
            # wl_display (object 1): get_registry (opcode 1) as object 2,
            # then sync (opcode 0) as object 3.
            connection.sendall(struct.pack("<III", 1, 12 << 16 | 1, 2)
                               + struct.pack("<III", 1, 12 << 16 | 0, 3))
            data, found = b"", []
            while True:
                while len(data) < 8 or len(data) < struct.unpack_from("<I", data, 4)[0] >> 16:
                    chunk = connection.recv(65536)
                    if not chunk:
                        return None
                    data += chunk
                sender, size_opcode = struct.unpack_from("<II", data)
                size, opcode = size_opcode >> 16, size_opcode & 0xFFFF
                body, data = data[8:size], data[size:]
                if sender == 2 and opcode == 0:  # wl_registry.global(name, interface, version)
                    length = struct.unpack_from("<I", body, 4)[0]
                    found.append(body[8:8 + length - 1].decode())
                elif sender == 3 and opcode == 0:  # wl_callback.done
                    return found
                elif sender == 1 and opcode == 0:  # wl_display.error
                    return None
    except OSError:
        return None


# What a client needs of the compositor before it can show a window.
NEEDED_GLOBALS = ("wl_compositor", "wl_shm", "wl_seat", "xdg_wm_base")


def _wait_globals(part, path, outputs):
    offered = []

    def ready():
        offered[:] = [_interfaces(path)]
        found = offered[0]
        return found is not None and all(name in found for name in NEEDED_GLOBALS) \
            and found.count("wl_output") == outputs

    wait_until(f"{part.name} to offer {', '.join(NEEDED_GLOBALS)} and {outputs} outputs at {path}",
               ready, within=READY_WITHIN, alive=[part],
               explain=lambda: f"it offers {offered[0]}:\n{part.output()}")


class Compositor(NamedTuple):
    """What the session knows of a compositor: its command, whether it says
    it is ready through sd_notify (or is asked on its socket), the parts it
    needs started before it, the title its outputs' windows on the X server
    start with (None: headless, seen through its screen cast), its own key
    combinations that could resize a window (x_input's names), whether it
    draws its pointer into its outputs, how far a colour of its empty
    desktop differs from picture to picture, and what a Qt client needs to
    draw its own title bar there, as on the others."""
    command: Callable
    notifies: bool
    helpers: Optional[Callable]
    output_title: Optional[str]
    shortcuts: tuple
    draws_pointer: bool
    noise: int = 0
    client_env: tuple = ()


COMPOSITORS = {
    # Its maximise and full-screen shortcuts.
    "weston": Compositor(_weston, True, None, "Weston Compositor - screen",
                         ("super+shift+m", "super+shift+f"), draws_pointer=True),
    # Each output's title goes on with the socket's name in KWin 5, with
    # nothing in KWin 6. Its shortcuts are global ones, which need a Plasma
    # session. KWin 5 and 6.3 show the pointer as the X server's own, and
    # 6.7, which draws it into its outputs, finds no cursor theme to draw.
    # KWin 6 offers server-side decorations even without a plugin to draw
    # them; told not to use them, Qt 6.8 and later draws its own title bar
    # (KWin 5 offers none without a plugin, and Qt 6.4 has no such option).
    "kwin_wayland": Compositor(
        _kwin_wayland, False, None, "KDE Wayland Compositor", (), draws_pointer=False,
        client_env=(("QT_WAYLAND_DISABLED_INTERFACES",
                     "zxdg_decoration_manager_v1,org_kde_kwin_server_decoration_manager"),)),
    # GNOME's own maximise shortcuts, and the full-screen one the session
    # gives it. Its screen cast leaves the pointer out, and its desktop is
    # dithered: a colour differs by one from picture to picture.
    "mutter": Compositor(_mutter, False, _pipewire, None,
                         ("super+Up", "alt+F10", "super+Down", MUTTER_FULL_SCREEN),
                         draws_pointer=False, noise=2),
}

# What the session hands the test, in its folder.
HANDED_OVER = "compositor.json"
# Between two outputs' windows on the X screen, so that each is seen alone.
OUTPUT_GAP = 10


def _outputs_on_x(compositor, part, env, outputs, width, height):
    """The outputs' windows on the X server, found by their title in the
    order the compositor made them, placed side by side as the compositor
    lays out its outputs: [{"x_window": id, "box": [x, y, width, height]}]."""
    from x_windows import Windows
    windows = Windows(env["DISPLAY"])
    try:
        def all_shown():
            found = windows.named(compositor.output_title, prefix=True)
            return found if len(found) == outputs else None

        found = wait_until(f"{outputs} windows of {part.name}'s outputs, titled "
                           f"{compositor.output_title!r}...", all_shown, alive=[part],
                           explain=lambda: f"the windows are {windows.described()}")
        found.sort(key=lambda window: (windows.name(window), window))
        made = []
        for n, window in enumerate(found):
            place = (n * (width + OUTPUT_GAP), 0)
            windows.move(window, *place)
            wait_until(f"{part.name}'s output {n} at {place}",
                       lambda: windows.geometry(window)[:2] == place, alive=[part])
            made.append({"x_window": window, "box": [*place, width, height]})
        return made
    finally:
        windows.close()


def start(name, work, env, outputs, output_size):
    """The compositor's parts, the compositor last."""
    if name not in COMPOSITORS:
        fail(f"no compositor called {name!r}: one of {', '.join(COMPOSITORS)}")
    compositor = COMPOSITORS[name]
    command, notifies, helpers = compositor.command, compositor.notifies, compositor.helpers
    width, height = output_size.split("x")
    compositor_env = {k: v for k, v in env.items() if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
    parts = helpers(work, compositor_env) if helpers else []
    if notifies:
        notify_path = os.path.join(work, "notify")
        with socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM) as notify:
            notify.bind(notify_path)
            compositor_env["NOTIFY_SOCKET"] = notify_path
            part = Part(name, command(work, compositor_env, outputs, width, height), work, compositor_env)
            _wait_notify(part, notify)
    else:
        part = Part(name, command(work, compositor_env, outputs, width, height), work, compositor_env)
        _wait_globals(part, os.path.join(env["XDG_RUNTIME_DIR"], SOCKET), outputs)
    env["WAYLAND_DISPLAY"] = SOCKET
    env["QT_QPA_PLATFORM"] = "wayland"
    env.update(compositor.client_env)
    if compositor.output_title:
        made = _outputs_on_x(compositor, part, env, outputs, int(width), int(height))
    else:
        made = [{"monitor": n, "box": [0, 0, int(width), int(height)]} for n in range(outputs)]
    with open(os.path.join(work, HANDED_OVER), "w") as f:
        json.dump({"compositor": name, "outputs": made, "shortcuts": compositor.shortcuts,
                   "draws_pointer": compositor.draws_pointer, "noise": compositor.noise}, f)
    return parts + [part]
