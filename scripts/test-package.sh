#!/usr/bin/env bash
# Builds the Debian package of the committed sources for a Debian release
# with the package command (sbuild, in a fresh chroot of that release) and
# has Debian's own tools check it, as Debian runs them:
#   the build   sbuild installs only build-essential and the build
#               dependencies (so Build-Depends must be complete), and the
#               build runs its tests
#   lintian     -I -E --pedantic on the .changes, source and binary, run by
#               sbuild in the chroot with the release's own lintian: any tag
#               not overridden in debian/ fails, but those that ask for what
#               the one source, which Debian 12 builds too, cannot do (below)
#   reprotest   a second build in the same chroot with the time, the time
#               zone, the locale, the umask, the build path, the environment
#               and the home folder varied gives the same .deb bytes
#               (scripts/in-build-chroot/reprotest.sh)
#   piuparts    run by sbuild: the package installs and purges in a fresh
#               chroot from the same tarball, and adequate finds nothing wrong
#   autopkgtest run by sbuild: debian/tests against the installed package, in
#               autopkgtest-virt-unshare, a fresh chroot from the same tarball
#               that gets the package and the tests' dependencies and nothing
#               else; its processes (an Orca among them) meet none of the
#               machine's
#   blhc        sbuild's build log: no hardening flag missing
# It builds a clone of the repository in build/qa/RELEASE/bmicalc/, whose
# build/package/ gets the package and sbuild's log; the checks' own logs
# are in build/qa/RELEASE/. Of the checks, only piuparts takes root
# (scripts/as-root.sh); the tools they need are installed first.
# Usage: scripts/test-package.sh [RELEASE] [-- SBUILD-OPTION...]
#   RELEASE: this machine's by default; bookworm, trixie or testing
set -euo pipefail
cd "$(dirname "$0")/.."
release="$(scripts/debian-release.sh)"
if [ $# -gt 0 ] && [ "$1" != -- ]; then
  release="$1"
  shift
fi
[ "${1:-}" = -- ] && shift
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "Note: only what is committed is packaged; this tree has uncommitted changes." >&2
fi
scripts/install-deps.sh package qa

qa="$PWD/build/qa/$release"
rm -rf "$qa"
mkdir -p "$qa"
git clone --quiet --no-local "$PWD" "$qa/bmicalc"
tarball="$(scripts/sbuild-tarball.sh "$release")"
# piuparts writes its chroot's sources from the name it is given, and takes
# "testing" for a release of its own: it is told the codename.
codename="$(tar -xzOf "$tarball" ./usr/lib/os-release | sed -n 's/^VERSION_CODENAME=//p')"

# What lintian lets pass: what the one source, which Debian 12 builds too,
# cannot do. A Standards-Version newer than Debian 12's newest, 4.6.2, which
# Debian 13's lintian reports as out of date; and testing's pedantic tags
# for debhelper compat 14 and for the Priority and Rules-Requires-Root
# fields its dpkg assumes, which Debian 12's debhelper and dpkg need.
let_pass=()
case "$release" in
  bookworm) ;;
  testing) let_pass=(out-of-date-standards-version package-uses-old-debhelper-compat-version
    redundant-priority-optional-field redundant-rules-requires-root-no-field) ;;
  *) let_pass=(out-of-date-standards-version) ;;
esac
lintian=(-I -E --pedantic "--fail-on=error,warning,info,pedantic,experimental")
[ ${#let_pass[@]} -eq 0 ] || lintian+=("--suppress-tags=$(IFS=,; echo "${let_pass[*]}")")

# What piuparts lets pass: debconf's scratch folder, which Debian 13's
# debconf leaves behind after preconfiguring packages and Debian 12's
# piuparts, which sbuild runs, does not know.
piuparts_ignore=(/var/cache/debconf/tmp.ci/)

checks=(--run-lintian "${lintian[@]/#/--lintian-opt=}"
  --finished-build-commands="%SBUILD_PKGBUILD_DIR/scripts/in-build-chroot/reprotest.sh %SBUILD_PKGBUILD_DIR"
  --run-piuparts --piuparts-root-arg="$PWD/scripts/as-root.sh"
  --piuparts-opt="--basetgz=$tarball" --piuparts-opt="--distribution=$codename"
  --piuparts-opt="--mirror=$(scripts/debian-mirror.sh)" --piuparts-opt=--fail-if-inadequate
  --piuparts-opt="--log-file=$qa/piuparts.log" "${piuparts_ignore[@]/#/--piuparts-opt=--ignore=}"
  --run-autopkgtest --autopkgtest-root-args=)

echo "== $release: the package, with lintian, reprotest, piuparts and autopkgtest ($(date -u +%T))"
# A check that fails fails the build, but blhc still reads the log of a
# build that got as far as compiling: every check has its say.
passed=true
SBUILD_CONFIG="$PWD/scripts/sbuild-checks.conf" BMI_AUTOPKGTEST_OUTPUT_DIR="$qa/autopkgtest" \
  BMI_AUTOPKGTEST_TARBALL="$tarball" "$qa/bmicalc/scripts/package.sh" "$release" -- \
  "${checks[@]}" "$@" 2>&1 | tee "$qa/package.log" || passed=false
# sbuild's log: with the package, or where a failed build left it.
log=""
for candidate in "$qa"/bmicalc/build/package/*.build "$qa"/bmicalc/build/package-build/*.build; do
  [ -f "$candidate" ] && { log="$candidate"; break; }
done
[ -n "$log" ] || exit 1
# The summary's lines for what sbuild ran: "Lintian: pass", ...
grep -E '^(Lintian|Piuparts|Autopkgtest|Status): ' "$log" || true
# A failed autopkgtest's output stays in the testbed's output folder, which
# CI does not keep: the CTest tests that failed in it, each with what it
# printed, where CI's log shows them.
if [ -f "$qa/autopkgtest/summary" ]; then
  for failed in $(awk '$2 == "FAIL" { print $1 }' "$qa/autopkgtest/summary"); do
    echo "== $release: autopkgtest $failed: the CTest tests that failed, with their output"
    scripts/ctest-failures.awk "$qa/autopkgtest/$failed-stdout" 2>/dev/null ||
      echo "(no output of $failed was kept)"
  done
fi

echo "== $release: blhc ($(date -u +%T))"
if blhc --debian --all "$log" >"$qa/blhc.log" 2>&1; then
  echo "blhc: no flag missing"
else
  cat "$qa/blhc.log"
  echo "FAIL: blhc: hardening flags missing (above)"
  passed=false
fi
$passed || { echo "== $release: FAILED (above; sbuild's log is ${log#"$PWD/"})" >&2; exit 1; }
echo "== $release: the package and Debian's checks passed; the package and sbuild's log are in ${qa#"$PWD/"}/bmicalc/build/package/"
