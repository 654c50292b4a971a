#!/usr/bin/env bash
# Builds the Debian package build/release/bmicalc_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."

# As dpkg-buildpackage does: cpack gives the archive's members the modes
# of its files on disk, so the package would otherwise follow the umask.
umask 022
scripts/install-deps.sh build package
cmake --preset release
cmake --build --preset release --target bmicalc
(cd build/release && cpack -G DEB)
ls build/release/bmicalc_*.deb
