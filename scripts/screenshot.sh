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
# What the session runs beside the program, checked by the session as
# tools.txt names them: Pillow, which saves the picture.
needs=(python3:PIL)
extra=()
[ "$theme" = adwaita-dark ] && extra=(gtk-theme)
scripts/install-deps.sh build run session "${needs[@]/#/tool:}" "${extra[@]}"
cmake --preset release >/dev/null
cmake --build --preset release --target bmicalc
mkdir -p "$(dirname "$output")"

if [ -z "${BMI_SCREENSHOT_DISPLAY_READY:-}" ]; then
  export BMI_SCREENSHOT_DISPLAY_READY=1
  # Room for the window at its designed place, whatever the scale.
  exec /usr/bin/python3 tests/session/desktop_session.py --screen $((1280 * scale))x$((1024 * scale)) \
    "${needs[@]/#/--needs=}" \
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

trap 'rm -rf "$config"' EXIT
# Each step waits for what shows it done: the window shown, the focus in
# it, and the window still after the click, with the result on it.
QT_SCALE_FACTOR="$scale" /usr/bin/python3 - build/release/app/bmicalc \
  "$scale" "$output" <<'EOF'
import sys

import pictures
from program_run import Program
from waiting import wait_until
from x_input import Input
from x_windows import Windows

program_path, scale, output = sys.argv[1], int(sys.argv[2]), sys.argv[3]
windows, keyboard, screen = Windows(), Input(), pictures.Screen()
with Program([program_path]) as program:
    window = wait_until("the program's window", lambda: windows.of_process(program.pid))[0]
    windows.focus(window)
    wait_until("the focus in the window", lambda: windows.focused() == window)

    # Height has the focus at start; Tab moves on to Weight. The program
    # takes the keys and the click below in the order they are sent.
    keyboard.type("175", delay=0.03)
    keyboard.press("Tab")
    keyboard.type("70", delay=0.03)
    # The middle of the Calculate button, in window pixels. Once it has
    # the focus no text cursor blinks: the window still for longer than a
    # blink has taken the click and shows the result.
    x, y, _, _ = windows.geometry(window)
    keyboard.move(x + 130 * scale, y + 140 * scale)
    keyboard.click()
    keyboard.move(0, 0)
    picture = pictures.settled(lambda: screen.grab(window))
    if picture is None:
        sys.exit("the window kept changing")
    picture.save(output)
EOF
echo "Saved $output"
