#!/usr/bin/env bash
# Runs an AT-SPI test of this folder (atspi_e2e.py unless another is named)
# in a private X server and D-Bus session.
# Usage: run_atspi.sh BMICALC [SCRIPT]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../require_tools.sh"
require_tools xvfb-run xauth Xvfb dbus-run-session /usr/bin/python3 /usr/libexec/at-spi-bus-launcher
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "FAIL: python3 cannot import pyatspi (scripts/install-deps.sh test installs python3-pyatspi)" >&2
  exit 1
fi
exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
  dbus-run-session -- /usr/bin/python3 "$here/${2:-atspi_e2e.py}" "$1"
