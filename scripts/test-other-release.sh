#!/usr/bin/env bash
# Everything CI checks, on a Debian release other than this machine's: the
# package built by sbuild in a fresh chroot of that release, with its
# build-time tests and Debian's checks (scripts/test-package.sh), and, in
# the same chroot right after the build, the tests of the package's own
# build tree that neither its build nor autopkgtest runs
# (scripts/in-build-chroot/build-tree-tests.sh).
# Usage: scripts/test-other-release.sh [RELEASE]
#   bookworm, trixie or testing; by default the supported release this
#   machine does not run (Debian 13 from Debian 12, and the reverse)
set -euo pipefail
cd "$(dirname "$0")/.."
here="$(scripts/debian-release.sh)"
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

scripts/test-package.sh "$release" -- \
  --finished-build-commands="%SBUILD_PKGBUILD_DIR/scripts/in-build-chroot/build-tree-tests.sh %SBUILD_PKGBUILD_DIR"
