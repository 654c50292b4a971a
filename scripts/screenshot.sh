#!/usr/bin/env bash
# Takes a screenshot of the real program with a calculated result, on a
# private Xvfb display, typing and clicking as a person would.
# Usage: scripts/screenshot.sh [SCALE] [OUTPUT] [THEME]
#   (defaults: 1, docs/screenshot.png, light)
# THEME is the desktop palette the program takes: light (Qt's own),
# adwaita-dark (GNOME's dark theme, GTK_THEME=Adwaita:dark through Qt's GTK
# platform theme) or breeze-dark (KDE Plasma's Breeze Dark colour scheme).
set -euo pipefail
cd "$(dirname "$0")/.."

scale="${1:-1}"
output="${2:-docs/screenshot.png}"
theme="${3:-light}"
case "$theme" in
  light | adwaita-dark | breeze-dark) ;;
  *) echo "unknown theme: $theme (light, adwaita-dark or breeze-dark)" >&2; exit 2 ;;
esac
scripts/install-deps.sh build screenshot
cmake --preset release >/dev/null
cmake --build --preset release --target bmicalc
mkdir -p "$(dirname "$output")"

if [ -z "${BMI_SCREENSHOT_DISPLAY_READY:-}" ]; then
  export BMI_SCREENSHOT_DISPLAY_READY=1
  # Room for the window at its designed place, whatever the scale.
  exec /usr/bin/python3 tests/session/desktop_session.py --screen $((1280 * scale))x$((1024 * scale)) \
    -- "$0" "$scale" "$output" "$theme"
fi

config=$(mktemp -d)
case "$theme" in
  adwaita-dark)
    export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark ;;
  breeze-dark)
    # Qt reads a KDE session's colours from kdeglobals.
    cp scripts/breeze-dark.kdeglobals "$config/kdeglobals"
    export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_CONFIG_HOME="$config"
    unset QT_QPA_PLATFORMTHEME ;;
esac

QT_SCALE_FACTOR="$scale" build/release/app/bmicalc 2>/dev/null &
app=$!
trap 'kill $app 2>/dev/null || true; rm -rf "$config"' EXIT
window=$(xdotool search --sync --onlyvisible --pid "$app" | head -n 1)
sleep 0.5
xdotool windowfocus --sync "$window"
# Height has the focus at start; Tab moves on to Weight.
xdotool type --delay 30 '175'
xdotool key Tab
xdotool type --delay 30 '70'
# The middle of the Calculate button, in window pixels.
xdotool mousemove --window "$window" $((130 * scale)) $((140 * scale)) click 1
xdotool mousemove 0 0
sleep 0.5
import -window "$window" "$output"
echo "Saved $output"
