#!/usr/bin/env bash
# Cross-builds the numeric core and its GoogleTest suite for other Debian
# architectures with Debian's cross compilers and runs the suite under
# qemu-user-static: arm64, armhf (32-bit) and s390x (big-endian). The BMI
# must come out bit for bit as on x86-64 everywhere.
# With --arm64-program, also cross-builds the whole program for arm64 against
# Debian's multiarch Qt (adding the arm64 architecture to dpkg), runs the
# window tests under qemu on the offscreen platform. With --arm64-package,
# also makes its .deb with the package command, in build/package/ (a second
# whole build, as Debian cross-builds a package, so CI leaves it out).
# Usage: scripts/test-arch.sh [--arm64-program [--arm64-package]] [ARCH...]
#   (default: arm64 armhf s390x)
set -euo pipefail
cd "$(dirname "$0")/.."

known_arch() {
  case "$1" in
    arm64 | armhf | s390x) ;;
    *) echo "unknown architecture: $1 (arm64, armhf or s390x)" >&2; return 1 ;;
  esac
}

program=false
package=false
if [ "${1:-}" = --arm64-program ]; then
  program=true
  shift
  if [ "${1:-}" = --arm64-package ]; then
    package=true
    shift
  fi
fi
archs=("$@")
[ ${#archs[@]} -eq 0 ] && archs=(arm64 armhf s390x)
for arch in "${archs[@]}"; do known_arch "$arch"; done

scripts/install-deps.sh arch

for arch in "${archs[@]}"; do
  echo "== $arch"
  # Only the core and its tests, configured, built and run as the preset
  # core-<arch> in CMakePresets.json says (build/arch/core-<arch>).
  cmake --workflow --preset "core-$arch"
done

if $program; then
  echo "== arm64 program"
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    scripts/as-root.sh dpkg --add-architecture arm64
    scripts/as-root.sh apt-get -o DPkg::Lock::Timeout=900 update
  fi
  scripts/install-deps.sh arm64-program
  # Configured, built and tested as the preset arm64-program says
  # (build/arch/arm64-program), with the one setting that depends on the
  # build machine: where its own Qt keeps its CMake files.
  cmake --preset arm64-program \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_BUILD_MULTIARCH)/cmake" >/dev/null
  cmake --build --preset arm64-program
  ctest --preset arm64-program
fi

if $package; then
  echo "== arm64 package"
  # The arm64 package, built the Debian way as a cross build: the package
  # command with dpkg-buildpackage's options for it (the window tests ran
  # above, under qemu).
  scripts/install-deps.sh arm64-package
  DEB_BUILD_OPTIONS=nocheck scripts/package.sh -a arm64 -B -Pcross,nocheck
fi
