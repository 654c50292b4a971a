#!/usr/bin/env bash
# Twenty sessions started at once, each in a mount namespace with a /tmp of
# its own, as CI's lanes run in chroots of their own: X servers also listen
# on abstract sockets, which all mount namespaces share, so two that chose
# their display by the lock files in their own /tmp would collide. Each
# session must come up, its own display taking clients, and no two hold
# one display at once.
# Usage: sessions_side_by_side.sh [COUNT]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
count="${1:-20}"
# Outside /tmp, which each session has its own of.
out=$(mktemp -d -p "$PWD" sessions.XXXXXX)
trap 'rm -rf "$out"' EXIT
# In a user namespace of its own a session may mount, and nothing it
# mounts reaches any other namespace. Where the kernel gives none (a
# chroot(8)), root mounts in a mount namespace made private first.
if unshare --user --map-root-user true 2>/dev/null; then
  namespaces=(--user --map-root-user --mount)
else
  namespaces=(--mount --propagation unchanged)
fi

for i in $(seq "$count"); do
  # A /tmp of its own that no other namespace sees, made private first: at
  # the root, or where the root is no mount point (a chroot) at /tmp, which
  # is made one where it is none (sbuild's chroot). What the session needs
  # of the /tmp it hides (this tree and $out, when they are in it, as in a
  # clone there) is bound back in place.
  unshare "${namespaces[@]}" sh -c '
    mount --make-rprivate / 2>/dev/null || mount --make-private /tmp 2>/dev/null ||
      { mount --bind /tmp /tmp && mount --make-private /tmp; } || exit 1
    exec 3</tmp
    mount -t tmpfs tmpfs /tmp || exit 1
    for path in "$1" "$2"; do
      case "$path" in
        /tmp/*) mkdir -p "$path" && mount --no-canonicalize --bind "/proc/self/fd/3/${path#/tmp/}" "$path" || exit 1 ;;
      esac
    done
    exec 3<&-
    shift 2
    exec "$@"' _ "$here" "$out" \
    "$here/desktop_session.py" -- sh -c '
      /usr/bin/python3 -c "import Xlib.display; Xlib.display.Display().close()" || exit 1
      echo "$DISPLAY" >"$1/$2.up"
      # Each holds its display until all are up, so that none is taken
      # over by another once it has ended.
      for _ in $(seq 600); do
        [ "$(ls "$1" | grep -c "\.up$")" -ge "$3" ] && exit 0
        sleep 0.1
      done
      exit 1' _ "$out" "$i" "$count" \
    >"$out/$i.out" 2>"$out/$i.err" &
done
failed=0
for i in $(seq "$count"); do
  wait -n || failed=$((failed + 1))
done
for i in $(seq "$count"); do
  [ -s "$out/$i.up" ] || { echo "session $i did not come up:"; cat "$out/$i.err"; }
done >&2
[ "$failed" -eq 0 ] || { echo "FAIL: $failed of $count sessions failed" >&2; exit 1; }
displays=$(cat "$out"/*.up | sort | uniq -d)
[ -z "$displays" ] || { echo "FAIL: displays held twice at once: $displays" >&2; exit 1; }
echo "$count sessions were up at once, on displays $(cat "$out"/*.up | sort -t: -k2 -n | tr '\n' ' ')"
