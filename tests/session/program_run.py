"""The program under test, started by a test in its desktop session, with
what it writes kept in the session's folder, so that a test that finds it
ended can say what it said."""
import os
import subprocess

from waiting import STOPS_WITHIN, fail


class Program:
    def __init__(self, command, env=None, name="program"):
        folder = os.environ.get("BMI_SESSION_DIR") or fail("run in a desktop session")
        self.log_path = os.path.join(folder, f"{name}.log")
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=subprocess.STDOUT)

    @property
    def pid(self):
        return self.process.pid

    def check_alive(self, when=""):
        if self.process.poll() is not None:
            with open(self.log_path, errors="replace") as log:
                said = log.read()
            fail(f"the program ended{' ' + when if when else ''} with status "
                 f"{self.process.returncode}: {said}")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=STOPS_WITHIN)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()
