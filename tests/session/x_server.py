"""The session's X server: Xvfb, on a display it picks itself (-displayfd),
so that any number of sessions run side by side, in any namespaces (X
servers also listen on abstract sockets, which mount namespaces share), and
with a cookie of its own that only the session's programs hold."""
import os
import socket

from processes import Part, read_line


def _entry(family, address, number, cookie):
    def counted(data):
        return len(data).to_bytes(2, "big") + data
    return family.to_bytes(2, "big") + counted(address) + counted(number) \
        + counted(b"MIT-MAGIC-COOKIE-1") + counted(cookie)


def _write_cookie(path, cookie, number=None):
    # For the server, before it has picked its display, an entry for any
    # display (FamilyWild); then for clients that know no such entry
    # (python3-xlib), one for this host's local display too.
    entries = _entry(0xFFFF, b"", b"", cookie)
    if number is not None:
        entries += _entry(256, socket.gethostname().encode(), number.encode(), cookie)
    with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "wb") as f:
        f.write(entries)


def start(work, env, screen):
    """Starts Xvfb with one screen of `screen` ("WIDTHxHEIGHT") and sets
    DISPLAY and XAUTHORITY in `env` once it accepts clients."""
    auth = os.path.join(work, "Xauthority")
    cookie = os.urandom(16)
    _write_cookie(auth, cookie)
    ready_read, ready_write = os.pipe()
    part = Part("Xvfb", ["Xvfb", "-displayfd", str(ready_write), "-screen", "0", f"{screen}x24",
                         "-nolisten", "tcp", "-auth", auth, "-noreset"],
                work, env, pass_fds=(ready_write,))
    os.close(ready_write)
    number = read_line(ready_read, part, "its display number")
    _write_cookie(auth, cookie, number)
    env["DISPLAY"] = f":{number}"
    env["XAUTHORITY"] = auth
    return part
