#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: scripts/test.sh [PRESET]   (default: default; sanitize is the other)
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-default}"
scripts/install-deps.sh build test
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
