#!/usr/bin/env bash
# scripts/package.sh in a copy of the sources, with stand-ins for the set-up
# script and dpkg-buildpackage: a build dependency that cannot be installed
# and a build that fails each stop it with one line that says what failed,
# and leave no package where packages land, not even an older one; a build
# that succeeds puts everything it made there.
# Usage: package.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../scratch.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

tree="$scratch/tree"
mkdir -p "$tree/scripts" "$tree/debian" "$scratch/bin"
cp "$source_dir/scripts/package.sh" "$tree/scripts/"
cp "$source_dir/debian/changelog" "$tree/debian/"
version="$(cd "$tree" && dpkg-parsechangelog -S Version)"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
# The set-up script fails when INSTALL_FAILS is set.
printf '#!/bin/sh\n[ -z "${INSTALL_FAILS:-}" ]\n' >"$tree/scripts/install-deps.sh"
# dpkg-buildpackage fails when BUILD_FAILS is set, else makes the files a
# source and binary build makes, beside the sources.
cat >"$scratch/bin/dpkg-buildpackage" <<STUB
#!/bin/sh
echo "building in \$PWD"
[ -z "\${BUILD_FAILS:-}" ] || { echo "error: the build broke"; exit 2; }
for made in bmicalc_$version.dsc bmicalc_$version.tar.xz bmicalc_${version}_$arch.deb \
            bmicalc-dbgsym_${version}_$arch.deb bmicalc_${version}_$arch.buildinfo \
            bmicalc_${version}_$arch.changes; do
  touch "../\$made"
done
STUB
chmod +x "$tree/scripts/install-deps.sh" "$scratch/bin/dpkg-buildpackage"
run() { (cd "$tree" && PATH="$scratch/bin:$PATH" "$@" scripts/package.sh 2>&1); }
stale() { mkdir -p "$tree/build/package" && touch "$tree/build/package/bmicalc_0.9_$arch.deb"; }

stale
said="$(run env INSTALL_FAILS=1)" && fail "package.sh passed without its build dependencies"
[ "$(tail -n 1 <<<"$said")" = "package.sh: could not install the build dependencies of debian/control; run it as root or with sudo, with the Debian archive in reach" ] ||
  fail "without its build dependencies it said: $said"
[ ! -e "$tree/build/package" ] || fail "without its build dependencies it left build/package: $(ls "$tree/build/package")"

stale
said="$(run env BUILD_FAILS=1)" && fail "package.sh passed a build that failed"
grep -q "error: the build broke" <<<"$said" || fail "the build's own words are not shown: $said"
tail -n 1 <<<"$said" | grep -q "^package.sh: the package build failed (above; the whole log is build/package-build/bmicalc_${version}_$arch.build); nothing was put into build/package/$" ||
  fail "a failed build said: $(tail -n 1 <<<"$said")"
[ ! -e "$tree/build/package" ] || fail "a failed build left build/package: $(ls "$tree/build/package")"

stale
run env >/dev/null || fail "package.sh failed with a build that worked"
made="$(ls "$tree/build/package" | xargs)"
expected="bmicalc-dbgsym_${version}_$arch.deb bmicalc_$version.dsc bmicalc_$version.tar.xz bmicalc_${version}_$arch.build bmicalc_${version}_$arch.buildinfo bmicalc_${version}_$arch.changes bmicalc_${version}_$arch.deb"
[ "$made" = "$expected" ] || fail "build/package holds [$made], not [$expected]"
grep -q "building in $tree/build/package-build/bmicalc-$version" "$tree/build/package/bmicalc_${version}_$arch.build" ||
  fail "the build ran elsewhere than in a copy of the sources"
echo "package.sh stops with one line and leaves no package on each failure"
