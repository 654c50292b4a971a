#!/usr/bin/env bash
# Builds the Debian source package and the binary package as Debian's
# builders do: sbuild, in a fresh chroot of the release (this machine's, or
# the one named) that it unpacks, unprivileged, from a tarball mmdebstrap
# makes once (scripts/sbuild-tarball.sh), and into which it installs only
# build-essential and the build dependencies. It builds a copy of the
# sources (what git tracks, with the working tree's changes, and new files
# it does not ignore), with the tests that run at build time, and moves what
# it made into build/package/, which it empties first: bmicalc_VERSION.dsc
# and .tar.xz, bmicalc_VERSION_ARCH.deb, the debug symbols'
# bmicalc-dbgsym_VERSION_ARCH.deb, the .buildinfo, the .changes and sbuild's
# log, bmicalc_VERSION_ARCH.build. A step that fails says so in one line and
# leaves nothing there; the copy it built stays in build/package-build/.
# Usage: scripts/package.sh [RELEASE] [DPKG-BUILDPACKAGE-OPTION...] [-- SBUILD-OPTION...]
#   DEB_BUILD_OPTIONS=nocheck scripts/package.sh -b
#   -a ARCH, -P PROFILES and -b, -B or -A go to sbuild as what it builds
#   (a cross build, its profiles, no source package); the other options go
#   to dpkg-buildpackage. Options after -- are sbuild's own.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "package.sh: $*" >&2; exit 1; }

out=build/package
rm -rf "$out"
release="$(scripts/debian-release.sh)"
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
  release="$1"
  shift
fi
[ -n "$release" ] || fail "this machine names no Debian release; name one: scripts/package.sh trixie"

# What dpkg-buildpackage would have been told, said to sbuild, which sets
# up the chroot for it: the architecture and profiles decide which build
# dependencies it installs.
arch="$(dpkg-architecture -qDEB_HOST_ARCH 2>/dev/null || dpkg --print-architecture)"
# A source package too, unless told binaries only (sbuild refuses both).
parts=(--source)
sbuild_options=()
while [ $# -gt 0 ]; do
  option="$1"
  shift
  case "$option" in
    --) sbuild_options+=("$@"); break ;;
    -a | -P) [ $# -gt 0 ] || fail "$option needs a value"; set -- "$option$1" "${@:2}" ;;
    -a* | --host-arch=*) arch="${option#-a}"; arch="${arch#--host-arch=}"; sbuild_options+=("--host=$arch") ;;
    -P* | --build-profiles=*) profiles="${option#-P}"; sbuild_options+=("--profiles=${profiles#--build-profiles=}") ;;
    -b | --build=binary) parts=(--no-source) ;;
    -B | --build=any) parts=(--no-source --no-arch-all --arch-any) ;;
    -A | --build=all) parts=(--no-source --arch-all --no-arch-any) ;;
    *) sbuild_options+=("--debbuildopt=$option") ;;
  esac
done

scripts/install-deps.sh package >&2 ||
  fail "could not install sbuild and mmdebstrap, or give $(id -un) subordinate IDs; run it as root or with sudo, with the Debian archive in reach"
# sbuild and mmdebstrap map the chroot's users to subordinate IDs of whoever
# runs them, in a user namespace of their own.
unshare --user --map-auto --map-root-user true 2>/dev/null ||
  fail "no user namespace with subordinate IDs for $(id -un): scripts/install-deps.sh package adds them (/etc/subuid, /etc/subgid); inside a chroot, enter it with pivot_root, not chroot, or the kernel refuses user namespaces"
mirror="$(scripts/debian-mirror.sh)"
scripts/debian-mirror.sh "$release" >/dev/null 2>&1 ||
  fail "the Debian archive $mirror is out of reach, or has no $release: sbuild needs it for the chroot and the build dependencies"
tarball="$(scripts/sbuild-tarball.sh "$release")" || fail "mmdebstrap could not make the chroot of $release to build in (above)"

version="$(dpkg-parsechangelog -S Version)"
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
(cd "$work" && dpkg-source --build "bmicalc-$version" >dpkg-source.log 2>&1) ||
  { cat "$work/dpkg-source.log" >&2; fail "dpkg-source could not make the source package (above)"; }

# As many jobs as there are processors, unless the caller chose.
if [[ " ${DEB_BUILD_OPTIONS:-} " != *" parallel="* ]]; then
  DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)"
  export DEB_BUILD_OPTIONS
fi
# The chroot is the release's; the .changes names the distribution the
# changelog does, as dpkg-buildpackage would (lintian warns of a mismatch).
distribution="$(dpkg-parsechangelog -S Distribution)"
log="$work/bmicalc_${version}_$arch.build"
mkdir -p "$work/made"
if ! (cd "$work/made" && sbuild --chroot-mode=unshare --chroot="$tarball" --dist="$distribution" \
  --no-clean-source --nolog "${parts[@]}" "${sbuild_options[@]}" "../bmicalc_$version.dsc") >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  fail "the package build failed (above; the whole log is ${log#"$PWD/"}); nothing was put into $out/"
fi
mkdir -p "$out"
mv "$log" "$out"/
find "$work/made" -maxdepth 1 -type f \( -name '*.dsc' -o -name '*.tar.*' -o -name '*.deb' \
  -o -name '*.ddeb' -o -name '*.buildinfo' -o -name '*.changes' \) -exec mv -t "$out" {} +
ls -1 "$out"
