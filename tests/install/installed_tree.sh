#!/usr/bin/env bash
# The installed tree stands on its own: every hicolor icon has the size its
# folder names, the desktop entry names the installed icon, and the AppStream
# metadata states the licence the build chose. A staged install (staged)
# is also started from the tree, with the build tree out of reach; the
# installed package (package) also carries a copyright file that states the
# same licence for the program.
# Usage: BMI_ICON_SIZES="16 22 ..." installed_tree.sh PREFIX APP_ID LICENSE staged|package
#   (staged: in a desktop session, as tests/program_tests.cmake declares it)
set -euo pipefail
prefix="$1" app_id="$2" license="$3" kind="$4"
here="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$prefix/bin/bmicalc" ] || fail "no installed program at $prefix/bin/bmicalc"
for size in ${BMI_ICON_SIZES:?the icon sizes the theme gets, set by CTest}; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$icon" ] || fail "missing $icon"
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$width x $height" = "$size x $size" ] || fail "$icon is $width x $height"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
grep -q "^Icon=$app_id\$" "$prefix/share/applications/$app_id.desktop" ||
  fail "the desktop entry does not name the installed icon"

metainfo_license=$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' \
  "$prefix/share/metainfo/$app_id.metainfo.xml")
[ "$metainfo_license" = "$license" ] ||
  fail "the metainfo states the licence '$metainfo_license', the build chose '$license'"

case "$kind" in
  staged)
    # Run it from the install tree, in the test's session.
    /usr/bin/python3 "$here/../x11/window_on_x11.py" "$prefix/bin/bmicalc" ;;
  package)
    copyright="$prefix/share/doc/bmicalc/copyright"
    copyright_license=$(awk '/^Files: \*$/ {all = 1} all && /^License:/ {print $2; exit}' "$copyright")
    [ "$copyright_license" = "$license" ] ||
      fail "$copyright states the licence '$copyright_license' for the program, the build chose '$license'" ;;
  *) fail "usage: installed_tree.sh PREFIX APP_ID LICENSE staged|package" ;;
esac
echo "the installed tree in $prefix stands on its own"
