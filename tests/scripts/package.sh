#!/usr/bin/env bash
# scripts/package.sh in a copy of the sources, with stand-ins for the
# scripts and tools it calls: sbuild, dpkg-source, unshare, the set-up
# script, the chroot tarball's and the archive's. Each step that fails
# (sbuild and mmdebstrap cannot be installed, no user namespace, no
# archive in reach, no chroot tarball, the build) stops it with one line
# that says what failed, and leaves no package where packages land, not
# even an older one; a build that succeeds puts everything it made there;
# dpkg-buildpackage's options for a cross build reach sbuild as its own.
# Usage: package.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../scratch.sh"

tree="$scratch/tree"
mkdir -p "$tree/scripts" "$tree/debian" "$scratch/bin"
cp "$source_dir/scripts/package.sh" "$source_dir/scripts/debian-release.sh" "$tree/scripts/"
cp "$source_dir/debian/changelog" "$tree/debian/"
version="$(cd "$tree" && dpkg-parsechangelog -S Version)"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
# Each stand-in fails when its variable is set.
printf '#!/bin/sh\n[ -z "${INSTALL_FAILS:-}" ]\n' >"$tree/scripts/install-deps.sh"
printf '#!/bin/sh\n[ -n "${NO_ARCHIVE:-}" ] && [ $# -gt 0 ] && exit 1\necho http://archive.example/debian/\n' >"$tree/scripts/debian-mirror.sh"
printf '#!/bin/sh\n[ -z "${NO_TARBALL:-}" ] && echo "$HOME/.cache/sbuild/$1-amd64.tar.gz"\n' >"$tree/scripts/sbuild-tarball.sh"
printf '#!/bin/sh\n[ -z "${NO_USER_NAMESPACE:-}" ]\n' >"$scratch/bin/unshare"
# dpkg-source makes the source package of the folder it is given, beside it.
cat >"$scratch/bin/dpkg-source" <<STUB
#!/bin/sh
echo "source package of \$PWD/\$2" >"\$(dirname "\$2")/bmicalc_$version.dsc"
STUB
# sbuild writes down its arguments and the .dsc's origin, then fails when
# BUILD_FAILS is set, else makes the files a source and binary build makes
# in the folder it runs in.
cat >"$scratch/bin/sbuild" <<STUB
#!/bin/sh
echo "sbuild \$*"
cat "\$(for last; do :; done; echo "\$last")"
[ -z "\${BUILD_FAILS:-}" ] || { echo "error: the build broke"; exit 2; }
for made in bmicalc_$version.dsc bmicalc_$version.tar.xz bmicalc_${version}_$arch.deb \
            bmicalc-dbgsym_${version}_$arch.deb bmicalc_${version}_$arch.buildinfo \
            bmicalc_${version}_$arch.changes; do
  touch "\$made"
done
STUB
chmod +x "$tree/scripts"/*.sh "$scratch/bin"/*
run() { (cd "$tree" && PATH="$scratch/bin:$PATH" "$@" 2>&1); }
stale() { mkdir -p "$tree/build/package" && touch "$tree/build/package/bmicalc_0.9_$arch.deb"; }

# VARIABLE (the stand-in it makes fail) and the line package.sh must end with.
while IFS='|' read -r variable expected; do
  stale
  said="$(run env "$variable=1" scripts/package.sh bookworm)" && fail "package.sh passed with $variable"
  [ "$(tail -n 1 <<<"$said")" = "$expected" ] || fail "with $variable it said: $said"
  [ ! -e "$tree/build/package" ] || fail "with $variable it left build/package: $(ls "$tree/build/package")"
done <<CASES
INSTALL_FAILS|package.sh: could not install sbuild and mmdebstrap, or give $(id -un) subordinate IDs; run it as root or with sudo, with the Debian archive in reach
NO_USER_NAMESPACE|package.sh: no user namespace with subordinate IDs for $(id -un): scripts/install-deps.sh package adds them (/etc/subuid, /etc/subgid); inside a chroot, enter it with pivot_root, not chroot, or the kernel refuses user namespaces
NO_ARCHIVE|package.sh: the Debian archive http://archive.example/debian/ is out of reach, or has no bookworm: sbuild needs it for the chroot and the build dependencies
NO_TARBALL|package.sh: mmdebstrap could not make the chroot of bookworm to build in (above)
CASES

stale
said="$(run env BUILD_FAILS=1 scripts/package.sh)" && fail "package.sh passed a build that failed"
grep -q "error: the build broke" <<<"$said" || fail "the build's own words are not shown: $said"
tail -n 1 <<<"$said" | grep -q "^package.sh: the package build failed (above; the whole log is build/package-build/bmicalc_${version}_$arch.build); nothing was put into build/package/$" ||
  fail "a failed build said: $(tail -n 1 <<<"$said")"
[ ! -e "$tree/build/package" ] || fail "a failed build left build/package: $(ls "$tree/build/package")"

stale
run env scripts/package.sh trixie >/dev/null || fail "package.sh failed with a build that worked"
made="$(ls "$tree/build/package" | xargs)"
expected="bmicalc-dbgsym_${version}_$arch.deb bmicalc_$version.dsc bmicalc_$version.tar.xz bmicalc_${version}_$arch.build bmicalc_${version}_$arch.buildinfo bmicalc_${version}_$arch.changes bmicalc_${version}_$arch.deb"
[ "$made" = "$expected" ] || fail "build/package holds [$made], not [$expected]"
log="$tree/build/package/bmicalc_${version}_$arch.build"
grep -q "^source package of $tree/build/package-build/bmicalc-$version$" "$log" ||
  fail "sbuild built another source package than one of a copy of the sources: $(cat "$log")"
grep -q -- " --chroot-mode=unshare --chroot=$HOME/.cache/sbuild/trixie-amd64.tar.gz " "$log" ||
  fail "sbuild was not given the named release's chroot tarball: $(head -n 1 "$log")"

# On the release being made, whose os-release has no version yet, the
# package is built in testing's chroot.
stale
printf 'VERSION_CODENAME=forky\nID=debian\n' >"$scratch/os-release"
run env BMI_OS_RELEASE="$scratch/os-release" scripts/package.sh >/dev/null ||
  fail "package.sh failed on testing with a build that worked"
grep -q -- " --chroot=$HOME/.cache/sbuild/testing-amd64.tar.gz " "$tree/build/package/bmicalc_${version}_$arch.build" ||
  fail "on testing, sbuild was not given testing's chroot: $(head -n 1 "$tree/build/package/bmicalc_${version}_$arch.build")"

# The arm64 package, as scripts/test-arch.sh asks for it.
stale
run env scripts/package.sh -a arm64 -B -Pcross,nocheck --no-sign >/dev/null ||
  fail "package.sh failed with a cross build that worked"
options="$(head -n 1 "$tree/build/package/bmicalc_${version}_arm64.build")"
for option in --host=arm64 --no-source --no-arch-all --profiles=cross,nocheck --debbuildopt=--no-sign; do
  grep -q -- " $option " <<<"$options " || fail "a cross build did not give sbuild $option: $options"
done
! grep -q -- " --source " <<<"$options " || fail "a build of binaries alone asked sbuild for the source too: $options"
echo "package.sh stops with one line and leaves no package on each failure"
