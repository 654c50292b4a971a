#!/usr/bin/env bash
# Everything CI checks, on a Debian release other than this machine's: the
# Debian package built in a clean chroot of that release, with its
# build-time tests and Debian's checks (scripts/test-package.sh); then, in
# the same chroot with the tests' tools added, the tests of the package's
# own build tree that neither its build nor autopkgtest runs (the window's
# tests on an accessibility bus, Qt's command-line options, the set-up
# script). It needs root (or sudo).
# Usage: scripts/test-other-release.sh [RELEASE]
#   bookworm, trixie or testing; by default the supported release this
#   machine does not run (Debian 13 from Debian 12, and the reverse)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/chroot.sh

chroot_as_root "$0" "$@"
here="$(chroot_release_here)"
case "$here" in
  bookworm) other=trixie ;;
  trixie) other=bookworm ;;
  *) echo "This machine runs '$here'; the releases supported are bookworm and trixie." >&2; exit 1 ;;
esac
release="${1:-$other}"
case "$release" in
  bookworm | trixie | testing) ;;
  *) echo "usage: $0 [bookworm|trixie|testing]" >&2; exit 2 ;;
esac

scripts/test-package.sh "$release"

echo "== $release: the build tree's other tests ($(date -u +%T))"
chroot_run "build/chroot/$release-build" bash -euc '
  cd /root/bmicalc
  scripts/install-deps.sh run a11y-bus
  ctest --test-dir build/package-build/bmicalc-*/obj-* --output-on-failure --no-tests=error \
    --label-regex "^build-tree\$"
' 2>&1 | tee "build/qa/$release/other-tests.log"
