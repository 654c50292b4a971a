#!/usr/bin/env bash
# Installs the Debian packages a task needs, and only those that are missing.
# Usage: scripts/install-deps.sh GROUP...
#   build   the build dependencies debian/control names, as apt-get build-dep
#           reads them, with build-essential
#   program of those, what building the program needs, without its tests
#           (the build profile nocheck)
#   unit    of those, what the numeric core and its tests need (the build
#           profile pkg.bmicalc.core leaves the window's out)
#   run     what the program needs beside its libraries: the packages the
#           binary package of debian/control depends on by name
#   test    what the tests need beyond the build: the dependencies of the
#           tests of the installed package (debian/tests/control), the
#           packages of every tool a test of the build tree runs
#           (tests/session/tools.txt), and the benchmarks' library
#   arm64-package  the build dependencies for a cross build of the package
#           for arm64 (needs: dpkg --add-architecture arm64)
#   package what the package command needs: sbuild and mmdebstrap (and
#           ip, with which Debian 13's sbuild cuts its build off the network),
#           and subordinate IDs for the user, which their chroots' users
#           are mapped to
#   session what every desktop session needs (tests/session/tools.txt, the
#           part x11)
#   part:NAME  the tools of one part of a session there: a11y, orca, or a
#           window manager's or compositor's by its name
#   tool:TOOL  the package of one tool tools.txt lists, as the session
#           launcher's --needs names it (tool:python3:PIL)
#   bench, gtk-theme, images, qa, reprotest, locales, fuzz, arch,
#   arm64-program: the lists below
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

# The packages a deb822 file names in its Depends fields (every paragraph,
# continuation lines included): the first of each set of alternatives,
# without versions, and without substitution variables, the tests' "@" and
# the program itself.
depends_in() {
  awk '/^[^ \t#]/ { depends = ($1 == "Depends:"); if (depends) { sub(/^Depends:/, ""); print }; next }
       depends && /^[ \t]/ { print }' "$1" |
    tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/\[.*\]//; s/^[[:space:]]*//; s/[[:space:]]*$//' |
    grep -vxE '|@|@builddeps@|bmicalc|\$\{.*\}' | sort -u
}

tools_table="$top/tests/session/tools.txt"
# The packages tools.txt gives the tools of a part of a session (its third
# column, parts separated by commas), and the package of one tool.
part_packages() {
  awk -v part="$1" '!/^#/ && NF >= 3 {
    n = split($3, parts, ","); for (i = 1; i <= n; i++) if (parts[i] == part) print $2 }' \
    "$tools_table"
}
tool_package() {
  awk -v tool="$1" '!/^#/ && $1 == tool { print $2; found = 1 } END { exit !found }' \
    "$tools_table" || { echo "tests/session/tools.txt lists no tool $1" >&2; return 1; }
}

packages_for() {
  case "$1" in
    build | program | unit) ;;  # from debian/control, by apt-get build-dep
    arm64-package) echo crossbuild-essential-arm64 ;;
    run) depends_in "$top/debian/control" ;;
    test)
      { depends_in "$top/debian/tests/control"
        awk '!/^#/ && NF >= 2 { print $2 }' "$top/tests/session/tools.txt"; } | sort -u
      echo libbenchmark-dev ;;
    session) part_packages x11 ;;
    part:*) part_packages "${1#part:}" ;;
    tool:*) tool_package "${1#tool:}" ;;
    bench) echo libbenchmark-dev ;;
    # Qt's GTK platform theme, through which the program takes GNOME's dark
    # palette (scripts/screenshot.sh adwaita-dark): the program's, not a
    # session's.
    gtk-theme) echo qt6-gtk-platformtheme ;;
    images) echo librsvg2-bin ;;
    package) echo sbuild mmdebstrap uidmap iproute2 dpkg-dev ;;
    # Debian's checks of what sbuild built that run outside its chroot
    # (lintian runs inside, from the release's own archive); piuparts has
    # adequate check the installed package only when it is installed.
    qa) echo blhc piuparts adequate autopkgtest ;;
    # A second build with its environment varied, inside the build chroot;
    # Estonian, a locale it varies to, needs locales.
    reprotest) echo reprotest faketime locales ;;
    locales) echo locales ;;
    fuzz) echo cmake ninja-build pkgconf clang libclang-rt-dev libgmp-dev libboost-dev ;;
    arch) echo cmake ninja-build libboost-dev googletest qemu-user-static \
      g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-s390x-linux-gnu ;;
    # Qt for arm64 beside the host's (needs: dpkg --add-architecture arm64),
    # and the font the window tests draw and measure their texts in.
    arm64-program) echo qt6-base-dev-tools qt6-base-dev:arm64 qt6-svg-dev:arm64 \
      libfontconfig-dev:arm64 fonts-liberation2 dpkg-dev file ;;
    *) echo "unknown package group: $1" >&2; return 1 ;;
  esac
}

