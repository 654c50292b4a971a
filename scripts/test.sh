#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: scripts/test.sh [PRESET [CTEST_OPTION...]]
#   PRESET: default (the default) or sanitize; CTEST_OPTION: passed on to
#   ctest, for example -LE '^package$' to leave out the package tests.
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-default}"
shift $(($# > 0 ? 1 : 0))
scripts/install-deps.sh build test
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset" "$@"
