#!/usr/bin/env bash
# Runs the test command and the package command, with lintian's verdict, on
# the other supported Debian release: Debian 13 (trixie) from Debian 12
# (bookworm), and Debian 12 from Debian 13. It makes a fresh minbase chroot
# of that release with debootstrap, from the Debian archive this machine's
# apt already uses, clones the committed sources into it and runs there, as
# root, in a PID namespace of its own (the Orca test looks for an Orca of
# the same user, and would otherwise see the machine's). The test command
# runs under a German locale, whose decimal separator is a comma.
# Usage: scripts/test-other-release.sh [RELEASE]   (bookworm or trixie)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "debootstrap and chroot need root: run this as root." >&2; exit 1; }
  exec sudo "$0" "$@"
fi

here="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
case "$here" in
  bookworm) other=trixie ;;
  trixie) other=bookworm ;;
  *) echo "This machine runs '$here'; the releases supported are bookworm and trixie." >&2; exit 1 ;;
esac
release="${1:-$other}"
case "$release" in
  bookworm | trixie) ;;
  *) echo "usage: $0 [bookworm|trixie]" >&2; exit 2 ;;
esac
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "Note: only what is committed is tested there; this tree has uncommitted changes." >&2
fi

scripts/install-deps.sh chroot
# The archive this machine's own release comes from.
mirror="$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' |
  awk -v release="$here" '$2 == release { print $1; exit }')"
[ -n "$mirror" ] || { echo "apt knows no archive for $here" >&2; exit 1; }

root="$PWD/build/chroot/$release"
# Mounts live only in the namespace below, so nothing outside the chroot's
# own files is reached here.
rm -rf --one-file-system "$root"
mkdir -p "$(dirname "$root")"
echo "== debootstrap $release from $mirror"
debootstrap --variant=minbase --include=git "$release" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  { tail -n 20 "$root.debootstrap.log" >&2; exit 1; }
git clone --quiet --no-local "$PWD" "$root/root/bmicalc"

# What a newcomer on that release runs, then what CI checks of the package.
cat >"$root/root/run.sh" <<'EOF'
#!/bin/bash
set -euo pipefail
cd /root/bmicalc
scripts/install-deps.sh locales
localedef -i de_DE -f UTF-8 de_DE.UTF-8
LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 scripts/test.sh
scripts/package.sh
lintian --info --display-experimental --pedantic --fail-on error,warning \
  build/release/bmicalc_*_amd64.deb
EOF
chmod +x "$root/root/run.sh"

echo "== $release: the test command, then the package command"
unshare --mount --pid --fork --kill-child bash -euc '
  root="$1"
  mount --rbind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount -t tmpfs tmpfs "$root/run"
  mount -t tmpfs tmpfs "$root/tmp"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  exec chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb CI="${CI:-}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /root/run.sh
' _ "$root"
