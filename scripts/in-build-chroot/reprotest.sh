#!/usr/bin/env bash
# Run by sbuild in its build chroot, as root, once the package is built
# (scripts/test-package.sh hands it to sbuild's --finished-build-commands):
# reprotest builds the same source a second time there, on the build
# dependencies sbuild installed, with the time, the time zone, the locale
# (Estonian, whose decimal separator is a comma), the umask, the build path,
# the environment and the home folder varied, and the .debs must come out
# byte for byte as sbuild's, its control build. dpkg-buildpackage sets its
# own umask, so that variation reaches only what runs before it. The
# second build leaves the tests out.
# Usage: reprotest.sh PACKAGE-SOURCE-DIR   (sbuild's %SBUILD_PKGBUILD_DIR)
set -euo pipefail
tree="$1"
built="$(dirname "$tree")"  # sbuild's build folder: the .dsc and the .debs
"$tree/scripts/install-deps.sh" reprotest
sed -i 's/^# *et_EE.UTF-8/et_EE.UTF-8/' /etc/locale.gen
locale-gen >/dev/null

work="$(mktemp -d)"
mkdir -p "$work/control/source-root"
cp "$built"/*.deb "$work/control/"
# A copy of the sources as the source package has them, not the built tree.
dpkg-source --extract "$built"/*.dsc "$work/second" >/dev/null
if ! reprotest --verbosity=1 --store-dir="$work/store" --control-build="$work/control" \
  --variations=-all,+time,+timezone,+locales,+umask,+build_path,+environment,+home \
  -c "DEB_BUILD_OPTIONS='nocheck parallel=$(nproc)' dpkg-buildpackage -b --no-sign" \
  "$work/second" "../*.deb" >"$work/reprotest.log" 2>&1; then
  tail -n 60 "$work/reprotest.log"
  echo "FAIL: reprotest: the second build's .debs differ from sbuild's, or it failed (above)"
  exit 1
fi
echo "reprotest: the second build, its environment varied, made the same bytes"
