#!/usr/bin/env bash
# Cross-builds the numeric core and its GoogleTest suite for other Debian
# architectures with Debian's cross compilers and runs the suite under
# qemu-user-static: arm64, armhf (32-bit) and s390x (big-endian). The BMI
# must come out bit for bit as on x86-64 everywhere.
# Usage: scripts/test-arch.sh [ARCH...]   (default: arm64 armhf s390x)
set -euo pipefail
cd "$(dirname "$0")/.."

toolchain_for() {
  case "$1" in
    arm64) echo aarch64-linux-gnu ;;
    armhf) echo arm-linux-gnueabihf ;;
    s390x) echo s390x-linux-gnu ;;
    *) echo "unknown architecture: $1 (arm64, armhf or s390x)" >&2; return 1 ;;
  esac
}

archs=("$@")
[ ${#archs[@]} -eq 0 ] && archs=(arm64 armhf s390x)
for arch in "${archs[@]}"; do toolchain_for "$arch" >/dev/null; done

scripts/install-deps.sh arch

for arch in "${archs[@]}"; do
  echo "== $arch"
  build="build/arch/$arch"
  # Only the core and its tests; GoogleTest is built for the target from the
  # sources that Debian ships.
  cmake -S . -B "$build" -G Ninja \
    --toolchain "cmake/toolchains/$(toolchain_for "$arch").cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBMI_WARNINGS_AS_ERRORS=ON \
    -DBMI_BUILD_UI=OFF -DBMI_BUILD_BENCHMARKS=OFF \
    -DBMI_GTEST_SOURCE_DIR=/usr/src/googletest >/dev/null
  cmake --build "$build"
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j2
done
