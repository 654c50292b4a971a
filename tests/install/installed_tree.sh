#!/usr/bin/env bash
# The installed tree stands on its own: the program carries no path into
# the build or source tree, every hicolor icon has the size its folder names,
# and the installed program starts and shows its window.
# Usage: BMI_ICON_SIZES="16 22 ..." installed_tree.sh PREFIX APP_ID SOURCE_DIR BUILD_DIR [paths-allowed]
# (a sanitizer build keeps source paths for its reports: pass paths-allowed)
set -euo pipefail
prefix="$1" app_id="$2" source_dir="$3" build_dir="$4" paths="${5:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../require_tools.sh"
require_tools readelf od awk xvfb-run xauth Xvfb
program="$prefix/bin/bmicalc"
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$program" ] || fail "no installed program at $program"
if readelf -d "$program" | grep -qE 'RPATH|RUNPATH'; then
  fail "the installed program keeps a library search path: $(readelf -d "$program" | grep -E 'RPATH|RUNPATH')"
fi
if [ "$paths" != paths-allowed ]; then
  for tree in "$source_dir" "$build_dir"; do
    if grep -qF "$tree" "$program"; then fail "the installed program refers to $tree"; fi
  done
fi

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

# Run it from the install tree, with the build tree out of reach.
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
  "$here/../x11/window_on_x11.sh" "$program"
