#!/usr/bin/env bash
# Run by sbuild in its build chroot, as root, once the package is built
# (scripts/test-other-release.sh hands it to sbuild's
# --finished-build-commands): the tests of the package's own build tree that
# neither the build nor autopkgtest runs (the label build-tree), on the
# release the chroot is of: the window's tests on an accessibility bus, Qt's
# command-line options, the desktop sessions, the set-up scripts. No Debian tool runs a build tree's tests after the build.
# Usage: build-tree-tests.sh PACKAGE-SOURCE-DIR   (sbuild's %SBUILD_PKGBUILD_DIR)
set -euo pipefail
cd "$1"
# Every tool a test runs (tests/session/tools.txt): the sessions' tests
# beside other jobs' servers also run a window manager, xprop, xclip and
# setxkbmap.
scripts/install-deps.sh run test
ctest --test-dir obj-* --output-on-failure --no-tests=error \
  --label-regex '^build-tree$'
