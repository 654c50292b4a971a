#!/usr/bin/env bash
# Installs the Debian packages a task needs, and only those that are missing.
# Usage: scripts/install-deps.sh GROUP...
#   (build, test, run, bench, screenshot, images, package, locales, chroot, fuzz, arch,
#    arm64-program)
set -euo pipefail

packages_for() {
  case "$1" in
    build) echo cmake ninja-build g++ pkg-config libboost-dev qt6-base-dev qt6-base-dev-tools qt6-svg-dev \
      libfontconfig-dev ;;
    test) echo libgtest-dev libbenchmark-dev fonts-liberation2 xvfb xauth xdotool x11-utils \
      dbus-daemon dbus-bin at-spi2-core python3-pyatspi \
      desktop-file-utils appstream dpkg-dev file binutils \
      lintian devscripts diffoscope-minimal git \
      weston qt6-wayland openbox xfwm4 kwin-x11 wmctrl imagemagick \
      libgmp-dev libclang-rt-dev x11-xkb-utils xclip orca procps ;;
    run) echo fonts-liberation2 qt6-wayland ;;
    bench) echo libbenchmark-dev python3 python3-xlib xvfb xauth ;;
    screenshot) echo fonts-liberation2 xvfb xauth xdotool imagemagick qt6-gtk-platformtheme ;;
    images) echo librsvg2-bin ;;
    package) echo dpkg-dev file ;;
    locales) echo locales ;;
    chroot) echo debootstrap ;;
    fuzz) echo cmake ninja-build pkg-config clang libclang-rt-dev libgmp-dev libboost-dev ;;
    arch) echo cmake ninja-build libboost-dev googletest qemu-user-static \
      g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-s390x-linux-gnu ;;
    # Qt for arm64 beside the host's (needs: dpkg --add-architecture arm64),
    # and the font the window tests draw and measure their texts in.
    arm64-program) echo qt6-base-dev-tools qt6-base-dev:arm64 qt6-svg-dev:arm64 \
      libfontconfig-dev:arm64 fonts-liberation2 dpkg-dev file ;;
    *) echo "unknown package group: $1" >&2; return 1 ;;
  esac
}

wanted=()
for group in "$@"; do
  # shellcheck disable=SC2207
  wanted+=($(packages_for "$group"))
done

# Whether a package is installed for the build machine's architecture (or
# for all of them); one named with an architecture (qt6-base-dev:arm64) for
# that one. A bare name asks about every architecture dpkg knows, one line
# each, once another one has been added (scripts/test-arch.sh adds arm64).
host_arch="$(dpkg --print-architecture)"
installed() {
  local name="${1%%:*}" arch="$host_arch" instances
  [[ "$1" == *:* ]] && arch="${1#*:}"
  # Read whole before it is searched: grep -q stops at the first match, and
  # a dpkg-query still writing would then fail the pipe.
  instances="$(dpkg-query -W -f='${Status} ${Architecture}\n' "$name" 2>/dev/null)" || true
  grep -qxE "install ok installed ($arch|all)" <<< "$instances"
}

missing=()
for pkg in "${wanted[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages (${missing[*]}) and no sudo: run this as root." >&2
    exit 1
  fi
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_install() {
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
}
# A fresh machine may have no package lists yet: update once and retry.
if ! apt_install; then
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update
  apt_install
fi
