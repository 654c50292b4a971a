#!/usr/bin/python3
"""What Orca, the desktop's screen reader, says while the program is used.

Run in a desktop session with an accessibility bus.
Starts openbox, as a desktop has a window manager that hands the keyboard
back to the window when a message box closes, then Orca with settings of
its own and its debug log on a pseudo-terminal (Orca then writes it line by
line, so each utterance can be waited for as it comes), starts the program
and drives it with real key presses and a mouse click. From the log it
checks, stop by stop, all that Orca says from one key to the next: each
Tab stop is one utterance and nothing else, with nothing of a field's
selection before the field or after it is left; the gender set is named
once; what is done inside a field is said as in any entry; the result is
said once for each way of pressing Calculate; the message box is said as
an alert, Return closes it and the window is said again; and nothing stale
is said afterwards. Key echo is left out. No speech synthesiser is needed
or started. Usage: orca_speech.py BMICALC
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

from atspi_support import Events, Program, fail, find, wait_for, xdotool

RESULT = "Your Body Mass Index: 22.8571428571429. Weight Status: Normal."
TIMEOUT = 30.0  # for each thing Orca is waited for; it is slow on a busy machine
QUIET = 0.25  # how long Orca logs nothing once it has done with all it was told

# How Orca logs what it says. Each call of its speech gets one SPEECH
# OUTPUT line for each run of text it hands to the synthesiser, one right
# after the other; a call of speak() first logs when it last spoke, so that
# two calls never run together. A key's echo is logged while Orca handles
# the key press, between the lines that open and close it. Orca 43 writes
# 'text' and the voice with no space between them, and a single character
# with a space after it ('5 '); Orca 48 writes a space before the voice,
# which may also be a list ('70' []).
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:voice=\S+)?\s*(?:\{.*\}|\[.*\])$")
KEY_START = re.compile(r"^vvvvv PROCESS ATSPI_KEY_")
KEY_END = re.compile(r"^\^\^\^\^\^ PROCESS ATSPI_KEY_")
# Where Orca logs that it has received a key press: Orca 43 logs the event
# itself first; Orca 48 first looks up the active window.
KEY_PRESS_RECEIVED = {
    43: re.compile(r"^KEYBOARD_EVENT:\s+type=ATSPI_KEY_PRESSED_EVENT"),
    48: re.compile(r"input_event_manager\.process_keyboard_event:\d+ > focus_manager\.get_active_window"),
}


def words(parts):
    """What an utterance says, its runs joined, without the punctuation
    that ends a run or a sentence: Orca 43 and 48 split and end the same
    words differently ("Male." | "selected radio button" against "Male
    selected radio button."; "... frame." against "... frame")."""
    text = " ".join(part.strip() for part in parts)
    return re.sub(r"[.]+(?=\s|$)", "", text).split()


class Utterance:
    """One call of Orca's speech: the runs of text it said, or a key echo."""

    def __init__(self, echo=False):
        self.echo = echo
        self.parts = []

    def __repr__(self):
        return ("[key] " if self.echo else "") + " | ".join(repr(p) for p in self.parts)


class OrcaLog:
    """Orca's debug log, read as Orca writes it, as a list of utterances."""

    def __init__(self, keep_path, key_press_received):
        # Python writes a file that is a terminal line by line; a plain file
        # only in blocks, which would hold back the last utterances.
        self._master, self._slave = pty.openpty()
        tty.setraw(self._slave)
        self.path = os.ttyname(self._slave)
        self._keep = open(keep_path, "w", encoding="utf-8")
        self._utterances = []
        # The speech call whose runs are still coming: it is listed once a
        # line of another kind shows that it is complete.
        self._open = None
        self._in_key = False  # between the lines of a key press
        self._key_press_received = key_press_received
        self._presses = 0  # key presses Orca has received
        self._last_line = time.monotonic()
        self._lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                data = os.read(self._master, 65536)
            except OSError:
                data = b""
            if not data:
                with self._lock:
                    self._close_open()
                return
            *lines, pending = (pending + data).split(b"\n")
            for raw in lines:
                line = raw.decode("utf-8", "replace")
                self._keep.write(line + "\n")
                with self._lock:
                    self._take(line)

    def _close_open(self):
        if self._open is not None:
            self._utterances.append(self._open)
            self._open = None

    def _take(self, line):
        match = SPEECH.search(line)
        if match and self._in_key:
            said = Utterance(echo=True)
            said.parts.append(match.group(1).strip())
            self._utterances.append(said)
            return
        if match:
            if self._open is None:
                self._open = Utterance()
            self._open.parts.append(match.group(1).strip())
            return
        self._close_open()
        self._last_line = time.monotonic()
        if self._key_press_received.search(line):
            self._presses += 1
        if KEY_START.search(line):
            self._in_key = True
        elif KEY_END.search(line):
            self._in_key = False

    def presses(self):
        """How many key presses Orca has received."""
        with self._lock:
            return self._presses

    def quiet_for(self):
        """Seconds since Orca last logged anything."""
        with self._lock:
            return time.monotonic() - self._last_line

    def mark(self):
        with self._lock:
            return len(self._utterances)

    def between(self, start, end=None):
        """What was said, key echo left out, from `start` up to `end`."""
        with self._lock:
            return [u for u in self._utterances[start:end] if not u.echo]

    def echoed(self, start, end=None):
        with self._lock:
            return [u.parts[0] for u in self._utterances[start:end] if u.echo]

    def wait(self, matches, since, timeout=TIMEOUT):
        """The index of the first utterance from `since` on that `matches`,
        or None when Orca has not said one within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self._lock:
                found = [i for i, u in enumerate(self._utterances[since:], since)
                         if not u.echo and matches(u)]
            if found:
                return found[0]
            time.sleep(0.05)
        return None

    def transcript(self, start=0, end=None):
        with self._lock:
            return "\n".join(f"  {i:3}: {u!r}"
                             for i, u in enumerate(self._utterances[start:end], start))

    def close(self):
        self._keep.close()


def wait_until(condition, timeout=TIMEOUT):
    """Whether `condition` came true within `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.02)
    return False


def orca_major():
    """Orca's major version: 43 on Debian 12, 48 on Debian 13."""
    said = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
    return int(re.search(r"(\d+)\.\d+", said).group(1))


def stop_orca(orca, log, problems):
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
    elif log.wait(lambda u: words(u.parts) == words(["Screen reader off."]), 0, 5) is None:
        problems.append("Orca stopped without saying so")


def wait_for_window_manager(window_manager, log_path, timeout=120.0):
    """Waits until the window manager answers wmctrl. A loaded machine may
    take a while to start openbox, so the wait is long; one that exits has
    failed to start, and that is said at once, with what it wrote."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if window_manager.poll() is not None:
            with open(log_path, errors="replace") as output:
                fail(f"the window manager stopped with status {window_manager.returncode} "
                     f"before it answered:\n{output.read()}")
        try:
            if subprocess.run(["wmctrl", "-m"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=10).returncode == 0:
                return
        except subprocess.TimeoutExpired:
            pass
        time.sleep(0.1)
    fail(f"the window manager did not answer within {timeout:.0f} s")


def main():
    # Orca runs once per user: a second one only says so and stops.
    if subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                      stdout=subprocess.DEVNULL).returncode == 0:
        fail("Orca is already running for this user and would refuse to start a second time; "
             "stop it and run this test again")

    work = tempfile.mkdtemp(prefix="bmi-orca-")
    # Orca and the window manager keep their settings
    # in memory and in this folder, never in the user's own; Orca finds no
    # speech server (none is started for it) and still logs all it would say.
    env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "data"), XDG_CACHE_HOME=os.path.join(work, "cache"),
               XDG_RUNTIME_DIR=work, GSETTINGS_BACKEND="memory",
               SPEECHD_ADDRESS="unix_socket:" + os.path.join(work, "no-speech-dispatcher"),
               SPEECHD_CMD="/bin/false")
    # Orca's whole log stays behind in the working directory, for a look
    # at what it did when this fails.
    keep = os.path.abspath("orca-speech.log")
    log = OrcaLog(keep, KEY_PRESS_RECEIVED[48 if orca_major() >= 48 else 43])
    problems = []

    def expect_said(what, expected, since, may_precede=()):
        """Waits for Orca to say the utterance `expected` (its runs, in
        order) and checks that it said nothing else since `since`, key
        echo left out, but the utterances `may_precede`; returns where to
        look from next."""
        found = log.wait(lambda u: words(u.parts) == words(expected), since)
        if found is None:
            problems.append(f"{what}: Orca did not say {list(expected)!r}; it said:\n"
                            f"{log.transcript(since)}")
            return log.mark()
        if [u for u in log.between(since, found)
                if words(u.parts) not in [words(p) for p in may_precede]]:
            problems.append(f"{what}: Orca said more than {list(expected)!r}:\n"
                            f"{log.transcript(since, found + 1)}")
        return found + 1

    def press_key(key):
        """Presses `key` (as xdotool names it) once Orca has done with all
        it was told before. Qt's accessibility bridge holds each key until
        the accessibility registry has handed it to Orca, but for 100 ms at
        most: a key that a busy Orca takes later reaches the program first,
        and Orca then words what the key did by the key before it (a
        selection shrunk by Shift+Right said as "Text unselected.", one
        widened by Ctrl+A as "1 selected"). An idle Orca takes it in time."""
        if not wait_until(lambda: log.quiet_for() >= QUIET):
            problems.append(f"Orca was still busy {TIMEOUT:.0f} s before {key}")
        xdotool("key", key)

    def say_after(key, expected, since, what=None):
        """Presses `key` (as xdotool names it) and expects the utterances
        `expected`, one after the other, and nothing else."""
        press_key(key)
        for utterance in expected:
            since = expect_said(what or "after " + key, utterance, since)
        return since

    def say_after_one_of(key, alternatives, since, what):
        """Presses `key` and expects one of `alternatives`, each a list of
        utterances as say_after takes them: the one whose first utterance
        Orca says first, whole, and nothing else."""
        press_key(key)
        firsts = [words(alternative[0]) for alternative in alternatives]
        found = log.wait(lambda u: words(u.parts) in firsts, since)
        if found is None:
            problems.append(f"{what}: Orca said none of {alternatives!r}; it said:\n"
                            f"{log.transcript(since)}")
            return log.mark()
        first = words(log.between(found, found + 1)[0].parts)
        for utterance in next(a for a in alternatives if words(a[0]) == first):
            since = expect_said(what, utterance, since)
        return since

    window_manager_log = os.path.join(work, "openbox.log")
    with open(window_manager_log, "w") as output:
        window_manager = subprocess.Popen(["openbox"], env=env, stdout=output,
                                          stderr=subprocess.STDOUT)
    orca = program = None
    try:
        wait_for_window_manager(window_manager, window_manager_log)
        orca = subprocess.Popen(["orca", "--user-prefs", os.path.join(work, "orca"),
                                 "--debug-file", log.path],
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if log.wait(lambda u: words(u.parts) == words(["Screen reader on."]), 0, 60) is None:
            fail(f"Orca did not start (log: {keep})")
        start = log.mark()
        program = Program(sys.argv[1], env=env)
        window = program.window
        height = find(window, pyatspi.ROLE_TEXT, "Height:")
        weight = find(window, pyatspi.ROLE_TEXT, "Weight:")
        calculate = find(window, pyatspi.ROLE_PUSH_BUTTON, "Calculate")
        frame = (f"{window.name} frame.",)
        # What differs between the releases, all here. The push button's
        # role is named by AT-SPI: "push button" up to at-spi2-core 2.46
        # (Debian 12), "button" from 2.56 (Debian 13). Orca 43 names the
        # radio-button group from the box as the focus enters it, Orca 48
        # from the buttons' label, and before each button an arrow key
        # reaches, since Qt tells nothing of which buttons form a group.
        # Orca 43 says a selection deleted with BackSpace as such, Orca 48
        # says the deleted text and the selection gone. As a message box
        # closes, Orca 43 says the window as a frame, then the focus; Orca 48
        # says both in one, the window by its title alone. As a context
        # menu closes, Orca 43 says the window by its title with the entry;
        # Orca 48 as after the message box.
        push_button = calculate.getLocalizedRoleName()
        button = (f"Calculate {push_button}.",)
        entry = ("Height: text.", "175.")
        if orca_major() >= 48:
            gender = ("Gender.", "Male selected radio button.")
            arrowed = {"Down": ("Gender.", "Female selected radio button."),
                       "Up": ("Gender.", "Male selected radio button.")}
            selection_deleted = [("70",), ("Text unselected.",)]
            # The window again as the message box closes, with the focus:
            # in one utterance when Orca hears of both together; as Orca 43
            # says it, the frame and then the focus, when the window's
            # activation reaches it first (once in about fifteen runs).
            window_again = [[(window.name,) + button], [frame, button]]
            # The window again as a context menu closes, with the entry: as
            # after the message box, in either of the two ways.
            menu_closed = [[frame, entry], [(window.name,) + entry]]
        else:
            gender = ("Gender panel.", "Male.", "selected radio button")
            arrowed = {"Down": ("Female.", "selected radio button"),
                       "Up": ("Male.", "selected radio button")}
            selection_deleted = [("Selection deleted.",)]
            window_again = [[frame, button]]
            menu_closed = [[(window.name,) + entry]]

        # The window manager gives the new window the keyboard: the window
        # is said, then the field that has the focus.
        heard = Events("object:state-changed:showing")

        mark = expect_said("as the window opens", frame, start)
        mark = expect_said("as the window opens", ("Height: text.",), mark)
        if problems:
            fail("Orca never presented the window\n" + "\n".join(problems))

        def text_of(field):
            return field.queryText().getText(0, -1)

        def calculate_focused():
            return calculate.getState().contains(pyatspi.STATE_FOCUSED)

        def type_into(field, keys, expected_text):
            # Typed characters are echoed as keys, and nothing else is said.
            nonlocal mark
            xdotool("type", "--delay", "60", keys)
            wait_for(f"{expected_text!r} typed", lambda: text_of(field) == expected_text)
            wait_for(f"the echo of {keys!r}", lambda: len(log.echoed(mark)) >= len(keys))
            if log.echoed(mark) != list(keys) or log.between(mark):
                problems.append(f"typing {keys!r} was not said as its keys alone:\n"
                                f"{log.transcript(mark)}")
            mark = log.mark()

        # Height and Weight typed in, then Tab over the gender to Calculate.
        type_into(height, "175", "175")
        mark = say_after("Tab", [("Weight: text.",)], mark)
        type_into(weight, "70", "70")
        mark = say_after("Tab", [gender], mark)
        mark = say_after("Tab", [button], mark)

        # Each way of pressing Calculate: the result is said, and the focus
        # stays on the button.
        def click():
            x, y, w, h = calculate.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2), "click", "1")

        presses = (("Space", lambda: xdotool("key", "space")),
                   ("Enter", lambda: xdotool("key", "Return")),
                   ("a click", click))
        for how, press in presses:
            press()
            # Nothing before the result, a mouse click included: Orca looks
            # for the window under the pointer, and a panel presented as a
            # window of its own would have it say the focused button again.
            mark = expect_said(f"after {how} on Calculate", (RESULT,), mark)
            if not calculate_focused():
                problems.append(f"the focus left Calculate after {how}")

        # Round the window, one Tab at a time: each stop is one utterance,
        # a field with its whole text selected, and leaving a field says
        # nothing of its selection.
        units = ("centimeters/kilograms.", "selected radio button")

        def tab_round(stops, what):
            nonlocal mark
            for key, stop in stops:
                mark = say_after(key, [stop], mark, f"{what}, {key} to {stop[0]!r}")

        tab_round([("Tab", units), ("Tab", ("Height: text.", "175 selected.")),
                   ("Tab", ("Weight: text.", "70 selected.")), ("Tab", gender),
                   ("Tab", button), ("Tab", units), ("Tab", ("Height: text.", "175 selected.")),
                   ("Tab", ("Weight: text.", "70 selected.")), ("Tab", gender)],
                  "round the window")
        # Within the gender set the arrow keys name the buttons.
        mark = say_after("Down", [arrowed["Down"]], mark)
        mark = say_after("Up", [arrowed["Up"]], mark)

        # Inside a field, Orca says what is done as in any entry: a
        # selection cleared, a character deleted, a selection made and
        # unmade with Shift and an arrow, widened to all with Ctrl+A (which
        # the field takes only over a selection). Orca words a selection
        # after the keys it saw last, so the modifier is held, as a hand
        # holds it, until Orca has spoken.
        def say_holding(modifier, key, expected):
            nonlocal mark
            held = log.presses() + 1
            xdotool("keydown", modifier)
            try:
                if not wait_until(lambda: log.presses() >= held):
                    problems.append(f"Orca did not receive {modifier} within {TIMEOUT:.0f} s")
                mark = say_after(key, expected, mark, f"after {modifier}+{key}")
            finally:
                xdotool("keyup", modifier)

        tab_round([("shift+Tab", ("Weight: text.", "70 selected.")),
                   ("shift+Tab", ("Height: text.", "175 selected."))], "back")
        mark = say_after("End", [("Text unselected.",)], mark)
        mark = say_after("BackSpace", [("5",)], mark)
        say_holding("shift", "Left", [("7",), ("selected",)])
        say_holding("shift", "Right", [("7",), ("unselected",)])
        say_holding("shift", "Left", [("7",), ("selected",)])
        say_holding("ctrl", "a", [("entire document selected",)])
        mark = say_after("End", [("Text unselected.",)], mark)
        type_into(height, "5", "175")

        # The entry's context menu, from the keyboard by Shift+F10 and by
        # the Menu key, as Qt presents any program's: opening it says
        # nothing until Down reaches an item, which is said (Undo, as the
        # entry was typed in); Escape closes it and the entry is said once,
        # with the window it comes back to, as when the focus comes back
        # from any other window.
        for key in ("shift+F10", "Menu"):
            heard.clear()
            press_key(key)
            heard.wait(f"the context menu opened by {key}",
                       lambda o: o.getRole() == pyatspi.ROLE_POPUP_MENU)
            mark = say_after("Down", [("Undo\tCtrl+Z.",)], mark, f"Down in the menu of {key}")
            mark = say_after_one_of("Escape", menu_closed, mark, f"Escape from the menu of {key}")

        # Weight cleared: Calculate shows a message box, said as an alert,
        # and no result. Return closes it, and the window manager gives the
        # window the keyboard back, on Calculate, which Orca says again.
        tab_round([("Tab", ("Weight: text.", "70 selected."))], "to Weight")
        mark = say_after("BackSpace", selection_deleted, mark)
        wait_for("an empty Weight", lambda: text_of(weight) == "")
        tab_round([("Tab", gender), ("Tab", button)], "to Calculate")
        box_mark = mark
        mark = say_after("space", [("alert bmicalc.", "Please, enter weight."),
                                   (f"OK {push_button}.",)], mark, "the message box")
        mark = say_after_one_of("Return", window_again, mark, "the message box closed")
        wait_for("the message box to close", lambda: all(
            find(w, pyatspi.ROLE_LABEL, "Please, enter weight.") is None for w in program.app if w))

        # Round the window once more: the result is not said again, nor
        # anything of the announcements.
        tab_round([("Tab", units), ("Tab", ("Height: text.", "175 selected.")),
                   ("Tab", ("Weight: text.",)), ("Tab", gender), ("Tab", button)],
                  "after the message box")
        # Nor anything after the last stop.
        time.sleep(1.0)
        if log.between(mark):
            problems.append(f"Orca said more after the last stop:\n{log.transcript(mark)}")
        for said in log.between(box_mark):
            if any(part in " ".join(said.parts)
                   for part in ("Your Body Mass", "22.857", "notification", "status bar")):
                problems.append(f"said again after the message box: {said!r}")

        count = sum(1 for u in log.between(0) if words(u.parts) == words([RESULT]))
        if count != len(presses):
            problems.append(f"the result was said {count} times for {len(presses)} presses")
    finally:
        if orca is not None:
            stop_orca(orca, log, problems)
        if program is not None:
            program.stop()
        window_manager.terminate()
        window_manager.wait(timeout=10)
        log.close()
        shutil.rmtree(work, ignore_errors=True)

    if problems:
        print("Orca said:\n" + log.transcript(), file=sys.stderr)
        fail("\n".join(problems) + f"\n(Orca's whole log: {keep})")
    print("Orca said:\n" + log.transcript())
    print(f"Each Tab stop was one utterance; the result was said once for each of "
          f"{len(presses)} presses, the message box as an alert, and nothing stale afterwards")


if __name__ == "__main__":
    main()
