#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build run
cmake --preset default
cmake --build --preset default
if [ -x build/default/app/bmicalc ]; then
  exec build/default/app/bmicalc
fi
echo "Built the numeric core; the window is not part of this version yet."
