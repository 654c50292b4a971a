"""The session's X server: Xvfb, on a display the session claims, with a
cookie of its own that only the session's programs hold.

Xvfb left to pick (-displayfd alone) takes the lowest display whose
abstract socket, which belongs to the network namespace, is free; it
writes no lock file, and unlinks and rebinds that display's socket file in
/tmp/.X11-unix, which all namespaces with this /tmp share. Servers of other
network namespaces all took :0 so, and python3-xlib, which connects through
the socket file when there is one (libxcb tries the abstract socket
first), reached the last of them. So the session claims a display past all
that Xvfb ever picks (0 to 59535, those with a TCP port), where no server
started later takes its socket file: by flock(2) on a file in /tmp, which
holds across PID and network namespaces while Xvfb runs; skipping one that
a server of anyone's answers on, and the next when Xvfb finds its abstract
socket taken (by a session with another /tmp)."""
import fcntl
import os
import socket

from processes import Part, read_line
from waiting import fail

FIRST_DISPLAY = 65536 - 6000
_TRIES = 1000
_SOCKET = "/tmp/.X11-unix/X{}"
_CLAIM = "/tmp/.bmicalc-X{}.lock"


def _entry(family, address, number, cookie):
    def counted(data):
        return len(data).to_bytes(2, "big") + data
    return family.to_bytes(2, "big") + counted(address) + counted(number) \
        + counted(b"MIT-MAGIC-COOKIE-1") + counted(cookie)


def _write_cookie(path, cookie, number):
    # An entry for any display (FamilyWild), whatever the host is called;
    # then for clients that know no such entry (python3-xlib), one for this
    # host's display.
    entries = _entry(0xFFFF, b"", b"", cookie) \
        + _entry(256, socket.gethostname().encode(), number.encode(), cookie)
    with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "wb") as f:
        f.write(entries)


def _answers(address):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect(address)
        except OSError:
            return False
    return True


def _claim(number):
    """A file descriptor that holds display `number` for whoever has it
    open, or None when another session holds it or a server answers there."""
    try:
        claim = os.open(_CLAIM.format(number), os.O_RDONLY | os.O_CREAT | os.O_CLOEXEC, 0o444)
    except PermissionError:
        return None  # another user's, which a sticky /tmp keeps ours from opening
    try:
        fcntl.flock(claim, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        os.close(claim)
        return None
    path = _SOCKET.format(number)
    if _answers(path) or _answers("\0" + path):
        os.close(claim)
        return None
    return claim


def start(work, env, screen):
    """Starts Xvfb with one screen of `screen` ("WIDTHxHEIGHT") and sets
    DISPLAY and XAUTHORITY in `env` once it accepts clients."""
    auth = os.path.join(work, "Xauthority")
    cookie = os.urandom(16)
    for number in range(FIRST_DISPLAY, FIRST_DISPLAY + _TRIES):
        claim = _claim(number)
        if claim is None:
            continue
        _write_cookie(auth, cookie, str(number))
        ready_read, ready_write = os.pipe()
        # Xvfb holds the claim as long as it runs; -displayfd says when it
        # takes clients.
        part = Part("Xvfb", ["Xvfb", f":{number}", "-displayfd", str(ready_write),
                             "-screen", "0", f"{screen}x24", "-nolisten", "tcp", "-auth", auth,
                             "-noreset"],
                    work, env, pass_fds=(ready_write, claim))
        os.close(ready_write)
        os.close(claim)
        if read_line(ready_read, part, "its display number", may_end=True) is not None:
            env["DISPLAY"] = f":{number}"
            env["XAUTHORITY"] = auth
            return part
        if "server already running" not in part.output():
            part.check_alive()
    fail(f"no display from :{FIRST_DISPLAY} to :{FIRST_DISPLAY + _TRIES - 1} was free")
