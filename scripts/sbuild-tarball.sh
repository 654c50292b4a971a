#!/usr/bin/env bash
# Prints the path of the chroot tarball of a Debian release, making it first
# when there is none. sbuild builds the package in a fresh copy of it, and
# piuparts and autopkgtest-virt-unshare test the package in one: made once
# by mmdebstrap, with the buildd variant (essential, apt, build-essential),
# from the archive this machine's apt takes its release from. It is kept
# where sbuild and autopkgtest look for tarballs themselves,
# ~/.cache/sbuild/RELEASE-ARCH.tar.gz; delete it to have it made anew.
# gzip, since Debian 12's piuparts unpacks no other compression.
# Usage: scripts/sbuild-tarball.sh RELEASE   (bookworm, trixie, testing...)
set -euo pipefail
release="$1"
arch="$(dpkg --print-architecture)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/sbuild"
tarball="$cache/$release-$arch.tar.gz"
if [ ! -s "$tarball" ]; then
  mirror="$("$(dirname "$0")/debian-mirror.sh")"
  options=()
  # The release being made (testing, unstable, by any name) has a Release
  # file valid for a week, and a mirror's copy may be older; what is checked
  # is the package, not the mirror, so every apt that works from this
  # tarball (sbuild's, piuparts', autopkgtest's) takes it anyway. The stable
  # releases' files set no such limit, and keep apt's check.
  release_file="$(mktemp)"
  trap 'rm -f "$release_file"' EXIT
  if /usr/lib/apt/apt-helper download-file "${mirror%/}/dists/$release/InRelease" \
       "$release_file" >/dev/null 2>&1 && grep -q '^Valid-Until:' "$release_file"; then
    options+=(--aptopt='Acquire::Check-Valid-Until "false"')
  fi
  mkdir -p "$cache"
  log="$cache/$release-$arch.mmdebstrap.log"
  # mmdebstrap chooses the format from the name.
  partial="$cache/$release-$arch.partial.tar.gz"
  if ! mmdebstrap --variant=buildd "${options[@]}" "$release" "$partial" "$mirror" >"$log" 2>&1; then
    rm -rf "$partial"
    tail -n 20 "$log" >&2
    echo "sbuild-tarball.sh: mmdebstrap could not make the $release chroot from $mirror (above; the whole log is $log)" >&2
    exit 1
  fi
  mv "$partial" "$tarball"
fi
echo "$tarball"
