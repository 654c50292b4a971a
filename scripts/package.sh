#!/usr/bin/env bash
# Builds the Debian package build/default/bmicalc_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build package
cmake --preset default
cmake --build --preset default --target bmicalc
(cd build/default && cpack -G DEB)
ls build/default/bmicalc_*.deb
