#!/usr/bin/env bash
# Runs a command with a /tmp that no namespace outside sees: a fresh one
# (tmpfs), or a folder that the commands of one test share (DIR), each then
# also in PID and network namespaces of its own (--pid-net), ended with it.
# What the command needs of the /tmp it hides (PATH..., when in /tmp, as in
# a clone there) is bound back in place.
# Usage: with_own_tmp.sh [--pid-net] tmpfs|DIR PATH... -- COMMAND [ARG...]
set -euo pipefail
extra=()
if [ "$1" = --pid-net ]; then
  extra=(--pid --net --kill-child --mount-proc)
  shift
fi
# In a user namespace of its own the command may mount, and nothing it
# mounts reaches any other namespace. Where the kernel gives none (a
# chroot(8)), root mounts in a mount namespace made private first.
if unshare --user --map-root-user true 2>/dev/null; then
  namespaces=(--user --map-root-user --mount)
else
  namespaces=(--mount --propagation unchanged)
fi
# Made private first: at the root, or where the root is no mount point (a
# chroot) at /tmp, which is made one where it is none (sbuild's chroot).
exec unshare "${namespaces[@]}" "${extra[@]}" sh -c '
  mount --make-rprivate / 2>/dev/null || mount --make-private /tmp 2>/dev/null ||
    { mount --bind /tmp /tmp && mount --make-private /tmp; } || exit 1
  exec 3</tmp
  if [ "$1" = tmpfs ]; then mount -t tmpfs tmpfs /tmp; else mount --bind "$1" /tmp; fi || exit 1
  shift
  while [ "$1" != -- ]; do
    case "$1" in
      # A folder on a folder, a file (the program) on a file.
      /tmp/*)
        if [ -d "/proc/self/fd/3/${1#/tmp/}" ]; then
          mkdir -p "$1"
        else
          mkdir -p "$(dirname "$1")" && : >"$1"
        fi && mount --no-canonicalize --bind "/proc/self/fd/3/${1#/tmp/}" "$1" || exit 1 ;;
    esac
    shift
  done
  exec 3<&-
  shift
  exec "$@"' _ "$@"
