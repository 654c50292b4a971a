"""The processes a session starts: each part's process, its output kept in
the session's folder, and its end in order when the session ends."""
import ctypes
import os
import select
import signal
import subprocess

from waiting import READY_WITHIN, STOPS_WITHIN, fail, wait_until


def die_with_parent():
    """For a child, before it runs: a session killed outright (CTest's
    timeout) takes it along."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


class Part:
    """One process of the session, started in a process group of its own
    so that whatever it starts in turn ends with it."""

    def __init__(self, name, command, work, env, pass_fds=(), stdin=subprocess.DEVNULL):
        self.name = name
        # The tests' own modules are theirs: Orca, for one, is Python too.
        env = {k: v for k, v in env.items() if k != "PYTHONPATH"}
        self.log_path = os.path.join(work, f"{name}.log")
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(command, env=env, stdin=stdin, stdout=log,
                                            stderr=subprocess.STDOUT, pass_fds=pass_fds,
                                            start_new_session=True,
                                            preexec_fn=die_with_parent)

    def output(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def check_alive(self):
        """Fails the session, with what the part wrote, once it has ended."""
        if self.process.poll() is not None:
            fail(f"{self.name} ended with status {self.process.returncode} before it was ready:\n"
                 f"{self.output()}")

    def stop(self, within=STOPS_WITHIN):
        """Ends the part (SIGTERM, then SIGKILL); whether it ended by itself in time."""
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        try:
            self.process.wait(timeout=within)
            in_time = True
        except subprocess.TimeoutExpired:
            in_time = False
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        return in_time


def read_line(fd, part, what, may_end=False):
    """The first line a part writes to the pipe `fd`: its own word that it
    is ready. Fails when the part says nothing in time, and when it ends
    first, unless `may_end`: then None, and its output says why."""
    data = bytearray()

    def line_written():
        while b"\n" not in data and select.select([fd], [], [], 0)[0]:
            chunk = os.read(fd, 4096)
            if not chunk:
                if may_end:
                    part.process.wait()
                    return "ended"
                part.check_alive()
                fail(f"{part.name} closed its pipe before reporting {what}:\n{part.output()}")
            data.extend(chunk)
        if b"\n" in data:
            return "written"
        return "ended" if may_end and part.process.poll() is not None else None

    outcome = wait_until(f"{part.name} to report {what}", line_written, within=READY_WITHIN,
                         alive=[] if may_end else [part], explain=part.output, wake_on=[fd])
    os.close(fd)
    if outcome == "ended":
        return None
    return bytes(data).split(b"\n", 1)[0].decode().strip()
