"""A walk through the window with Orca listening, stop by stop: at each
stop something is done (a key pressed, text typed, a click) and all that
Orca says until the next is checked against its table (expected_speech):
the stop's utterances in order and nothing else, key echo left out. Each
stop is reported PASS or FAIL, and a failure ends only its own stop."""

from waiting import SPEECH_WITHIN, came_true

QUIET = 0.25  # how long Orca logs nothing once it has done with all it was told


class StopFailed(Exception):
    """What went wrong at a stop."""


def wait_until(condition, timeout=SPEECH_WITHIN):
    """Whether `condition` came true within `timeout` seconds."""
    return bool(came_true(condition, timeout, poll=0.02))


class Walk:
    """The window walked stop by stop, with what Orca said at each."""

    def __init__(self, log, expected, keyboard):
        self.log = log
        self.expected = expected
        self.keyboard = keyboard
        self.since = 0  # where what the next stop says starts
        self.failed = []
        self.reported = 0

    def begin(self):
        """Starts the walk at what Orca says once it is on: the window's
        opening first."""
        on = self.log.wait(lambda said: self.log.says(said, "Screen reader on."), 0, SPEECH_WITHIN)
        if on is None:
            raise StopFailed(f"Orca's log does not say that it is on:\n{self.log.transcript()}")
        self.since = on + 1

    # What each stop does.

    def _when_quiet(self, before):
        if not wait_until(lambda: self.log.quiet_for() >= QUIET):
            raise StopFailed(f"Orca was still busy {SPEECH_WITHIN:.0f} s before {before}")

    def press(self, key):
        """Presses `key` once Orca has done with all it was told before.
        Qt's accessibility bridge holds each key until the accessibility
        registry has handed it to Orca, but for 100 ms at most: a key that a
        busy Orca takes later reaches the program first, and Orca then
        words what the key did by the key before it (a selection shrunk by
        Shift+Right said as "Text unselected.", one widened by Ctrl+A as
        "1 selected"). An idle Orca takes it in time."""
        self._when_quiet(key)
        self.keyboard.press(key)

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
            if not wait_until(lambda: self.log.presses() >= held):
                raise StopFailed(f"Orca did not receive {modifier} within {SPEECH_WITHIN:.0f} s")
            self.press(key)
        return do

    # What each stop checks.

    def _said(self, utterance, since):
        """Waits for `utterance`, checks that nothing else was said since
        `since`; returns where to look from next."""
        found = self.log.wait(lambda u: self.log.says(u, utterance), since, SPEECH_WITHIN)
        if found is None:
            raise StopFailed(f"Orca did not say {utterance!r}; it said:\n"
                             f"{self.log.transcript(since)}")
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
        firsts = [wording[0] for wording in wordings]
        found = self.log.wait(lambda u: any(self.log.says(u, f) for f in firsts),
                              self.since, SPEECH_WITHIN)
        if found is None:
            raise StopFailed(f"Orca said none of {wordings!r}; it said:\n"
                             f"{self.log.transcript(self.since)}")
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
        try:
            try:
                start = self.log.mark()
                if do is not None:
                    do()
                if said is not None:
                    self._said_one_of(said)
                if echo is not None:
                    wait_until(lambda: len(self.log.echoed(start)) >= len(echo))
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
            return
        self._report(name, None)

    def check(self, name, problem):
        """A check over the whole walk: `problem` is None or what went wrong."""
        self._report(name, problem)

    def _report(self, name, problem):
        self.reported += 1
        name = f"{self.reported}. {name}"
        if problem:
            self.failed.append(name)
            print(f"FAIL {name}: {problem}", flush=True)
        else:
            print(f"PASS {name}", flush=True)
