#!/usr/bin/env bash
# Runs the AT-SPI test in a private X server and D-Bus session.
# Usage: run_atspi.sh BMICALC
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
  dbus-run-session -- /usr/bin/python3 "$here/atspi_e2e.py" "$1"
