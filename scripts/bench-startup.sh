#!/usr/bin/env bash
# Start-up time (process start to the window's first frame on the X server)
# and peak memory of bmicalc against two bare Qt programs with a window of its
# size, one empty and one showing a line of text, all built with the same
# flags, measured from outside in turn on a private Xvfb display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build bench run session
cmake --preset bench >/dev/null
cmake --build --preset bench --target bmicalc qt_yardstick
/usr/bin/python3 tests/session/desktop_session.py -- \
  /usr/bin/python3 bench/startup.py build/bench "${1:-40}"
