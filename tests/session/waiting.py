"""Waiting for something to have happened: the property, the geometry or
the pixels that show it, looked at until they do or a deadline passes.
Never a fixed pause standing in for a sign of readiness."""
import time

from tools import fail

# Long enough for a loaded CI machine; a test that is right waits far less.
WITHIN = 30.0
# For a program's first window: a fresh testbed on a busy two-core machine,
# its caches cold, once took longer than 20 s to show one.
STARTS_WITHIN = 120.0
_POLL = 0.05


def came_true(probe, within=WITHIN, poll=_POLL):
    """The first true value `probe()` returns within `within` seconds, or
    None; for a test that goes on to say what failed in its own words."""
    deadline = time.monotonic() + within
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() >= deadline:
            return None
        time.sleep(poll)


def wait_until(what, probe, within=WITHIN, explain=None):
    """The first true value `probe()` returns; when none comes within
    `within` seconds, the test fails saying it waited for `what`, with
    `explain()`, if given, telling what there is instead."""
    found = came_true(probe, within)
    if not found:
        fail(f"waited {within:.0f} s for {what}" + (f": {explain()}" if explain else ""))
    return found
