#!/usr/bin/python3
"""Start-up time and peak memory of bmicalc against two bare Qt programs.

Times each program from outside, as a user sees it: from spawning the process
until its window's first frame shows on the X server. The X server reports
the window being mapped; from then on a patch of the window's pixels is read
back until it is no longer the black of the root window beneath (Qt leaves a
new window's background unpainted, so the first pixels that show are its
first frame). The process is then ended and its peak memory and CPU time
read; the CPU time tells what start-up costs even on a busy machine, where
the wall-clock time also holds the waits for other processes.

The yardsticks are a Qt window of the program's size, empty, and the same
window showing one line of text in a QLabel. Runs are 0.3 s apart, so that
the X server has finished with the previous client, and each round runs the
three programs in a different order. Ratios are taken within each round and
given as median and quartiles. The one-label window is also measured against
the empty one: what it adds (reading the desktop's fonts, laying out and
drawing text) is what any window with text pays.

A second build of the program (BASELINE, for example one of an earlier
commit) can be timed in the same rounds, so that a change is measured
against the same yardsticks under the same load.

Peak memory is first taken at the first frame. A few more rounds then let
each program run on for a second after it, so that the peak also holds what
a program does once its window shows (bmicalc sets its window icon then).

Usage: startup.py BUILD_DIR [ROUNDS [BASELINE]]   (on an X display without compositor: tests/session/desktop_session.py)
"""
import os
import signal
import statistics
import subprocess
import sys
import time

from Xlib import X, display, error

build = sys.argv[1]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 40
baseline = sys.argv[3] if len(sys.argv) > 3 else None
PAUSE = 0.3  # seconds between runs
PATCH = 16  # side of the square of pixels read back, in the window's middle
LINGER = 1.0  # seconds each program runs on after its first frame, in the last rounds
LINGER_ROUNDS = 5

conn = display.Display()
root = conn.screen().root
root.change_attributes(event_mask=X.SubstructureNotifyMask)
conn.sync()


def first_frame(argv, linger=0.0):
    """Runs argv until its window shows, and linger seconds longer; returns
    (ms, CPU ms, peak MiB, size)."""
    while conn.pending_events():
        conn.next_event()
    spawned = time.monotonic_ns()
    process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = None
    shown = None
    while shown is None:
        if time.monotonic_ns() - spawned > 10e9 or process.poll() is not None:
            process.kill()
            sys.exit(f"{argv[0]} showed no window")
        while conn.pending_events():
            event = conn.next_event()
            if event.type == X.MapNotify and window is None:
                window = event.window
        if window is None:
            time.sleep(0.0002)
            continue
        try:
            size = window.get_geometry()
            patch = window.get_image((size.width - PATCH) // 2, (size.height - PATCH) // 2,
                                     PATCH, PATCH, X.ZPixmap, 0x00FFFFFF)
        except error.XError:  # gone while we looked
            continue
        if any(patch.data):
            shown = time.monotonic_ns()
    time.sleep(linger)
    process.send_signal(signal.SIGTERM)
    _, _, usage = os.wait4(process.pid, 0)
    cpu_ms = (usage.ru_utime + usage.ru_stime) * 1e3
    return (shown - spawned) / 1e6, cpu_ms, usage.ru_maxrss / 1024, (size.width, size.height)


def quartiles(values):
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, q2, q3


program = os.path.join(build, "app", "bmicalc")
yardstick = os.path.join(build, "bench", "qt_yardstick")
# The program's own window decides the yardsticks' size (and warms caches).
_, _, _, (width, height) = first_frame([program])
time.sleep(PAUSE)
programs = {
    "bmicalc": [program],
    "empty Qt": [yardstick, "empty", str(width), str(height)],
    "label Qt": [yardstick, "label", str(width), str(height)],
}
if baseline:
    programs["baseline"] = [baseline]
for argv in programs.values():  # one warm-up each
    first_frame(argv)
    time.sleep(PAUSE)

