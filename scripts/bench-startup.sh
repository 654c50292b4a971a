#!/usr/bin/env bash
# Start-up time (process start to the window's first paint) and peak memory
# of bmicalc against a bare Qt program with one empty window, both built with
# the same flags, measured alternately on a private Xvfb display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build bench run
cmake --preset bench >/dev/null
cmake --build --preset bench --target bmicalc_startup_probe bare_qt_probe
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
  python3 bench/startup.py build/bench "${1:-60}"
