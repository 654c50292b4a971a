"""Orca, the screen reader, in the session: settings of its own, no speech
server (it logs all it would say all the same), and its debug log copied
line by line into the session's folder as it writes it, where the test
reads it (BMI_ORCA_LOG), with Orca's major version (BMI_ORCA_VERSION).
Ready once it has said that it is on; stopped in order, which it says
last."""
import os
import pty
import re
import signal
import subprocess
import threading
import tty

from orca_log import Log
from processes import Part
from waiting import ORCA_STOPS_WITHIN, READY_WITHIN, came_true, fail


def version():
    """Orca's major version: 43 on Debian 12, 48 on Debian 13, 51 on
    Debian testing (in 2027)."""
    said = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
    found = re.search(r"(\d+)\.\d+", said)
    if not found:
        fail(f"orca --version says {said!r}, with no version in it")
    return int(found.group(1))


class CannotStartHere(Exception):
    """This Orca cannot run in a session like this one: the reason, and
    Orca's part, ended."""


class Orca:
    def __init__(self, work, env):
        if subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                          stdout=subprocess.DEVNULL).returncode == 0:
            fail("Orca is already running for this user and would refuse to start a second "
                 "time; stop it and run this test again")
        self.path = os.path.join(work, "orca-debug.log")
        self.version = version()
        # What Orca says, read from the lines copied, from its start on.
        self.speech = Log(None, self.version)
        self._copied = False  # the whole log: Orca has closed it
        # Orca writes a file that is a terminal line by line, a plain file
        # only in blocks, which would hold back the last utterances.
        master, slave = pty.openpty()
        tty.setraw(slave)
        orca_env = dict(env, SPEECHD_ADDRESS="unix_socket:" + os.path.join(work, "no-speech"),
                        SPEECHD_CMD="/bin/false")
        no_x_server = None
        if "DISPLAY" not in env:
            # Orca 48 reads the X keymap with `xkbcomp $DISPLAY` as it starts,
            # and dies of a KeyError with no DISPLAY at all, which a GNOME
            # session on Wayland always sets (for Xwayland). Any name does,
            # and this one, a socket path in the session's own folder, can
            # never reach a server, of this session or another.
            no_x_server = os.path.join(work, "no-x-server") + ":0"
            orca_env["DISPLAY"] = no_x_server
        # Settings of its own: in a folder up to Orca 49, in GSettings
        # (the session's, in memory) from Orca 50, which has no --user-prefs.
        settings = (["--user-prefs", os.path.join(work, "orca-settings")]
                    if self.version < 50 else [])
        self.part = Part("orca", ["orca", *settings, "--debug-file", os.ttyname(slave)],
                         work, orca_env)
        # Held open while Orca runs: the log ends when Orca closes it.
        self._slave = slave
        threading.Thread(target=self._copy, args=(master,), daemon=True).start()
        # Orca that ends before it is on fails the wait at once, with what
        # it wrote; Orca 43 dies when xkbcomp, which it runs as it starts,
        # cannot read the keymap of an X server.
        if not self._wait_said("Screen reader on.", READY_WITHIN, alive=[self._alive(no_x_server)]):
            fail(f"Orca did not say it was on within {READY_WITHIN:.0f} s (log: {self.path}).\n"
                 f"{self.speech.tail()}")
        env["BMI_ORCA_LOG"] = self.path
        env["BMI_ORCA_VERSION"] = str(self.version)

    def _alive(self, no_x_server):
        """Orca's part, to be waited on: ended, it fails the wait, or, when
        xkbcomp found no X server at the name it was given, raises
        CannotStartHere."""
        orca = self

        class Alive:
            @staticmethod
            def check_alive():
                if (no_x_server and orca.part.process.poll() is not None
                        and f'Cannot open display "{no_x_server}"' in orca.part.output()):
                    raise CannotStartHere(
                        f"Orca {orca.version} cannot start without an X server: it reads the X "
                        "keymap with xkbcomp as it starts, and this session has none", orca.part)
                orca.part.check_alive()
        return Alive

    def _copy(self, master):
        pending = b""
        with open(self.path, "wb") as copy:
            while True:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    data = b""
                if not data:
                    break
                *lines, pending = (pending + data).split(b"\n")
                for line in lines:
                    copy.write(line + b"\n")
                copy.flush()
                self.speech.feed(line.decode("utf-8", "replace") for line in lines)
        self.speech.end()
        self._copied = True

    def _said(self, text):
        # Key echo too, since Orca may say it is off while it handles the
        # key that wakes it; and the last words as they stand, since Orca
        # may log nothing after them.
        return self.speech.first(lambda u: self.speech.says(u, text), echo=True,
                                 unfinished=True) is not None

    def _wait_said(self, text, within, alive=()):
        """Whether Orca says `text` within `within` seconds, or before it
        closes its log."""
        came_true(lambda: self._said(text) or self._copied, within, alive)
        return self._said(text)

    # How much of Orca's debug log a stop that hung shows: its last lines.
    STOP_LINES_SHOWN = 40

    def stop(self, wake):
        """Ends Orca by SIGTERM; a problem, or None when it stopped in time
        and said so. Orca runs its signal handler only when it has something
        else to handle: `wake()` gives it a key press the window ignores."""
        process = self.part.process
        if process.poll() is not None:
            return f"Orca ended by itself, with status {process.returncode}"
        process.send_signal(signal.SIGTERM)

        def stopped():
            wake()
            try:
                process.wait(timeout=0.5)
            except subprocess.TimeoutExpired:
                pass
            return process.poll() is not None

        if not came_true(stopped, ORCA_STOPS_WITHIN, poll=0):
            self.part.stop(within=0)
            # Where it was, for a log that CI keeps: its debug log's last
            # lines (the session's folder goes with a testbed).
            with open(self.path, errors="replace") as log:
                last = log.read().splitlines()[-self.STOP_LINES_SHOWN:]
            return (f"Orca did not stop within {ORCA_STOPS_WITHIN:.0f} s of SIGTERM; the last "
                    f"{len(last)} lines of its debug log:\n" + "\n".join(last))
        os.close(self._slave)
        if not self._wait_said("Screen reader off.", 5.0):
            return f"Orca stopped without saying so.\n{self.speech.tail()}"
        return None
