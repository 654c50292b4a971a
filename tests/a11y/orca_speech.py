#!/usr/bin/python3
"""What Orca, the desktop's screen reader, says while the program is used.

Run inside an X server and a D-Bus session (run_atspi.sh provides both).
Starts Orca with settings of its own and its debug log on a pseudo-terminal
(Orca then writes it line by line, so each utterance can be waited for as
it comes), starts the program, drives it with real key presses and a mouse
click, and checks the lines SPEECH OUTPUT: '...' of the log: the result is
said once after each way of pressing Calculate, the entries are read whole,
a message box is said as before and brings no result, and moving around
afterwards says nothing stale. No speech synthesiser is needed or started.
Usage: orca_speech.py BMICALC
"""
import os
import pty
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tty

import pyatspi

from atspi_e2e import TITLE, fail, find, session_name_has_owner, wait_for, xdotool

RESULT = "Your Body Mass Index: 22.8571428571429. Weight Status: Normal."
# Orca writes an utterance as SPEECH OUTPUT: 'text' followed, on most
# lines, by the voice it used.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(\{.*\})?$")
TIMEOUT = 30.0  # for each thing Orca is waited for; it is slow on a busy machine


class OrcaLog:
    """Orca's debug log, read as Orca writes it."""

    def __init__(self, keep_path):
        # Python writes a file that is a terminal line by line; a plain file
        # only in blocks, which would hold back the last utterances.
        self._master, self._slave = pty.openpty()
        tty.setraw(self._slave)
        self.path = os.ttyname(self._slave)
        self._keep = open(keep_path, "w", encoding="utf-8")
        self._spoken = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                data = os.read(self._master, 65536)
            except OSError:
                return
            if not data:
                return
            *lines, pending = (pending + data).split(b"\n")
            for raw in lines:
                line = raw.decode("utf-8", "replace")
                self._keep.write(line + "\n")
                match = SPEECH.search(line)
                if match:
                    with self._lock:
                        self._spoken.append(match.group(1))

    def spoken(self, since=0):
        with self._lock:
            return self._spoken[since:]

    def mark(self):
        with self._lock:
            return len(self._spoken)

    def wait(self, matches, since, timeout=TIMEOUT):
        """The index of the first utterance from `since` on that `matches`,
        or None when Orca has not said one within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for i, said in enumerate(self.spoken(since)):
                if matches(said):
                    return since + i
            time.sleep(0.05)
        return None

    def close(self):
        self._keep.close()


def main():
    program = sys.argv[1]
    for tool, package in (("orca", "orca"), ("xdotool", "xdotool"), ("pgrep", "procps")):
        if shutil.which(tool) is None:
            fail(f"{tool} is missing: install the Debian package {package}")
    # Orca runs once per user: a second one only says so and stops.
    if subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                      stdout=subprocess.DEVNULL).returncode == 0:
        fail("Orca is already running for this user and would refuse to start a second time; "
             "stop it and run this test again")

    work = tempfile.mkdtemp(prefix="bmi-orca-")
    # Orca and the accessibility bus keep their settings in memory and in
    # this folder, never in the user's own; Orca finds no speech server
    # (none is started for it) and still logs all it would say.
    env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "data"), XDG_CACHE_HOME=os.path.join(work, "cache"),
               XDG_RUNTIME_DIR=work, GSETTINGS_BACKEND="memory",
               SPEECHD_ADDRESS="unix_socket:" + os.path.join(work, "no-speech-dispatcher"),
               SPEECHD_CMD="/bin/false")
    # Orca's whole log stays behind in the working directory, for a look
    # at what it did when this fails.
    keep = os.path.abspath("orca-speech.log")
    log = OrcaLog(keep)
    problems = []

    def transcript(since=0):
        return "\n".join(f"  {i:3}: {s!r}" for i, s in enumerate(log.spoken(since), since))

    def expect(what, matches, since, timeout=TIMEOUT):
        found = log.wait(matches, since, timeout)
        if found is None:
            problems.append(f"Orca did not say {what}; it said:\n{transcript(since)}")
        return found

    def expect_exactly(text, since):
        return expect(repr(text), lambda said: said == text, since)

    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           env=env, stderr=subprocess.DEVNULL)
    wait_for("the accessibility bus", lambda: session_name_has_owner("org.a11y.Bus"))
    orca = subprocess.Popen(["orca", "--user-prefs", os.path.join(work, "orca"),
                             "--debug-file", log.path],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    app_process = None
    try:
        if log.wait(lambda said: said == "Screen reader on.", 0, 60) is None:
            fail(f"Orca did not start (log: {keep})")
        app_process = subprocess.Popen(
            [program], env=dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
            stderr=subprocess.DEVNULL)
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_for("the application on the accessibility bus",
                       lambda: next((a for a in desktop if a and a.name == "bmicalc"), None))
        window = wait_for("the main window", lambda: next(
            (w for w in app if w.name.startswith(TITLE)), None))
        height = find(window, "text", "Height:")
        weight = find(window, "text", "Weight:")
        calculate = find(window, "push button", "Calculate")
        x_window = xdotool("search", "--sync", "--onlyvisible", "--name", "^" + TITLE).split()[0]
        start = log.mark()
        xdotool("windowfocus", "--sync", x_window)
        if expect_exactly("Height: text.", start) is None:
            fail("Orca never presented the window\n" + "\n".join(problems))

        def text_of(field):
            return field.queryText().getText(0, -1)

        def calculate_focused():
            return calculate.getState().contains(pyatspi.STATE_FOCUSED)

        # Height and Weight typed in, then Tab over the gender to Calculate.
        xdotool("type", "--delay", "60", "175")
        wait_for("175 in Height", lambda: text_of(height) == "175")
        mark = log.mark()
        xdotool("key", "Tab")
        expect_exactly("Weight: text.", mark)
        xdotool("type", "--delay", "60", "70")
        wait_for("70 in Weight", lambda: text_of(weight) == "70")
        mark = log.mark()
        xdotool("key", "Tab", "Tab")
        expect_exactly("Calculate push button.", mark)

        # Each way of pressing Calculate: the result is said, and the focus
        # stays on the button.
        def click():
            x, y, w, h = calculate.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2), "click", "1")

        presses = (("Space", lambda: xdotool("key", "space")),
                   ("Enter", lambda: xdotool("key", "Return")),
                   ("a click", click))
        for how, press in presses:
            mark = log.mark()
            press()
            expect(f"the result after {how}", lambda said: said == RESULT, mark)
            if not calculate_focused():
                problems.append(f"the focus left Calculate after {how}")

        # Into each field again: its whole text is said selected.
        for key_presses, label, text in ((("Tab", "Tab"), "Height: text.", "175"),
                                         (("Tab",), "Weight: text.", "70")):
            mark = log.mark()
            xdotool("key", *key_presses)
            at = expect_exactly(label, mark)
            if at is not None:
                said = log.wait(lambda s: s.endswith("selected."), at + 1)
                if said is None or log.spoken(said)[0] != f"{text} selected.":
                    problems.append(f"{label.split(':')[0]} was not read as {text + ' selected.'!r}:\n"
                                    f"{transcript(mark)}")

        # Weight cleared: Calculate shows a message box, said as an alert,
        # and no result.
        xdotool("key", "BackSpace")
        wait_for("an empty Weight", lambda: text_of(weight) == "")
        mark = log.mark()
        xdotool("key", "Tab", "Tab")
        expect_exactly("Calculate push button.", mark)
        box_mark = log.mark()
        xdotool("key", "space")
        expect("the message", lambda said: "Please, enter weight." in said, box_mark)
        expect("the box's OK button", lambda said: "OK push button" in said, box_mark)
        mark = log.mark()
        xdotool("key", "Return")
        wait_for("the message box to close", lambda: all(
            find(w, "label", "Please, enter weight.") is None for w in app if w))
        # No window manager gives the window the keyboard back here.
        xdotool("windowfocus", "--sync", x_window)
        expect_exactly("Calculate push button.", mark)

        # Round the window once more, one stop at a time: the result is not
        # said again, nor anything of the announcements.
        for stop in ("centimeters/kilograms.", "Height: text.", "Weight: text.", "Male.",
                     "Calculate push button."):
            mark = log.mark()
            xdotool("key", "Tab")
            expect_exactly(stop, mark)
        for said in log.spoken(box_mark):
            if any(part in said for part in ("Your Body Mass", "22.857", "notification", "status bar")):
                problems.append(f"said again after the message box: {said!r}")

        count = log.spoken().count(RESULT)
        if count != len(presses):
            problems.append(f"the result was said {count} times for {len(presses)} presses")
    finally:
        # Ended by a signal, Orca shuts down in order and says so last. It
        # runs its handler only when it has something else to handle, so a
        # Shift key press, which the window ignores, wakes it.
        orca.send_signal(signal.SIGTERM)
        deadline = time.monotonic() + TIMEOUT
        while orca.poll() is None and time.monotonic() < deadline:
            subprocess.run(["xdotool", "key", "shift"], stderr=subprocess.DEVNULL)
            try:
                orca.wait(timeout=0.5)
            except subprocess.TimeoutExpired:
                pass
        if orca.poll() is None:
            orca.kill()
            orca.wait()
            problems.append(f"Orca did not stop within {TIMEOUT} s of SIGTERM")
        elif log.wait(lambda said: said == "Screen reader off.", 0, 5) is None:
            problems.append("Orca stopped without saying so")
        if app_process is not None:
            app_process.terminate()
            app_process.wait(timeout=10)
        bus.terminate()
        bus.wait(timeout=10)
        log.close()
        shutil.rmtree(work, ignore_errors=True)

    if problems:
        print("Orca said:\n" + transcript(), file=sys.stderr)
        fail("\n".join(problems) + f"\n(Orca's whole log: {keep})")
    print(f"Orca said the result once for each of {len(presses)} presses, read the entries "
          "whole and the message box as an alert, and nothing stale afterwards")


if __name__ == "__main__":
    main()
