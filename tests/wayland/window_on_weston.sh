#!/usr/bin/env bash
# The real program as a native Wayland client of Weston, with Qt's own title
# bar: every title-bar and compositor request that could resize the fixed
# window (the maximise button, a double click on the title, Weston's maximise
# and full-screen shortcuts), on the window and on a message box. The program
# must keep running, keep its size and keep what was typed.
# Usage: window_on_weston.sh BMICALC, in a desktop session with Weston on
# two outputs of 800 x 600: Weston shows each output as an X window, and
# xdotool drives Weston's keyboard and mouse through them.
set -euo pipefail
program="$1"

here="$(cd "$(dirname "$0")" && pwd)"
runtime="${BMI_SESSION_DIR:?run in a desktop session}"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Weston opens a window on the output under the pointer, so the program
# opens on the first and, with the pointer moved there, its message box on
# the second, each alone on a black output where it is easy to find.
output_width=800 output_height=600
weston_output() {  # NUMBER: the X window that shows that output
  local window
  for _ in $(seq 100); do
    window=$(xwininfo -root -children | awk -v name="\"Weston Compositor - screen$1\":" '$2 " " $3 " " $4 " " $5 == name { print $1 }')
    [ -n "$window" ] && { echo "$window"; return; }
    sleep 0.2
  done
  fail "Weston shows no output $1"
}
first=$(weston_output 0)
second=$(weston_output 1)
# Side by side on the X screen, as they are side by side in Weston.
xdotool windowmove "$first" 0 0 windowmove "$second" $((output_width + 10)) 0

# Weston draws its own pointer into the output: park it in a far corner,
# where nothing of it is left inside the part that is looked at.
park_pointer() {  # OUTPUT
  xdotool mousemove --window "$1" $((output_width - 1)) $((output_height - 1))
  sleep 0.5
}
shot() {  # OUTPUT FILE
  import -window "$1" -crop $((output_width - 8))x$((output_height - 8))+0+0 +repage "$2"
}
# A shot once the output has stopped changing: on a busy machine the
# program and Weston may still be drawing when a fixed wait has passed.
settled_shot() {  # OUTPUT FILE.png
  local _ next="${2%.png}-next.png"
  shot "$1" "$2"
  for _ in $(seq 20); do
    sleep 0.3
    shot "$1" "$next"
    same_pixels "$2" "$next" && return
    mv "$next" "$2"
  done
}
# The rectangle of everything that is not background: "W H X Y".
bounds() { convert "$1" -quiet -trim -format '%w %h %X %Y\n' info:- | tr -d +; }
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# Whether the window shows the same in two shots, inside Qt's title bar and
# borders: the title bar follows the window's activation, which Weston may
# hand over seconds late on a busy machine.
same_window() {  # A.png B.png
  local crop=${window_width}x${window_height}+$((x + border))+$((y + title_height)) shot
  for shot in "$1" "$2"; do convert "$shot" -crop "$crop" +repage "${shot%.png}-window.png"; done
  same_pixels "${1%.png}-window.png" "${2%.png}-window.png"
}
alive() { kill -0 "$app" 2>/dev/null || fail "the program ended: $(cat "$runtime/app.log")"; }

park_pointer "$first"
env -u DISPLAY "$program" >"$runtime/app.log" 2>&1 &
app=$!
trap 'kill "$app" 2>/dev/null || true' EXIT

# Qt's title bar adds 3 pixels left, right and below and 30 above the
# 429 x 355 window; its buttons are 18 pixels wide, 5 apart, 8 from the
# right edge, centred in the title bar.
window_width=429 window_height=355 border=3 title_height=30
frame="$((window_width + 2 * border)) $((window_height + title_height + border))"
maximise_from_right=40 title_y=15
for _ in $(seq 60); do
  shot "$first" "$runtime/start.png"
  [ "$(bounds "$runtime/start.png" | cut -d' ' -f1,2)" = "$frame" ] && break
  alive
  sleep 0.5
done
read -r _ _ x y < <(bounds "$runtime/start.png")
[ "$(bounds "$runtime/start.png" | cut -d' ' -f1,2)" = "$frame" ] ||
  fail "the window is not $frame: $(bounds "$runtime/start.png")"

# Focus starts in Height. Type there, then Tab to the Calculate button so
# that no text cursor blinks in the pictures compared below.
xdotool key Tab Tab Tab
park_pointer "$first"
settled_shot "$first" "$runtime/empty.png"
xdotool key shift+Tab shift+Tab shift+Tab
xdotool type --delay 50 175
xdotool key Tab Tab Tab
park_pointer "$first"
settled_shot "$first" "$runtime/typed.png"
same_window "$runtime/empty.png" "$runtime/typed.png" && fail "the typed text did not arrive"

# Every request that could resize a window.
resize_requests() {  # OUTPUT X Y W: where the window's frame is
  local output=$1 left=$2 top=$3 width=$4
  xdotool mousemove --window "$output" $((left + width - maximise_from_right)) $((top + title_y)) \
    click 1
  sleep 1
  alive
  xdotool mousemove --window "$output" $((left + width / 3)) $((top + title_y)) \
    click --repeat 2 --delay 80 1
  sleep 1
  xdotool key super+shift+m
  sleep 1
  alive
  xdotool key super+shift+f
  sleep 1
  alive
}
check_window() {  # what was done
  park_pointer "$first"
  settled_shot "$first" "$runtime/after.png"
  alive
  local now
  now=$(bounds "$runtime/after.png")
  [ "$now" = "$frame $x $y" ] || fail "after $1 the window is $now, not $frame $x $y"
  same_window "$runtime/typed.png" "$runtime/after.png" ||
    fail "after $1 the window does not show what it showed before"
}

resize_requests "$first" "$x" "$y" 435
check_window "the requests on the window"

# A message box (Calculate without a weight), the same requests on it, then
# OK: message boxes are fixed as well.
park_pointer "$second"
xdotool key space
for _ in $(seq 20); do
  sleep 0.5
  shot "$second" "$runtime/box.png"
  [ "$(bounds "$runtime/box.png" | cut -d' ' -f1)" -gt 1 ] && break
done
read -r bw bh bx by < <(bounds "$runtime/box.png")
[ "$bw" -gt 100 ] || fail "no message box appeared"
resize_requests "$second" "$bx" "$by" "$bw"
park_pointer "$second"
settled_shot "$second" "$runtime/box-after.png"
[ "$(bounds "$runtime/box-after.png")" = "$bw $bh $bx $by" ] ||
  fail "after the requests the message box is $(bounds "$runtime/box-after.png"), not $bw $bh $bx $by"
xdotool key Return
sleep 1
check_window "the requests on a message box"
echo "the window stayed $frame with its text through maximise and full-screen requests"
