#!/usr/bin/env bash
# Runs COMMAND on a private X server, in a D-Bus session with an
# accessibility bus that is up before COMMAND starts, with Qt's
# accessibility on: Qt hands its accessibility events on only while
# assistive technology listens, which Qt's offscreen platform never has.
# Every test that meets the accessibility bus runs under this, the window's
# own Qt tests and the AT-SPI and Orca tests of the program alike.
# Usage: on_accessibility_bus.sh COMMAND [ARG...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../require_tools.sh"
require_tools xvfb-run xauth Xvfb dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher
exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
  dbus-run-session -- bash -euc '
    /usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
    bus=$!
    # Qt, Orca and the tests must meet on this bus: wait until the launcher
    # owns its name, or each would start a second one on demand.
    bus_up() {
      dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
        grep -q "boolean true"
    }
    for _ in $(seq 150); do bus_up && break; sleep 0.1; done
    bus_up || { echo "FAIL: the accessibility bus did not start within 15 s" >&2; exit 1; }
    # The registry, where programs enrol and screen readers find them, is
    # started on the first call to it: make that call now, so that no
    # program enrols while it is still starting and goes unseen.
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress | tr -d " ")
    dbus-send --bus="$address" --print-reply --dest=org.a11y.atspi.Registry \
      /org/a11y/atspi/accessible/root org.freedesktop.DBus.Properties.Get \
      string:org.a11y.atspi.Accessible string:ChildCount >/dev/null ||
      { echo "FAIL: the accessibility registry did not answer" >&2; exit 1; }
    status=0
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" || status=$?
    kill "$bus" 2>/dev/null || true
    exit "$status"
  ' _ "$@"
