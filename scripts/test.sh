#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: scripts/test.sh [PRESET] [CTEST-OPTION...]
#   PRESET: default (the default), sanitize or unit. CTEST-OPTION: handed to
#   ctest as it stands, for example -L gui, -LE '^package$' or -R orca.
# Asked for the unit tests alone (-L unit, with no preset), it builds and
# tests the numeric core with the preset unit, and installs only what that
# needs: no Qt, no X server, no screen reader.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=""
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
  preset="$1"
  shift
fi

# Whether every label filter among the options selects the unit tests.
only_unit() {
  local filters=0
  while [ $# -gt 0 ]; do
    case "$1" in
      -L | --label-regex)
        [ $# -ge 2 ] || return 1
        [[ "$2" =~ ^\^?unit\$?$ ]] || return 1
        filters=$((filters + 1))
        shift ;;
    esac
    shift
  done
  [ "$filters" -gt 0 ]
}
if [ -z "$preset" ]; then
  preset=default
  only_unit "$@" && preset=unit
fi

if [ "$preset" = unit ]; then
  scripts/install-deps.sh unit
else
  scripts/install-deps.sh build run test
fi
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset" "$@"
