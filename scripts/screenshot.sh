#!/usr/bin/env bash
# Takes a screenshot of the real program with a calculated result, on a
# private Xvfb display, typing and clicking as a person would.
# Usage: scripts/screenshot.sh [SCALE] [OUTPUT]   (defaults: 1, docs/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."

scale="${1:-1}"
output="${2:-docs/screenshot.png}"
scripts/install-deps.sh build screenshot
cmake --preset release >/dev/null
cmake --build --preset release --target bmicalc
mkdir -p "$(dirname "$output")"

if [ -z "${BMI_SCREENSHOT_DISPLAY_READY:-}" ]; then
  export BMI_SCREENSHOT_DISPLAY_READY=1
  # Room for the window at its designed place, whatever the scale.
  exec xvfb-run --auto-servernum --server-args="-screen 0 $((1280 * scale))x$((1024 * scale))x24" \
    "$0" "$scale" "$output"
fi

QT_SCALE_FACTOR="$scale" build/release/app/bmicalc 2>/dev/null &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
window=$(xdotool search --sync --onlyvisible --name '^Brenvo Body Mass Index calculator')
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
