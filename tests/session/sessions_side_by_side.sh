#!/usr/bin/env bash
# Twenty sessions started at once, side by side in one of two ways:
#   tmp      each in a mount namespace with a /tmp of its own, as CI's lanes
#            run in chroots of their own: X servers also listen on abstract
#            sockets, which all mount namespaces share, so two that chose
#            their display by the lock files in their own /tmp would collide;
#   pid-net  each in PID and network namespaces of its own, all with one
#            /tmp, as other jobs' servers run beside the tests: each network
#            namespace has abstract sockets of its own, so two that chose
#            their display by those would share its socket file, and a
#            client that connects through the file (python3-xlib) would
#            reach the other's server. That /tmp is the test's own, so that
#            no session outside the test can be disturbed.
# Each session must come up, its own display taking clients, and no two
# hold one display at once; each marks its server's root window through
# python3-xlib and through libxcb (xprop) and must read back its own marks
# through both, once all are up and again before any ends.
# Usage: sessions_side_by_side.sh tmp|pid-net [COUNT]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mode="$1"
count="${2:-20}"
# Outside /tmp, which each session has its own of.
out=$(mktemp -d -p "$PWD" sessions.XXXXXX)
trap 'rm -rf "$out"' EXIT
case "$mode" in
  tmp) own=(tmpfs) ;;
  pid-net) mkdir -m 1777 "$out/tmp"; own=(--pid-net "$out/tmp") ;;
  *) echo "unknown mode '$mode': tmp or pid-net" >&2; exit 2 ;;
esac

# The marks as python3-xlib reads them, written as xprop writes them; given
# a value, it first sets its own mark to it.
marks_py='
import sys
from Xlib import X, display
server = display.Display()
root = server.screen().root
if len(sys.argv) > 1:
    root.change_property(server.intern_atom("BMI_MARK_XLIB"), server.intern_atom("STRING"), 8,
                         sys.argv[1].encode())
for name in ("BMI_MARK_XLIB", "BMI_MARK_XCB"):
    mark = root.get_full_property(server.intern_atom(name), X.AnyPropertyType)
    print(f"{name} = \"{mark.value.decode()}\"" if mark else f"{name}:  not found.")
'
session='
  out=$1 i=$2 count=$3
  # Waits until all sessions have left a file of this kind in $out.
  all() {
    /usr/bin/python3 "$BMI_SESSION_MODULES/waiting.py" --within READY_WITHIN \
      "all sessions to get to $1" -- \
      sh -c '\''[ "$(ls "$1" | grep -c "\.$2$")" -ge "$3" ]'\'' _ "$out" "$1" "$count"
  }
  own_marks() {
    expected=$(printf "BMI_MARK_XLIB = \"%s\"\nBMI_MARK_XCB = \"%s\"" "$i" "$i")
    seen=$(/usr/bin/python3 -c "$BMI_MARKS_PY" 2>&1) && [ "$seen" = "$expected" ] ||
      { echo "$1: python3-xlib on $DISPLAY read: $seen" >&2; return 1; }
    seen=$(xprop -root -notype BMI_MARK_XLIB BMI_MARK_XCB 2>&1) && [ "$seen" = "$expected" ] ||
      { echo "$1: xprop on $DISPLAY read: $seen" >&2; return 1; }
  }
  /usr/bin/python3 -c "$BMI_MARKS_PY" "$i" >/dev/null || exit 1
  xprop -root -f BMI_MARK_XCB 8s -set BMI_MARK_XCB "$i" || exit 1
  own_marks "at the start" || exit 1
  echo "$DISPLAY" >"$out/$i.up"
  # Each holds its display until all have looked again, so that none is
  # taken over by another once it has ended.
  all up || exit 1
  own_marks "once all were up" || exit 1
  touch "$out/$i.checked"
  all checked || exit 1
  touch "$out/$i.ok"'

for i in $(seq "$count"); do
  BMI_MARKS_PY="$marks_py" BMI_SESSION_MODULES="$here" "$here/with_own_tmp.sh" "${own[@]}" "$here" "$out" -- \
    "$here/desktop_session.py" --needs xprop -- sh -c "$session" _ "$out" "$i" "$count" \
    >"$out/$i.out" 2>"$out/$i.err" &
done
failed=0
for i in $(seq "$count"); do
  wait -n || failed=$((failed + 1))
done
for i in $(seq "$count"); do
  if [ ! -s "$out/$i.up" ]; then
    echo "session $i did not come up:"; cat "$out/$i.err"
  elif [ ! -e "$out/$i.ok" ]; then
    echo "session $i, on $(cat "$out/$i.up"):"; cat "$out/$i.err"
  fi
done >&2
[ "$failed" -eq 0 ] || { echo "FAIL: $failed of $count sessions failed" >&2; exit 1; }
displays=$(cat "$out"/*.up | sort | uniq -d)
[ -z "$displays" ] || { echo "FAIL: displays held twice at once: $displays" >&2; exit 1; }
echo "$count sessions were up at once, each on its own server, on displays" \
  "$(cat "$out"/*.up | sort -t: -k2 -n | tr '\n' ' ')"
