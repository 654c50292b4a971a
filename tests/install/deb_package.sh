#!/usr/bin/env bash
# Builds the Debian package and checks what it declares and contains.
# Usage: deb_package.sh BUILD_DIR APP_ID OUTPUT_DIR [hardened|not-hardened]
set -euo pipefail
source "$(dirname "$0")/../require_tools.sh"
require_tools cpack dpkg-deb dpkg-shlibdeps file lintian hardening-check
build_dir="$1" app_id="$2" out="$3" hardening="${4:-hardened}"
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out" && mkdir -p "$out"
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
deb=$(ls "$out"/bmicalc_*_*.deb)
echo "built $deb"

fields=$(dpkg-deb --field "$deb" Package Version Architecture Depends)
echo "$fields"
depends=$(dpkg-deb --field "$deb" Depends)
# The Qt libraries by the names of the packages that ship them on this
# release: Debian 13's 64-bit time transition renamed some (libqt6core6t64).
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
qt_packages=()
for library in libQt6Widgets.so.6 libQt6Gui.so.6 libQt6Core.so.6; do
  owner=$(dpkg-query -S "/usr/lib/$multiarch/$library" 2>/dev/null | cut -d: -f1) || true
  [ -n "$owner" ] || fail "no installed package ships /usr/lib/$multiarch/$library"
  qt_packages+=("$owner")
done
# Whole names only: libqt6core6 is not libqt6core6t64.
depended_on=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ :].*//')
for needed in "${qt_packages[@]}" libc6 libstdc++6 qt6-qpa-plugins qt6-wayland libqt6svg6 \
              fonts-liberation2; do
  grep -qxF "$needed" <<<"$depended_on" || fail "Depends lacks $needed: $depends"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in ./usr/bin/bmicalc "./usr/share/applications/$app_id.desktop" \
            "./usr/share/metainfo/$app_id.metainfo.xml" \
            "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
            "./usr/share/icons/hicolor/48x48/apps/$app_id.png"; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
for path in ./usr/share/doc/bmicalc/copyright ./usr/share/doc/bmicalc/changelog.gz \
            ./usr/share/man/man1/bmicalc.1.gz; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
if grep -vE '^\./usr/(bin|share)(/|$)|^\./$|^\./usr/$' <<<"$contents" | grep -q .; then
  fail "the package installs outside /usr/bin and /usr/share: $(grep -vE '^\./usr/(bin|share)' <<<"$contents")"
fi

# What the package holds, as installed.
tree="$out/tree"
dpkg-deb --extract "$deb" "$tree"

# Built as Debian builds its packages. Control-flow and branch protection
# are not asked for: Debian 12's dpkg-buildflags does not ask for the first,
# and on Debian 13 no amd64 program has either mark (the C library's start
# files carry none, so the linker drops it; /usr/bin/ls has none). Only
# Debian 13's hardening-check knows the second, and asks for it by default.
if [ "$hardening" = hardened ]; then
  not_required=(--nocfprotection)
  # Read whole before it is searched: grep -q stops at the first match, and
  # a hardening-check still writing would then fail the pipe.
  options=$(hardening-check --help 2>&1) || true
  if grep -q -- --nobranchprotection <<<"$options"; then
    not_required+=(--nobranchprotection)
  fi
  hardening-check "${not_required[@]}" "$tree/usr/bin/bmicalc" ||
    fail "usr/bin/bmicalc lacks a hardening feature (above)"
else
  echo "hardening not checked: this build is not a Release build"
fi

# The copyright file states the licence the AppStream data declares.
license=$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' \
  "$tree/usr/share/metainfo/$app_id.metainfo.xml")
copyright_license=$(awk '/^Files: \*$/ {all = 1} all && /^License:/ {print $2; exit}' \
  "$tree/usr/share/doc/bmicalc/copyright")
[ -n "$license" ] && [ "$license" = "$copyright_license" ] ||
  fail "the copyright file's licence for the program ($copyright_license) is not the metainfo's ($license)"

# Debian's own judgement, at every level down to pedantic and experimental:
# nothing to report (CI's own run fails only on errors and warnings).
tags=$(lintian --info --display-experimental --pedantic --fail-on none "$deb" 2>"$out/lintian.err") ||
  fail "lintian did not run: $(cat "$out/lintian.err")"
[ -z "$tags" ] || fail "lintian reports:"$'\n'"$tags"
echo "lintian: no tags"
