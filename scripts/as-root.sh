#!/usr/bin/env bash
# Runs a command as root: as it stands when this is root already, else
# through sudo. The one way the scripts take root, for the few things that
# need it: installing packages, the subordinate IDs sbuild maps its
# chroot's users to, another architecture for dpkg, and piuparts, which
# makes its chroots with chroot(8). sbuild, mmdebstrap and autopkgtest
# themselves run as whoever calls them.
# Usage: scripts/as-root.sh COMMAND [ARGUMENT...]
set -euo pipefail
# sbuild runs piuparts with no PATH at all (bash then makes one up that it
# does not export), and piuparts calls chroot by name: a command started
# without a PATH gets root's, as sudo's secure_path would give it.
if [ "$(id -u)" -eq 0 ]; then
  printenv PATH >/dev/null || PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  export PATH
  exec "$@"
fi
command -v sudo >/dev/null ||
  { echo "$(basename "$1") needs root, and there is no sudo: run this as root." >&2; exit 1; }
exec sudo -- "$@"
