#!/usr/bin/env python3
"""Start-up time and peak memory of bmicalc against a bare Qt program.

Runs both probes alternately on the current display, each until its window's
first paint, and prints medians and ratios. Usage: startup.py BUILD_DIR [RUNS]
"""
import os
import statistics
import subprocess
import sys
import time

build = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 40
programs = {
    "bmicalc": os.path.join(build, "bench", "bmicalc_startup_probe"),
    "bare Qt": os.path.join(build, "bench", "bare_qt_probe"),
}


def run_once(path):
    env = dict(os.environ, BMI_BENCH_SPAWNED_NS=str(time.monotonic_ns()))
    process = subprocess.Popen([path], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    output = process.stdout.read().decode()
    _, status, usage = os.wait4(process.pid, 0)
    if status != 0 or "first-paint-ns" not in output:
        sys.exit(f"{path} did not paint a window (status {status})")
    nanoseconds = int(output.split()[-1])
    return nanoseconds / 1e6, usage.ru_maxrss / 1024  # ms, MiB


results = {name: {"ms": [], "mib": []} for name in programs}
for name, path in programs.items():  # warm the caches once
    run_once(path)
for _ in range(runs):
    for name, path in programs.items():
        ms, mib = run_once(path)
        results[name]["ms"].append(ms)
        results[name]["mib"].append(mib)

print(f"{runs} runs each, alternating, on display {os.environ.get('DISPLAY')}")
print(f"{'program':<10} {'first paint ms: median':>23} {'min':>6} {'p90':>6} {'peak RSS MiB (median)':>22}")
for name in programs:
    ms = sorted(results[name]["ms"])
    print(f"{name:<10} {statistics.median(ms):>23.1f} {ms[0]:>6.1f} {ms[int(len(ms) * 0.9)]:>6.1f} "
          f"{statistics.median(results[name]['mib']):>22.1f}")
time_ratio = statistics.median(results["bmicalc"]["ms"]) / statistics.median(results["bare Qt"]["ms"])
memory_ratio = statistics.median(results["bmicalc"]["mib"]) / statistics.median(results["bare Qt"]["mib"])
print(f"\nstart-up time ratio: {time_ratio:.3f} (target <= 1.10)")
print(f"peak memory ratio:   {memory_ratio:.3f} (target <= 1.15)")
