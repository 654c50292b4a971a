#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh program run
cmake --preset release
cmake --build --preset release --target bmicalc
exec build/release/app/bmicalc
