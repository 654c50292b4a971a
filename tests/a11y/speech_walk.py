"""A walk through the window with Orca listening, stop by stop: at each
stop something is done (a key pressed, text typed, a click) and all that
Orca says until the next is checked against its table (expected_speech):
the stop's utterances in order and nothing else, key echo left out. Each
stop is reported PASS or FAIL, and a failure ends only its own stop; a
failed stop is reported with when it started, how long it took and what
it waited for, and the walk can say where it is (where()) when it ends
unfinished."""
import contextlib
import time

from waiting import SPEECH_WITHIN, came_true
from x_input import combination

QUIET = 0.25  # how long Orca logs nothing once it has done with all it was told


class StopFailed(Exception):
    """What went wrong at a stop."""


class Walk:
    """The window walked stop by stop, with what Orca said at each."""

    def __init__(self, log, expected, keyboard):
        self.log = log
        self.expected = expected
        self.keyboard = keyboard
        self.since = 0  # where what the next stop says starts
        self.failed = []
        self.failures = []  # one line for each failed stop: when, how long, what
        self.reported = 0
        self._stop = None  # the stop under way, and when it started
        self._waiting = None  # what it waits for, and since when

    def begin(self):
        """Starts the walk at what Orca says once it is on: the window's
        opening first."""
        on = self._waited_for_utterance("Orca to say that it is on",
                                        lambda said: self.log.says(said, "Screen reader on."), 0)
        if on is None:
            raise StopFailed(f"waited {SPEECH_WITHIN:.0f} s for Orca's log to say that it is on")
        self.since = on + 1

    # Waiting, with what is waited for kept for an account of a failure.

    @contextlib.contextmanager
    def _waiting_for(self, what):
        self._waiting = (what, time.monotonic())
        yield
        # Kept when the walk ends here, for where().
        self._waiting = None

    def _waited(self, what, condition):
        """Whether `condition` came true within SPEECH_WITHIN seconds."""
        with self._waiting_for(what):
            return bool(came_true(condition, SPEECH_WITHIN, poll=0.02))

    def _waited_for_utterance(self, what, matches, since):
        """The index of the first utterance from `since` on that `matches`,
        or None when Orca has said none within SPEECH_WITHIN seconds."""
        with self._waiting_for(what):
            return self.log.wait(matches, since, SPEECH_WITHIN)

    def where(self):
        """Where the walk is, for an account of a walk that ended
        unfinished: the stop under way and what it waits for."""
        if self._stop is None:
            return f"the walk was between stops, after {self.reported} ({self.log.elapsed()})"
        name, started = self._stop
        account = f"the walk was at stop {name}, from {self.log.elapsed(started)}"
        if self._waiting is not None:
            what, since = self._waiting
            account += (f", waiting for {what} since {self.log.elapsed(since)} "
                        f"({time.monotonic() - since:.1f} s so far)")
        return account

    # What each stop does.

    def _when_quiet(self, before):
        if not self._waited(f"Orca to be quiet for {QUIET} s before {before}",
                            lambda: self.log.quiet_for() >= QUIET):
            raise StopFailed(f"waited {SPEECH_WITHIN:.0f} s for Orca to be quiet before {before}: "
                             "it was still busy")

    def press(self, key):
        """Presses `key` once Orca has done with all it was told before.
        Qt's accessibility bridge holds each key until the accessibility
        registry has handed it to Orca, but for 100 ms at most: a key that a
        busy Orca takes later reaches the program first, and Orca then
        words what the key did by the key before it (a selection shrunk by
        Shift+Right said as "Text unselected.", one widened by Ctrl+A as
        "1 selected"). An idle Orca takes it in time. On Wayland Orca hears
        each key from the compositor, later than the program may: the stop
        goes on once Orca has it, so that all it says of the key is the
        stop's."""
        with self._received(key):
            self.keyboard.press(key)

    def press_until(self, key, happened):
        """Presses `key` as press() does, and holds it, as a finger does,
        until `happened()` has returned: a popup it opens has shown, which
        mutter refuses for a key it has seen released."""
        with self._received(key), self.keyboard.holding(key):
            happened()

    @contextlib.contextmanager
    def _received(self, key):
        """Once Orca has done with all it was told before, the block that
        presses `key`; then the wait until Orca has received each of its
        keys."""
        self._when_quiet(key)
        held, _ = combination(key)
        received = self.log.presses() + len(held) + 1
        yield
        if not self._waited(f"Orca to receive {key}", lambda: self.log.presses() >= received):
            raise StopFailed(f"waited {SPEECH_WITHIN:.0f} s for Orca to receive {key}")

    def click(self, x, y):
        """Clicks at (x, y) once Orca has done with all it was told before."""
        self._when_quiet("a click")
        self.keyboard.move(x, y)
        self.keyboard.click(1)

    def holding(self, modifier, key):
        """Presses `key` with `modifier` held, as a hand holds it, until
        Orca has spoken: Orca words a selection after the keys it saw last."""
        def do():
            held = self.log.presses() + 1
            self.keyboard.key_down(modifier)
            if not self._waited(f"Orca to receive {modifier}",
                                lambda: self.log.presses() >= held):
                raise StopFailed(f"waited {SPEECH_WITHIN:.0f} s for Orca to receive {modifier}")
            self.press(key)
        return do

    # What each stop checks.

    def _said(self, utterance, since):
        """Waits for `utterance`, checks that nothing else was said since
        `since`; returns where to look from next."""
        found = self._waited_for_utterance(f"Orca to say {utterance!r}",
                                           lambda u: self.log.says(u, utterance), since)
        if found is None:
            raise StopFailed(f"waited {SPEECH_WITHIN:.0f} s for Orca to say {utterance!r}.\n"
                             f"It said:\n{self.log.transcript(since)}")
        if self.log.between(since, found):
            raise StopFailed(f"Orca said more than {utterance!r}:\n"
                             f"{self.log.transcript(since, found + 1)}")
        return found + 1

    def _said_one_of(self, what):
        """Expects one of the wordings of `what`: the one whose first
        utterance Orca says first, whole, and nothing else."""
        wordings = self.expected.wordings(what)
        if wordings == [[]]:
            return  # nothing, which _nothing_more checks
        if [] in wordings:
            # Nothing, or else one of the others, whole.
            self._when_quiet(f"the words of {what}")
            if not self.log.between(self.since):
                return
            wordings = [wording for wording in wordings if wording]
        firsts = [wording[0] for wording in wordings]
        found = self._waited_for_utterance(f"Orca to say one of {firsts!r}",
                                           lambda u: any(self.log.says(u, f) for f in firsts),
                                           self.since)
        if found is None:
            raise StopFailed(f"waited {SPEECH_WITHIN:.0f} s for Orca to say one of {wordings!r}.\n"
                             f"It said:\n{self.log.transcript(self.since)}")
        said = self.log.between(found, found + 1)[0]
        wording = next(w for w in wordings if self.log.says(said, w[0]))
        for utterance in wording:
            self.since = self._said(utterance, self.since)

    def _nothing_more(self):
        """Once Orca is quiet, nothing was said after the stop's words."""
        self._when_quiet("the next stop")
        more = self.log.between(self.since)
        if more:
            raise StopFailed(f"Orca said more afterwards:\n{self.log.transcript(self.since)}")

    def stop(self, name, do=None, said=None, then=None, echo=None):
        """One stop: `do`, then Orca says the entry `said` of the table (or
        nothing), the keys `echo` are echoed and nothing else said, and
        `then()` holds. Reported PASS or FAIL; a failure ends only its stop."""
        self._stop = (f"{self.reported + 1}. {name}", time.monotonic())
        try:
            try:
                start = self.log.mark()
                if do is not None:
                    do()
                if said is not None:
                    self._said_one_of(said)
                if echo is not None:
                    self._waited(f"Orca to echo {list(echo)!r}",
                                 lambda: len(self.log.echoed(start)) >= len(echo))
                    if self.log.echoed(start) != list(echo):
                        raise StopFailed(f"Orca echoed {self.log.echoed(start)!r}, not "
                                         f"{list(echo)!r}")
                self._nothing_more()
                if then is not None:
                    then()
            except SystemExit:  # atspi_support's waits end with fail()
                raise StopFailed("see the FAIL above")
        except StopFailed as problem:
            self._report(name, problem)
            self.since = self.log.mark()
            self._stop = None
            return
        # Kept when the walk ends in the stop, for where().
        self._stop = None
        self._report(name, None)

    def check(self, name, problem):
        """A check over the whole walk: `problem` is None or what went wrong."""
        self._report(name, problem)

    def _report(self, name, problem):
        self.reported += 1
        name = f"{self.reported}. {name}"
        if problem:
            self.failed.append(name)
            if self._stop is not None:
                _, started = self._stop
                name += (f" (from {self.log.elapsed(started)}, "
                         f"{time.monotonic() - started:.1f} s)")
            self.failures.append(f"  {name}: {(str(problem).splitlines() or [''])[0]}")
            print(f"FAIL {name}: {problem}", flush=True)
        else:
            print(f"PASS {name}", flush=True)