# The apt-get build-dep options of a group that installs build dependencies.
build_dep_options() {
  case "$1" in
    build) echo "" ;;
    program) echo "-P nocheck" ;;
    unit) echo "-P pkg.bmicalc.core" ;;
    arm64-package) echo "-a arm64 -P cross,nocheck" ;;
    *) return 1 ;;
  esac
}

wanted=()
build_deps=()
for group in "$@"; do
  if options="$(build_dep_options "$group")"; then
    build_deps+=("$options")
  fi
  listed="$(packages_for "$group")" || exit 1
  # shellcheck disable=SC2206
  wanted+=($listed)
done

# Whether a package is installed for the build machine's architecture (or
# for all of them); one named with an architecture (qt6-base-dev:arm64) for
# that one. A bare name asks about every architecture dpkg knows, one line
# each, once another one has been added (scripts/test-arch.sh adds arm64).
host_arch="$(dpkg --print-architecture)"
installed() {
  local name="${1%%:*}" arch="$host_arch" instances
  [[ "$1" == *:* ]] && arch="${1#*:}"
  # Read whole before it is searched: grep -q stops at the first match, and
  # a dpkg-query still writing would then fail the pipe.
  instances="$(dpkg-query -W -f='${Status} ${Architecture}\n' "$name" 2>/dev/null)" || true
  grep -qxE "install ok installed ($arch|all)" <<< "$instances"
}

# Whether apt would install nothing for the build dependencies: a plan it
# cannot make (no package lists yet) counts as something to install.
build_deps_met() {
  local plan
  # shellcheck disable=SC2086
  plan="$(apt-get -s build-dep $1 "$top" 2>&1)" || return 1
  ! grep -q '^Inst ' <<< "$plan"
}

# Whether the user has subordinate user and group IDs. Debian gives every new
# user a range of each, but not root.
subordinate_ids_needed=false
for group in "$@"; do [ "$group" = package ] && subordinate_ids_needed=true; done
has_subordinate_ids() {
  local file
  for file in /etc/subuid /etc/subgid; do
    grep -qE "^($(id -un)|$(id -u)):[0-9]+:[0-9]+$" "$file" 2>/dev/null || return 1
  done
}
# The first 65536 IDs from 100000 on that no range in either file reaches.
free_subordinate_ids() {
  cat /etc/subuid /etc/subgid 2>/dev/null |
    awk -F: 'BEGIN { start = 100000 } NF == 3 && $2 + $3 > start { start = $2 + $3 }
             END { print start "-" start + 65535 }'
}
if $subordinate_ids_needed && ! has_subordinate_ids; then
  ids="$(free_subordinate_ids)"
  echo "Adding subordinate IDs $ids for $(id -un) to /etc/subuid and /etc/subgid: sbuild, mmdebstrap and autopkgtest-virt-unshare map their chroots' users to them"
  "$top/scripts/as-root.sh" usermod --add-subuids "$ids" --add-subgids "$ids" "$(id -un)"
fi

missing=()
for pkg in "${wanted[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done
unmet=()
for options in "${build_deps[@]}"; do
  build_deps_met "$options" || unmet+=("$options")
done
[ ${#missing[@]} -eq 0 ] && [ ${#unmet[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
  echo "Missing packages (${missing[*]:-the build dependencies of debian/control}) and no sudo: run this as root." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt=("$top/scripts/as-root.sh" apt-get -o DPkg::Lock::Timeout=900 -y --no-install-recommends)
install_all() {
  local options
  if [ ${#missing[@]} -ne 0 ]; then
    echo "Installing: ${missing[*]}"
    "${apt[@]}" install "${missing[@]}" || return 1
  fi
  for options in "${unmet[@]}"; do
    echo "Installing the build dependencies of debian/control${options:+ ($options)}"
    # shellcheck disable=SC2086
    "${apt[@]}" build-dep $options "$top" || return 1
  done
}
# A fresh machine may have no package lists yet: update once and retry.
if ! install_all; then
  "$top/scripts/as-root.sh" apt-get -o DPkg::Lock::Timeout=900 update
  install_all
fi
