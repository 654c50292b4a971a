#!/usr/bin/env bash
# The real program under a real X11 window manager that is asked to make it
# full screen and maximised, through the EWMH requests a title bar, a window
# menu or a keyboard shortcut sends, and by a double click on its title. The
# window must stay 429 x 355 in the normal state with what was typed, and the
# program must keep running.
# Usage: window_manager_requests.sh WM BMICALC, in a desktop session under
# the window manager WM (openbox, xfwm4, kwin_x11 or mutter).
set -euo pipefail
wm="$1" program="$2"

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../scratch.sh"
home="$scratch"

fail() { echo "FAIL ($wm): $*" >&2; exit 1; }

"$program" 2>"$home/app.log" &
app=$!
keep "$app"
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n 1)
alive() { kill -0 "$app" 2>/dev/null || fail "the program ended: $(cat "$home/app.log")"; }
size() { xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
states() { xprop -id "$window" _NET_WM_STATE; }
shot() { xdotool mousemove 0 0; sleep 0.3; import -window "$window" "$1"; }

# Wait until the window manager has framed and focused it, type a height,
# and leave the keyboard on the Calculate button, where no cursor blinks.
for _ in $(seq 50); do xprop -id "$window" _NET_FRAME_EXTENTS | grep -q = && break; sleep 0.2; done
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool windowfocus --sync "$window"
xdotool type --delay 50 175
xdotool key Tab Tab Tab
sleep 0.5
shot "$home/before.png"
[ "$(size)" = 429x355 ] || fail "the window starts at $(size)"

check() {  # what was asked
  sleep 1
  alive
  [ "$(size)" = 429x355 ] || fail "after $1 the window is $(size)"
  [[ "$(states)" != *_NET_WM_STATE_FULLSCREEN* && "$(states)" != *_NET_WM_STATE_MAXIMIZED* ]] ||
    fail "after $1 the window manager keeps $(states)"
  shot "$home/after.png"
  [ "$(compare -metric AE "$home/before.png" "$home/after.png" null: 2>&1)" = 0 ] ||
    fail "after $1 the window does not show what it showed before"
}

wmctrl -i -r "$window" -b add,fullscreen
check "a full-screen request"
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
check "a maximise request"
wmctrl -i -r "$window" -b add,maximized_horz
check "a horizontal maximise request"
# A double click in the middle of the title bar, above the window.
read -r _ _ top _ < <(xprop -id "$window" _NET_FRAME_EXTENTS | tr -d ',' | awk -F' = ' '{ print $2 }')
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y - top / 2)) click --repeat 2 --delay 80 1
check "a double click on the title"
echo "$wm: the window stayed 429x355 with its text"
