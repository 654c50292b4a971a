#!/usr/bin/env bash
# scripts/install-deps.sh against a stand-in dpkg database and apt-get: which
# packages it counts as missing, and so hands to apt-get, when dpkg knows a
# second architecture. There a bare package name lists one instance per
# architecture, and a package installed for both must count as installed,
# one installed only for the other architecture as missing. The build
# dependencies go to apt-get build-dep, with the core's build profile for
# the unit tests, and only when apt plans to install something.
# Usage: install_deps.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../scratch.sh"

# Stand-ins on PATH: dpkg and dpkg-query read "$scratch/db" (a line per
# installed instance: NAME ARCH STATUS...), apt-get writes down what it was
# asked to install, sudo runs its command.
bin="$scratch/bin"
mkdir "$bin"
cat > "$bin/dpkg" <<'STUB'
#!/usr/bin/env bash
[ "$1" = --print-architecture ] && { echo amd64; exit 0; }
exit 2
STUB
cat > "$bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
# dpkg-query -W -f=FORMAT NAME[:ARCH], with ${Status} and ${Architecture}.
format="${2#-f=}" query="$3" found=1
while read -r name arch status; do
  [ "$name" = "${query%%:*}" ] || continue
  [[ "$query" == *:* && "$arch" != "${query#*:}" ]] && continue
  line="${format//'${Status}'/$status}"
  printf "${line//'${Architecture}'/$arch}"
  found=0
done < "$DPKG_DB"
[ $found -eq 0 ] || echo "dpkg-query: no packages found matching $query" >&2
exit $found
STUB
cat > "$bin/apt-get" <<'STUB'
#!/usr/bin/env bash
# A simulated build-dep plans to install something unless BUILD_DEPS_MET;
# install and build-dep write down their arguments.
if [[ " $* " == *" -s build-dep "* ]]; then
  [ "${BUILD_DEPS_MET:-0}" = 1 ] || echo "Inst some-build-dependency"
  exit 0
