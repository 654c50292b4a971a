#!/usr/bin/env bash
# Runs a program a test needs; when it is not installed, the test fails
# saying which package installs it, rather than with "not found". Looked up
# as the test runs, so that a tool installed after configuring is found.
# Usage: with_tool.sh PROGRAM PACKAGE [ARG...]
program="$1" package="$2"
shift 2
command -v "$program" >/dev/null ||
  { echo "FAIL: $program not found, scripts/install-deps.sh test installs $package" >&2; exit 1; }
exec "$program" "$@"
