"""A Wayland compositor by name, shown as windows of the session's X
server, where its outputs can be looked at and its keyboard and mouse
driven; waited for by its own word that it is ready (sd_notify's READY=1).
Its socket is in the session's runtime folder."""
import os
import select
import socket
import time

from processes import READY_WITHIN, Part
from tools import fail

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


def _weston(work, outputs, width, height):
    ini = os.path.join(work, "weston.ini")
    with open(ini, "w") as f:
        f.write(WESTON_INI)
    # Weston's systemd-notify module says READY=1 once its socket and
    # shell are set up, to whoever NOTIFY_SOCKET names.
    return ["weston", "--backend=x11-backend.so", "--use-pixman", f"--output-count={outputs}",
            f"--width={width}", f"--height={height}", f"--socket={SOCKET}", f"--config={ini}",
            "--modules=systemd-notify.so"]


COMMANDS = {"weston": _weston}


def start(name, work, env, outputs, output_size):
    if name not in COMMANDS:
        fail(f"no compositor called {name!r}: one of {', '.join(COMMANDS)}")
    width, height = output_size.split("x")
    compositor_env = {k: v for k, v in env.items() if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
    notify_path = os.path.join(work, "notify")
    with socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM) as notify:
        notify.bind(notify_path)
        compositor_env["NOTIFY_SOCKET"] = notify_path
        part = Part(name, COMMANDS[name](work, outputs, width, height), work, compositor_env)
        deadline = time.monotonic() + READY_WITHIN
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                fail(f"{name} did not say it was ready within {READY_WITHIN:.0f} s:\n{part.output()}")
            ready, _, _ = select.select([notify], [], [], min(left, 1.0))
            if ready and b"READY=1" in notify.recv(4096).split(b"\n"):
                break
            part.check_alive()
    env["WAYLAND_DISPLAY"] = SOCKET
    env["QT_QPA_PLATFORM"] = "wayland"
    return part