names = list(programs)
results = {name: {"ms": [], "cpu": [], "mib": []} for name in names}
for round_number in range(rounds):
    # Every order of the three comes up in turn, so none is always first.
    shift = round_number % len(names)
    order = names[shift:] + names[:shift]
    if round_number // len(names) % 2:
        order.reverse()
    for name in order:
        ms, cpu, mib, _ = first_frame(programs[name])
        results[name]["ms"].append(ms)
        results[name]["cpu"].append(cpu)
        results[name]["mib"].append(mib)
        time.sleep(PAUSE)

print(f"{rounds} rounds, {PAUSE} s between runs, order rotating, window {width}x{height}, "
      f"display {os.environ.get('DISPLAY')}")
print(f"{'program':<10} {'first frame ms: median':>23} {'q1':>6} {'q3':>6} {'min':>6} "
      f"{'CPU ms':>7} {'peak RSS MiB':>13}")
for name in names:
    q1, q2, q3 = quartiles(results[name]["ms"])
    print(f"{name:<10} {q2:>23.1f} {q1:>6.1f} {q3:>6.1f} {min(results[name]['ms']):>6.1f} "
          f"{statistics.median(results[name]['cpu']):>7.1f} "
          f"{statistics.median(results[name]['mib']):>13.1f}")

# Start-up time and peak memory targets. Text alone costs a window more
# than 1.2 times the empty one's start-up, so the targets are set against
# the window that shows text; the empty one is there for comparison.
targets = {"empty Qt": (None, None), "label Qt": (1.05, 1.04)}
for subject in [name for name in ("bmicalc", "baseline") if name in programs]:
    print(f"\n{subject} against each yardstick, per round: median (quartiles)")
    for name in ("empty Qt", "label Qt"):
        times = [a / b for a, b in zip(results[subject]["ms"], results[name]["ms"])]
        cpu = [a / b for a, b in zip(results[subject]["cpu"], results[name]["cpu"])]
        memory = [a / b for a, b in zip(results[subject]["mib"], results[name]["mib"])]
        time_target, memory_target = targets[name]
        t1, t2, t3 = quartiles(times)
        c1, c2, c3 = quartiles(cpu)
        m1, m2, m3 = quartiles(memory)
        print(f"  {name}: start-up time {t2:.3f} ({t1:.3f}-{t3:.3f})"
              + (f" target <= {time_target:.2f}" if time_target else "")
              + f", CPU time {c2:.3f} ({c1:.3f}-{c3:.3f})"
              + f", peak memory {m2:.3f} ({m1:.3f}-{m3:.3f})"
              + (f" target <= {memory_target:.2f}" if memory_target else ""))

times = [a / b for a, b in zip(results["label Qt"]["ms"], results["empty Qt"]["ms"])]
t1, t2, t3 = quartiles(times)
print(f"\nlabel Qt against empty Qt, per round: start-up time {t2:.3f} ({t1:.3f}-{t3:.3f})")

if baseline:
    # The change itself: the two builds of the program, round by round.
    print("\nbmicalc against baseline, per round: median (quartiles)")
    parts = []
    for key, what in (("ms", "start-up time"), ("cpu", "CPU time"), ("mib", "peak memory")):
        ratios = [a / b for a, b in zip(results["bmicalc"][key], results["baseline"][key])]
        r1, r2, r3 = quartiles(ratios)
        parts.append(f"{what} {r2:.3f} ({r1:.3f}-{r3:.3f})")
    print("  " + ", ".join(parts))

lingered = {name: [] for name in names}
for round_number in range(LINGER_ROUNDS):
    for name in names[round_number % len(names):] + names[:round_number % len(names)]:
        lingered[name].append(first_frame(programs[name], LINGER)[2])
        time.sleep(PAUSE)
print(f"\npeak memory until {LINGER:g} s after the first frame, {LINGER_ROUNDS} rounds:")
for subject in [name for name in ("bmicalc", "baseline") if name in programs]:
    memory = [a / b for a, b in zip(lingered[subject], lingered["label Qt"])]
    print(f"  {subject} against label Qt: {statistics.median(memory):.3f} "
          f"({min(memory):.3f}-{max(memory):.3f}), "
          f"{statistics.median(lingered[subject]):.1f} MiB against "
          f"{statistics.median(lingered['label Qt']):.1f} MiB")
