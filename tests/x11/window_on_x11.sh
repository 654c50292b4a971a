#!/usr/bin/env bash
# What a window manager sees of the real program on an X server: the exact
# title (Qt must not append an application name), a fixed size, the designed
# position and the icon in every size the icon theme has.
# Usage: BMI_WINDOW_TITLE=... BMI_ICON_SIZES="16 22 ..." window_on_x11.sh BMICALC
# (in a desktop session; CTest sets both from the build's settings).
set -euo pipefail
program="$1"
read -ra icon_sizes <<<"${BMI_ICON_SIZES:?the icon sizes the theme gets, set by CTest}"
title="${BMI_WINDOW_TITLE:?the window title the build chose, set by CTest}"

"$program" 2>/dev/null &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n 1)

fail() { echo "FAIL: $*" >&2; exit 1; }

# Exactly the title: Qt must not append the application's display name.
name=$(xprop -id "$window" _NET_WM_NAME)
[ "$name" = "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ] || fail "title is $name"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'program specified minimum size: 429 by 355' <<<"$hints" || fail "minimum size: $hints"
grep -q 'program specified maximum size: 429 by 355' <<<"$hints" || fail "maximum size: $hints"
grep -q 'user specified location: 294, 196' <<<"$hints" || fail "position: $hints"

# The icon is set once the first frame is out: wait for it.
expected=$(printf 'Icon (%s x %s) ' $(for size in "${icon_sizes[@]}"; do echo "$size $size"; done))
for _ in $(seq 100); do
  icons=$(xprop -len 100000000 -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  [ -z "$icons" ] || break
  sleep 0.05
done
[ "$icons" = "$expected" ] || fail "the window icon has ${icons:-no images}, not $expected"
echo "window $window: title, size, position and icon as designed"
