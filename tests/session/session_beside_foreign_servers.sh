#!/usr/bin/env bash
# One session beside another job's X servers, which share its /tmp but not
# its PID or network namespace: ten that hold :0 to :9 before it starts,
# each with a cookie and a screen of its own, and one more of theirs started
# while it runs. The session must come up on a display of its own and leave
# theirs to them, and every client in it must reach its own server, before
# and after that one started: python3-xlib, libxcb (xprop, xclip, setxkbmap
# and its xkbcomp), the window manager and the program (Qt).
# All of it has a /tmp of the test's own, so that no session outside the
# test can be disturbed.
# Usage: session_beside_foreign_servers.sh PROGRAM
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$1"
out=$(mktemp -d -p "$PWD" foreign.XXXXXX)
mkdir -m 1777 "$out/tmp"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Theirs: a cookie for any display, their servers, each marked with its
# display, in namespaces of their own that end with the test.
head -c 16 /dev/urandom >"$out/cookie"
{ printf '\377\377\0\0\0\0\0\022MIT-MAGIC-COOKIE-1\0\020'; cat "$out/cookie"; } >"$out/foreign.auth"
"$here/with_own_tmp.sh" --pid-net "$out/tmp" "$here" "$out" -- bash -c '
  out=$1 here=$2
  serve() {  # WHOSE N
    Xvfb -displayfd 4 -screen 0 640x480x24 -nolisten tcp -auth "$out/foreign.auth" -noreset \
      4>"$out/$1.$2.display" >"$out/$1.$2.log" 2>&1 &
    /usr/bin/python3 "$here/waiting.py" --within READY_WITHIN "their Xvfb $1 $2" -- \
      test -s "$out/$1.$2.display" || exit 1
    display=:$(cat "$out/$1.$2.display")
    XAUTHORITY="$out/foreign.auth" xprop -display "$display" -root -f BMI_FOREIGN 8s \
      -set BMI_FOREIGN "$display" || exit 1
    echo "$display" >>"$out/$1.up"
  }
  for n in $(seq 10); do serve foreign "$n"; done
  /usr/bin/python3 "$here/waiting.py" --within STARTS_WITHIN "the session to want one more" -- \
    test -e "$out/late.wanted" || exit 1
  serve late 1
  sleep infinity' _ "$out" "$here" >"$out/foreign.err" 2>&1 &
foreign=$!
# unshare ends its namespaces' processes when it is killed, not on SIGTERM.
trap 'kill -KILL $foreign; wait $foreign 2>/dev/null || true; rm -rf "$out"' EXIT
/usr/bin/python3 "$here/waiting.py" --within READY_WITHIN "their ten servers" -- \
  sh -c '[ "$(wc -l 2>/dev/null <"$1")" = 10 ]' _ "$out/foreign.up" ||
  fail "their servers did not come up: $(cat "$out"/foreign.*)"

# What each client of the session finds on the server it reaches.
session='
  out=$1 program=$2
  fail() { echo "FAIL: $*" >&2; exit 1; }
  ! grep -qx "$DISPLAY" "$out/foreign.up" || fail "the session took $DISPLAY, one of theirs"
  echo "$DISPLAY" >"$out/session.display"
  "$program" 2>/dev/null &
  app=$!
  trap "kill $app 2>/dev/null || true" EXIT
  printf clipped | xclip -selection clipboard 2>/dev/null
  setxkbmap de
  /usr/bin/python3 -c "
import sys
sys.path.insert(0, sys.argv[1])
from x_windows import Windows
from waiting import STARTS_WITHIN, wait_until
windows = Windows()
wait_until(\"the program shown\", lambda: windows.of_process(int(sys.argv[2])), STARTS_WITHIN)
" "$BMI_SESSION_MODULES" "$app" || fail "python3-xlib does not find the program on $DISPLAY"
  clients() {
    # python3-xlib: the root window, as the window manager, xprop, xclip and
    # setxkbmap left it, and the program window.
    /usr/bin/python3 -c "
import sys
sys.path.insert(0, sys.argv[1])
from Xlib import X, display
from x_windows import Windows
server = display.Display()
root = server.screen().root
def value(name):
    found = root.get_full_property(server.intern_atom(name), X.AnyPropertyType)
    return found.value if found else None
print(value(\"_NET_SUPPORTING_WM_CHECK\") is not None, (value(\"BMI_MARK\") or b\"\").decode(),
      value(\"_XKB_RULES_NAMES\").split(b\"\\0\")[2].decode(),
      server.get_selection_owner(server.intern_atom(\"CLIPBOARD\")) != X.NONE,
      bool(Windows().of_process(int(sys.argv[2]))))
" "$BMI_SESSION_MODULES" "$app"
    xprop -root -notype BMI_MARK
    xclip -o -selection clipboard; echo
    setxkbmap -query | grep layout
  }
  expected="True ours de True True
BMI_MARK = \"ours\"
clipped
layout:     de"
  xprop -root -f BMI_MARK 8s -set BMI_MARK "ours"
  seen=$(clients 2>&1)
  [ "$seen" = "$expected" ] || fail "the clients on $DISPLAY found, before theirs started one more: $seen"
  touch "$out/late.wanted"
  /usr/bin/python3 "$BMI_SESSION_MODULES/waiting.py" --within READY_WITHIN \
    "their late server" -- test -s "$out/late.up" || fail "their late server did not come up: $(cat "$out"/late.*)"
  seen=$(clients 2>&1)
  [ "$seen" = "$expected" ] ||
    fail "the clients on $DISPLAY found, once theirs started $(cat "$out/late.up"): $seen"'
BMI_SESSION_MODULES="$here" "$here/with_own_tmp.sh" --pid-net "$out/tmp" "$here" "$out" "$program" -- \
  "$here/desktop_session.py" --wm openbox \
  --needs xprop --needs xclip --needs setxkbmap \
  -- sh -c "$session" _ "$out" "$program"

# Theirs are still theirs, through their socket files (from a network
# namespace where no server listens).
seen=$("$here/with_own_tmp.sh" --pid-net "$out/tmp" "$out" -- sh -c '
  for display in $(cat "$1/foreign.up"); do
    XAUTHORITY="$1/foreign.auth" xprop -display "$display" -root -notype BMI_FOREIGN 2>&1
  done' _ "$out")
expected=$(for display in $(cat "$out/foreign.up"); do echo "BMI_FOREIGN = \"$display\""; done)
[ "$seen" = "$expected" ] || fail "their servers, once the session ran: $seen"
echo "the session ran on $(cat "$out/session.display"), theirs on" \
  "$(tr '\n' ' ' <"$out/foreign.up")and $(cat "$out/late.up")"
