"""Orca's debug log, read in this one place: which lines are speech and
what they say, which are a key press, and how each Orca version writes
them.

Orca writes a SPEECH OUTPUT line for each run of text it hands to its
synthesiser: 'text' and then the voice, with no space between them (Orca
43), a space (Orca 48, where the voice may also be a list), or the text
alone; a single character may carry a space after it ('5 '). Orca 51
starts each line with the time, and a voice may go on over the lines
after it, indented. The runs of one call of its speech come one right
after the other (in Orca 51 with what it hands the speech server between
them), and a call first logs when it last spoke, so two calls never run
together. A key's echo is spoken while Orca handles the key press, between
the lines that open and close it ("vvvvv PROCESS ATSPI_KEY_..."). Orca 51
logs every line with the spaces before , . : ) ] taken out, the quoted
text included: it says "calculator :: www" and logs "calculator:: www".

What Orca said is told here too, for a test that fails: one line for each
utterance, with when it was read."""
import re
import threading
import time

from waiting import came_true

# The text, then the voice: "voice=NAME", a dictionary (which may go on
# over the next lines) or a list, or nothing.
_SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(?:voice=\S+?\s*)?(?:\{.*|\[.*)?$")
_KEY_START = re.compile(r"^vvvvv PROCESS ATSPI_KEY_")
_KEY_END = re.compile(r"^\^\^\^\^\^ PROCESS ATSPI_KEY_")


class Format:
    """How one Orca version family writes its log."""

    def __init__(self, key_press_received, logged=lambda text: text, between_runs=None):
        # The line that shows Orca has received a key press.
        self.key_press_received = re.compile(key_press_received)
        # What Orca writes in its log for text that it says.
        self.logged = logged
        # Lines that may come between the runs of one call of its speech.
        self.between_runs = re.compile(between_runs) if between_runs else None


# From Orca 48 on, a key press first has Orca look up the active window,
# which it logs with where it was asked from.
_ACTIVE_WINDOW_FOR_KEY = (r"input_event_manager\.process_keyboard_event:\d+ > "
                          r"focus_manager\.get_active_window")

# Each family's format, from the version on which it is written so.
FORMATS = {
    # Orca 43 logs the key event itself first.
    43: Format(r"^KEYBOARD_EVENT:\s+type=ATSPI_KEY_PRESSED_EVENT"),
    48: Format(_ACTIVE_WINDOW_FOR_KEY),
    51: Format(_ACTIVE_WINDOW_FOR_KEY,
               logged=lambda text: re.sub(r" (?=[,.:)\]])", "", text),
               between_runs=r"^\S+ - SPEECH DISPATCHER: |^\s+\S"),
}


def format_of(version):
    """The format of Orca `version` (its major number): that of the
    latest family it belongs to."""
    return FORMATS[max(family for family in FORMATS if family <= version)]


def spoken(line):
    """The text a log line says, stripped, or None for any other line."""
    match = _SPEECH.search(line)
    return match.group(1).strip() if match else None


def words(text):
    """Text as its words, compared without the full stops that end a run
    or a sentence: Orca's versions split and end the same words otherwise
    ("Male." | "selected radio button" against "Male selected radio
    button." or "Male selected radio button")."""
    return re.sub(r"[.]+(?=\s|$)", "", text).split()


class Utterance:
    """One call of Orca's speech: the runs of text it said, or a key echo,
    and when its first run was read (time.monotonic())."""

    def __init__(self, at, echo=False):
        self.at = at
        self.echo = echo
        self.parts = []

    @property
    def text(self):
        return " ".join(self.parts)

    def __repr__(self):
        return ("[key] " if self.echo else "") + " | ".join(repr(p) for p in self.parts)


# How many utterances an account of a failure ends with: the last stops'
# worth, without burying the failure under the whole walk.
TAIL = 60


class Log:
    """Orca's log as a list of utterances, by the rules of Orca `version`:
    the file `path`, read as it grows, or with no path the lines handed to
    feed(). Times are told from when reading began (start)."""

    def __init__(self, path, version):
        self._format = format_of(version)
        self._utterances = []
        # The speech call whose runs are still coming: listed once a line
        # of another kind shows that it is complete.
        self._open = None
        self._in_key = False  # between the lines of a key press
        self._presses = 0  # key presses Orca has received
        self._lines = 0  # lines read
        self._last_seen = ""  # the last line that was not speech
        self.start = time.monotonic()
        self._last_line = self.start
        self._lock = threading.Lock()
        if path is not None:
            self._file = open(path, encoding="utf-8", errors="replace")
            threading.Thread(target=self._follow, daemon=True).start()

    def _follow(self):
        pending = ""
        while True:
            data = self._file.read()
            if not data:
                time.sleep(0.02)
                continue
            *lines, pending = (pending + data).split("\n")
            self.feed(lines)

    def feed(self, lines):
        """Reads `lines` of the log, whole lines without their ends."""
        with self._lock:
            for line in lines:
                self._take(line)

    def end(self):
        """The log has ended: the speech call it ends with is complete."""
        with self._lock:
            self._close_open()

    def _close_open(self):
        if self._open is not None:
            self._utterances.append(self._open)
            self._open = None

    def _take(self, line):
        self._lines += 1
        said = spoken(line)
        if said is not None and self._in_key:
            echo = Utterance(time.monotonic(), echo=True)
            echo.parts.append(said)
            self._utterances.append(echo)
            return
        if said is not None:
            if self._open is None:
                self._open = Utterance(time.monotonic())
            self._open.parts.append(said)
            return
        self._last_line = time.monotonic()
        self._last_seen = line
        between_runs = self._format.between_runs
        if self._open is not None and between_runs and between_runs.search(line):
            return
        self._close_open()
        if self._format.key_press_received.search(line):
            self._presses += 1
        if _KEY_START.search(line):
            self._in_key = True
        elif _KEY_END.search(line):
            self._in_key = False

    def says(self, utterance, text):
        """Whether `utterance` says `text`, as Orca logs what it says."""
        return words(utterance.text) == words(self._format.logged(text))

    def presses(self):
        """How many key presses Orca has received."""
        with self._lock:
            return self._presses

    def quiet_for(self):
        """Seconds since Orca last logged anything."""
        with self._lock:
            return time.monotonic() - self._last_line

    def mark(self):
        """Where the utterances from now on start."""
        with self._lock:
            return len(self._utterances)

    def between(self, start, end=None):
        """What was said, key echo left out, from `start` up to `end`."""
        with self._lock:
            return [u for u in self._utterances[start:end] if not u.echo]

    def echoed(self, start, end=None):
        """The keys echoed from `start` up to `end`."""
        with self._lock:
            return [u.parts[0] for u in self._utterances[start:end] if u.echo]

    def first(self, matches, since=0, echo=False, unfinished=False):
        """The index of the first utterance from `since` on that `matches`,
        key echo left out unless `echo`, and with `unfinished` the speech
        call whose runs may still be coming taken as it stands; None while
        there is none."""
        with self._lock:
            said = self._utterances + ([self._open] if unfinished and self._open else [])
            return next((i for i, u in enumerate(said[since:], since)
                         if (echo or not u.echo) and matches(u)), None)

    def wait(self, matches, since, timeout):
        """The index of the first utterance from `since` on that `matches`,
        or None when Orca has not said one within `timeout` seconds."""
        def index():
            found = self.first(matches, since)
            return None if found is None else [found]  # true even for index 0
        found = came_true(index, timeout)
        return found[0] if found else None

    def elapsed(self, moment=None):
        """`moment` (time.monotonic(), now if None) as a time from the
        start, for an account of the walk: "+12.34 s"."""
        return f"+{(time.monotonic() if moment is None else moment) - self.start:.2f} s"

    def transcript(self, start=0, end=None):
        """What was said from `start` up to `end`, key echo included: one
        line for each utterance, with its index and when it was read."""
        with self._lock:
            return "\n".join(f"  {i:3} {self.elapsed(u.at):>10}  {u!r}"
                             for i, u in enumerate(self._utterances[start:end], start))

    def tail(self, count=TAIL):
        """The last `count` utterances, as a transcript with a heading that
        says how many there are in all; what the log shows when Orca has
        said nothing."""
        with self._lock:
            total, lines, last = len(self._utterances), self._lines, self._last_seen
            unfinished = self._open
        if total == 0 and unfinished is None:
            return (f"Orca said nothing ({lines} lines of its log read"
                    + (f", the last: {last!r})" if lines else ")"))
        shown = min(count, total)
        heading = (f"What Orca said, {'all ' if shown == total else 'the last '}{shown} of "
                   f"{total} utterances, each with when it was read ({self.elapsed()} now):")
        account = [heading, self.transcript(total - shown)] if total else [heading]
        if unfinished is not None:
            account.append(f"      {self.elapsed(unfinished.at):>10}  {unfinished!r} "
                           "(its runs may still be coming)")
        return "\n".join(account)
