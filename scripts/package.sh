#!/usr/bin/env bash
# Builds the Debian source package and the binary package for the release
# this machine runs, the Debian way: dpkg-buildpackage, unsigned, with the
# tests that run at build time. It works on a copy of the sources (what git
# tracks, with the working tree's changes, and new files it does not
# ignore) and moves what it made into build/package/, which it empties
# first: bmicalc_VERSION.dsc and .tar.xz, bmicalc_VERSION_ARCH.deb, the
# debug symbols' bmicalc-dbgsym_VERSION_ARCH.deb, the .buildinfo, the
# .changes and the build log, bmicalc_VERSION_ARCH.build. A build that fails
# leaves nothing there. The copy it built, with dpkg-buildpackage's build
# tree (obj-*), stays in build/package-build/ until the next run.
# Usage: scripts/package.sh [DPKG-BUILDPACKAGE-OPTION...]
#   for example DEB_BUILD_OPTIONS=nocheck scripts/package.sh -b
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "package.sh: $*" >&2; exit 1; }

out=build/package
rm -rf "$out"
# Without the build-time tests (nocheck), without what only they need.
if [[ " ${DEB_BUILD_OPTIONS:-} " == *" nocheck "* ]]; then deps=program; else deps=build; fi
scripts/install-deps.sh "$deps" package ||
  fail "could not install the build dependencies of debian/control; run it as root or with sudo, with the Debian archive in reach"

version="$(dpkg-parsechangelog -S Version)"
# The architecture the package is for: the host's, or the one a cross build
# names (-a ARCH or --host-arch=ARCH).
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
for ((i = 1; i <= $#; i++)); do
  case "${!i}" in
    -a) next=$((i + 1)); arch="${!next}" ;;
    -a*) arch="${!i#-a}" ;;
    --host-arch=*) arch="${!i#--host-arch=}" ;;
  esac
done
work="$PWD/build/package-build"
rm -rf "$work"
sources="$work/bmicalc-$version"
mkdir -p "$sources"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -C "$sources" -xf -
else
  tar --exclude=./build --exclude='./obj-*' -cf - . | tar -C "$sources" -xf -
fi

log="$work/bmicalc_${version}_$arch.build"
if ! (cd "$sources" && dpkg-buildpackage --no-sign "$@") >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  fail "the package build failed (above; the whole log is ${log#"$PWD/"}); nothing was put into $out/"
fi
mkdir -p "$out"
mv "$log" "$work"/*.changes "$out"/
find "$work" -maxdepth 1 -type f \( -name '*.dsc' -o -name '*.tar.*' -o -name '*.deb' \
  -o -name '*.ddeb' -o -name '*.buildinfo' \) -exec mv -t "$out" {} +
ls -1 "$out"
