#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: scripts/test.sh [PRESET] [CTEST-OPTION...]
#   PRESET: default (the default), sanitize or unit. CTEST-OPTION: handed to
#   ctest as it stands, for example -L gui, -LE '^package$' or -R orca.
# The preset unit builds and tests the numeric core alone, and installs only
# what that needs: no Qt, no X server, no screen reader.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=default
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
  preset="$1"
  shift
fi

if [ "$preset" = unit ]; then
  scripts/install-deps.sh unit
else
  scripts/install-deps.sh build run test
fi
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset" "$@"