fi
[[ " $* " == *" install "* || " $* " == *" build-dep "* ]] && printf '%s\n' "$@" >> "$APT_LOG"
exit 0
STUB
printf '#!/bin/sh\nexec "$@"\n' > "$bin/sudo"
chmod +x "$bin"/*

# The packages groups ask for, from the script itself: with nothing
# installed it asks apt-get for all of them.
packages_of() {
  : > "$scratch/db"
  DPKG_DB="$scratch/db" APT_LOG="$scratch/all" PATH="$bin:$PATH" \
    "$source_dir/scripts/install-deps.sh" "$@" >/dev/null 2>&1 || true
  # apt-get saw its options too; the packages are the arguments after install.
  [ -f "$scratch/all" ] && sed -n '/^install$/,$p' "$scratch/all" | sed '1d;/^-/d'
  rm -f "$scratch/all"
}

# CASE GROUP EXPECTED-MISSING, with the database built by the lines on stdin
# from the group's packages: each line is a sed substitution over "NAME",
# whose result, when it matched, is one line of the database.
check() {
  local name="$1" group="$2" expected="$3" db_rules
  db_rules="$(cat)"
  : > "$scratch/db"
  while read -r pkg; do
    while read -r rule; do
      [ -n "$rule" ] && sed -n "${rule}p" <<< "$pkg" >> "$scratch/db"
    done <<< "$db_rules"
  done < <(packages_of "$group")
  rm -f "$scratch/apt"
  DPKG_DB="$scratch/db" APT_LOG="$scratch/apt" PATH="$bin:$PATH" \
    "$source_dir/scripts/install-deps.sh" "$group" >/dev/null 2>&1 ||
    fail "$name: install-deps.sh failed"
  local asked=""
  [ -f "$scratch/apt" ] && asked="$(sed -n '/^install$/,$p' "$scratch/apt" | sed '1d;/^-/d' | xargs)"
  [ "$asked" = "$expected" ] || fail "$name: apt-get asked for [$asked], expected [$expected]"
  echo "ok: $name"
}

# What the tests and the program need, from the Depends of debian/tests and
# debian/control: every paragraph and line, the program itself left out.
tests_need="$(packages_of test | xargs)"
for needed in orca kwin-x11 appstream xvfb libbenchmark-dev; do
  grep -qw -- "$needed" <<<"$tests_need" || fail "the test group lacks $needed: $tests_need"
done
! grep -qw bmicalc <<<"$tests_need" || fail "the test group installs the program itself"
[ "$(packages_of run | xargs)" = "fonts-liberation2 libqt6svg6 qt6-qpa-plugins qt6-wayland" ] ||
  fail "the run group is [$(packages_of run | xargs)]"

# A session's packages, as tools.txt gives its tools: the part every session
# has, and no tool of a part whose name holds it (kwin_x11); a part named
# second in a tool's column (python3:gi's a11y,mutter); one tool by its
# name, as the session launcher's --needs names it; these together, as a
# script asks for its session.
for case in \
    "session|dbus-daemon python3 python3-xlib xvfb" \
    "part:a11y|at-spi2-core python3-gi" \
    "part:kwin_x11|kwin-style-breeze" \
    "tool:python3:PIL|python3-pil" \
    "session tool:python3:PIL|dbus-daemon python3 python3-pil python3-xlib xvfb"; do
  groups="${case%%|*}" expected="${case#*|}"
  # shellcheck disable=SC2086
  asked="$(packages_of $groups | sort | xargs)"
  [ "$asked" = "$expected" ] || fail "$groups: [$asked], expected [$expected]"
done
grep -qx python3-gi <(packages_of part:mutter) || fail "part:mutter lacks python3-gi"
# A tool tools.txt does not list installs nothing and says so.
rm -f "$scratch/apt"
said="$(DPKG_DB="$scratch/db" APT_LOG="$scratch/apt" PATH="$bin:$PATH" \
  "$source_dir/scripts/install-deps.sh" session tool:nonesuch 2>&1)" &&
  fail "install-deps.sh took tool:nonesuch"
[ "$said" = "tests/session/tools.txt lists no tool nonesuch" ] || fail "tool:nonesuch said [$said]"
[ ! -f "$scratch/apt" ] || fail "install-deps.sh installed for tool:nonesuch: $(xargs < "$scratch/apt")"
echo "ok: session packages from tools.txt"

# The build dependencies: the arguments apt-get build-dep was given.
build_dep() {
  rm -f "$scratch/apt"
  : > "$scratch/db"
  DPKG_DB="$scratch/db" APT_LOG="$scratch/apt" BUILD_DEPS_MET="$2" PATH="$bin:$PATH" \
    "$source_dir/scripts/install-deps.sh" "$1" >/dev/null 2>&1 || fail "install-deps.sh $1 failed"
  [ -f "$scratch/apt" ] && sed -n '/^build-dep$/,$p' "$scratch/apt" | sed '1d' | xargs
}
[ "$(build_dep build 0)" = "$source_dir" ] || fail "build: apt-get build-dep [$(build_dep build 0)]"
[ "$(build_dep unit 0)" = "-P pkg.bmicalc.core $source_dir" ] ||
  fail "unit: apt-get build-dep [$(build_dep unit 0)]"
[ "$(build_dep program 0)" = "-P nocheck $source_dir" ] ||
  fail "program: apt-get build-dep [$(build_dep program 0)]"
[ -z "$(build_dep build 1)" ] || fail "build dependencies installed although apt planned nothing"
echo "ok: build dependencies from debian/control"

check "host packages only" test "" <<'RULES'
s/^\(.*\)$/\1 amd64 install ok installed/
RULES
check "every package for the host and arm64" test "" <<'RULES'
s/^\(.*\)$/\1 amd64 install ok installed/
s/^\(.*\)$/\1 arm64 install ok installed/
RULES
check "architecture-independent packages" test "" <<'RULES'
s/^\(.*\)$/\1 all install ok installed/
RULES
check "installed for arm64 alone" test "$(packages_of test | xargs)" <<'RULES'
s/^\(.*\)$/\1 arm64 install ok installed/
RULES
check "removed, its configuration kept" test "$(packages_of test | xargs)" <<'RULES'
s/^\(.*\)$/\1 amd64 deinstall ok config-files/
RULES
# A name with its architecture is checked for that one only.
check "arm64 packages installed for the host alone" arm64-program \
  "$(packages_of arm64-program | grep ':arm64$' | xargs)" <<'RULES'
s/^\([^:]*\).*$/\1 amd64 install ok installed/
RULES
check "arm64 packages installed for arm64" arm64-program "" <<'RULES'
s/^\([^:]*\):arm64$/\1 arm64 install ok installed/
/:/!s/^\(.*\)$/\1 amd64 install ok installed/
RULES
