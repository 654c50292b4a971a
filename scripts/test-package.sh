#!/usr/bin/env bash
# Builds the Debian package of the committed sources in a clean chroot of a
# Debian release and puts it through Debian's own checks, as Debian's CI for
# packages does:
#   the build   the README's package command, as the first command in a
#               fresh minbase chroot, which then holds only build-essential
#               and the build dependencies (so Build-Depends must be
#               complete); the tests that run at build time included
#   lintian     -I -E --pedantic on the .changes, source and binary: any tag
#               not overridden in debian/ fails, but those asking for what
#               Debian 12 cannot build (a newer Standards-Version; on
#               testing, compat 14 and fewer fields)
#   blhc        the build log: no hardening flag missing
#   reprotest   a second build, with the time, the time zone, the locale
#               (Estonian, whose decimal separator is a comma), the build
#               path, the environment and the home folder changed, gives
#               the same .deb bytes as the first
#   piuparts    installs and purges the package in a fresh chroot, and
#               adequate finds nothing wrong
#   autopkgtest debian/tests against the installed package, in a fresh
#               chroot that gets the package and the tests' dependencies
#               from the archive and nothing else
# Everything it makes and says is kept in build/qa/RELEASE/, and the build
# chroot, with the build tree, in build/chroot/RELEASE-build/.
# Usage: scripts/test-package.sh [RELEASE]   (this machine's release by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/chroot.sh

chroot_as_root "$0" "$@"
release="${1:-$(chroot_release_here)}"
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "Note: only what is committed is packaged; this tree has uncommitted changes." >&2
fi
scripts/install-deps.sh chroot

chroots="$PWD/build/chroot"
base="$chroots/$release"
build="$chroots/$release-build"
qa="$PWD/build/qa/$release"
rm -rf "$qa"
mkdir -p "$qa"
step() { echo "== $release: $* ($(date -u +%T))"; }

# One fresh chroot of the release, which every step starts from.
chroot_make "$release" "$base"

step "the package command in a clean chroot"
rm -rf --one-file-system "$build"
cp -a "$base" "$build"
git clone --quiet --no-local "$PWD" "$build/root/bmicalc"
chroot_run "$build" bash -c 'cd /root/bmicalc && scripts/package.sh' 2>&1 | tee "$qa/package.log"
cp -a "$build/root/bmicalc/build/package" "$qa/package"
mirror="$(chroot_mirror)"

# Every lintian tag fails but those that ask for what the one source,
# which Debian 12 builds too, cannot do (see the README): a Standards-Version
# newer than Debian 12's newest, 4.6.2; and, on testing, debhelper's compat
# 14 and dropping the Priority and Rules-Requires-Root fields, which
# Debian 12's debhelper and dpkg need.
tolerated="^I: bmicalc source: out-of-date-standards-version 4\\.6\\.2 "
if [ "$release" = testing ]; then
  tolerated+="|^P: bmicalc source: (package-uses-old-debhelper-compat-version 13"
  tolerated+="|redundant-priority-optional-field|redundant-rules-requires-root-no-field)"
fi

# piuparts writes the sources of its chroot from the name it is given, and
# takes "testing" for a release of its own: it is told the codename.
codename="$(. "$base/etc/os-release" && echo "$VERSION_CODENAME")"
# A mirror's copy of testing may be older than the week its Release file is
# valid for; the checks are of the package, not of the mirror, so apt in
# piuparts' and autopkgtest's chroots takes it anyway (the stable releases
# set no limit).

step "lintian, blhc, reprotest and piuparts"
CHROOT_BIND="$base:/srv/base $qa:/srv/qa" chroot_run "$build" bash -euc '
  tolerated="$1"
  cd /root/bmicalc
  scripts/install-deps.sh qa
  cd /srv/qa/package
  lintian --display-info --display-experimental --pedantic --fail-on none ./*.changes \
    >../lintian.log 2>../lintian.err || { cat ../lintian.err >&2; exit 1; }
  cat ../lintian.log
  if grep -E "^[A-Z]: " ../lintian.log | grep -vE "$tolerated" | grep -q .; then
    echo "FAIL: lintian reports the tags above" >&2
    exit 1
  fi
  echo "lintian: nothing to report beyond what Debian 12 cannot follow"
  blhc --debian --all ./*.build 2>&1 | tee ../blhc.log
  echo "blhc: no flag missing"

  # The first build is the control, as reprotest wants it: the .debs and an
  # empty source-root. The second builds without tests; Estonian is the
  # locale it varies to, and must be there.
  sed -i "s/^# *et_EE.UTF-8/et_EE.UTF-8/" /etc/locale.gen
  locale-gen >/dev/null
  mkdir -p /tmp/control/source-root /tmp/second
  cp ./*.deb /tmp/control/
  git clone --quiet /root/bmicalc /tmp/second/bmicalc
  reprotest --verbosity=1 --store-dir=/srv/qa/reprotest --control-build=/tmp/control \
    --variations=-all,+time,+timezone,+locales,+umask,+build_path,+environment,+home \
    -c "DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -b --no-sign" \
    /tmp/second/bmicalc "../*.deb" >../reprotest.log 2>&1 ||
    { tail -n 60 ../reprotest.log >&2; echo "FAIL: reprotest: the two builds differ" >&2; exit 1; }
  echo "reprotest: the same bytes"

  piuparts --distribution='"$codename"' --mirror='"$mirror"' --existing-chroot=/srv/base \
    --no-check-valid-until \
    --tmpdir=/tmp --log-file=/srv/qa/piuparts.log --fail-if-inadequate \
    ./bmicalc_*.deb >/dev/null ||
    { tail -n 40 /srv/qa/piuparts.log >&2; echo "FAIL: piuparts" >&2; exit 1; }
  echo "piuparts: installed, purged, adequate"
' _ "$tolerated"

step "autopkgtest in a fresh chroot"
git clone --quiet --no-local "$PWD" "$qa/source"
CHROOT_BIND="$qa:/srv/qa" chroot_run_copy "$base" "$chroots/$release-autopkgtest" bash -euc '
  export DEBIAN_FRONTEND=noninteractive
  echo "Acquire::Check-Valid-Until \"false\";" >/etc/apt/apt.conf.d/99bmicalc-valid-until
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  apt-get -o DPkg::Lock::Timeout=900 install -qq -y --no-install-recommends autopkgtest >/dev/null
  cd /srv/qa
  autopkgtest --output-dir=/srv/qa/autopkgtest ./package/bmicalc_*_"$(dpkg --print-architecture)".deb \
    ./source/ -- null
'
rm -rf --one-file-system "$chroots/$release-autopkgtest"

echo "== $release: the package and Debian's checks passed; all of it is in $qa"
