"""The one way the session and its tests wait: for something to have
happened (a part's word that it is ready, a property, the pixels that show
it), looked at until it has or a deadline passes, with the processes it
depends on looked at meanwhile, so that one that has ended fails the wait
at once with what it wrote. Never a fixed pause standing in for a sign of
readiness. Every time limit of the session and its tests is here, and the
one way a test fails."""
import select
import sys
import time

# Long enough for a loaded CI machine; a test that is right waits far less.
WITHIN = 30.0
# For a program's first window: a fresh testbed on a busy two-core machine,
# its caches cold, once took longer than 20 s to show one.
STARTS_WITHIN = 120.0
# For a part of the session to be ready: a loaded CI machine starts KWin or
# Orca slowly.
READY_WITHIN = 120.0
# For a process asked to end (SIGTERM) before it is killed.
STOPS_WITHIN = 10.0
# For Orca to end once asked: it handles the signal only when it wakes.
ORCA_STOPS_WITHIN = 30.0
# For each thing Orca is waited for during a walk; it is slow on a busy
# machine.
SPEECH_WITHIN = 20.0
# For one answer on a socket of a part that is up (a Wayland display's
# registry, a D-Bus call).
ANSWERS_WITHIN = 10.0
_POLL = 0.05


def fail(message):
    """Ends the test or the session as failed, saying why."""
    print("FAIL:", message, file=sys.stderr, flush=True)
    sys.exit(1)


# The status that tells CTest a test was skipped (the SKIP_RETURN_CODE of
# its declaration): what it needs cannot run on this system at all.
CANNOT_RUN_HERE = 77


def skip(reason):
    """Ends the test or the session as skipped, with one line saying why."""
    print("SKIP:", reason, flush=True)
    sys.exit(CANNOT_RUN_HERE)


def came_true(probe, within=WITHIN, alive=(), poll=_POLL, wake_on=()):
    """The first true value `probe()` returns within `within` seconds, or
    None; for a test that goes on to say what failed in its own words.
    Each of `alive` (a session part, the program) that has ended fails the
    wait at once, with what it wrote. `probe()` is asked again every `poll`
    seconds, and at once when one of the files `wake_on` (a pipe, a socket,
    an X connection) has something to read: what follows a part's sign
    then happens right after it."""
    deadline = time.monotonic() + within
    while True:
        found = probe()
        if found:
            return found
        for process in alive:
            process.check_alive()
        if time.monotonic() >= deadline:
            return None
        if wake_on:
            select.select(wake_on, [], [], poll)
        else:
            time.sleep(poll)


def wait_until(what, probe, within=WITHIN, alive=(), explain=None, wake_on=()):
    """The first true value `probe()` returns; when none comes within
    `within` seconds, the test fails saying it waited for `what`, with
    `explain()`, if given, telling what there is instead."""
    found = came_true(probe, within, alive, wake_on=wake_on)
    if not found:
        fail(f"waited {within:.0f} s for {what}" + (f": {explain()}" if explain else ""))
    return found


if __name__ == "__main__":
    # waiting.py [--within LIMIT] WHAT -- COMMAND [ARG...]: the same wait
    # for a shell script, until COMMAND succeeds; LIMIT is the name of one
    # of the limits above (READY_WITHIN), WITHIN by default.
    import argparse
    import subprocess
    parser = argparse.ArgumentParser()
    parser.add_argument("--within", default="WITHIN",
                        choices=[name for name in globals() if name.endswith("_WITHIN")
                                 or name == "WITHIN"])
    parser.add_argument("what")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    wait_until(args.what, lambda: subprocess.run(args.command).returncode == 0,
               within=globals()[args.within])
