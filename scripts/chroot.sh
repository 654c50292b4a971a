# Sourced by the scripts that work in a fresh Debian of a release of their
# choice: each chroot is made with debootstrap (minbase, with git) from the
# archive this machine's apt already uses, and every command in one runs as
# root in mount and PID namespaces of its own, so that nothing it mounts
# outlives it and its processes (an Orca among them) meet none of the
# machine's.
#   chroot_as_root "$0" "$@"            runs the calling script again as root
#                                       (with sudo) unless it is root
#   chroot_release_here                 this machine's release
#   chroot_mirror                       the archive this machine's release comes from
#   chroot_make RELEASE DIR             a fresh chroot of RELEASE in DIR
#   chroot_run ROOT COMMAND...          COMMAND in the chroot ROOT
#   chroot_run_copy BASE DIR COMMAND... COMMAND in a throw-away copy of the
#                                       chroot BASE, whose changes go to DIR
# CHROOT_BIND="HOST-FOLDER:FOLDER-IN-CHROOT ..." binds folders into the chroot.

chroot_as_root() {
  [ "$(id -u)" -eq 0 ] && return 0
  command -v sudo >/dev/null || { echo "debootstrap and chroot need root: run this as root." >&2; exit 1; }
  exec sudo "$@"
}

chroot_release_here() {
  (. /etc/os-release && echo "${VERSION_CODENAME:-}")
}

chroot_mirror() {
  local here
  here="$(chroot_release_here)"
  apt-get indextargets --format '$(REPO_URI) $(RELEASE)' |
    awk -v release="$here" '$2 == release { print $1; exit }'
}

chroot_make() {
  local release="$1" dir="$2" mirror
  mirror="$(chroot_mirror)"
  [ -n "$mirror" ] || { echo "apt knows no archive for $(chroot_release_here)" >&2; return 1; }
  rm -rf --one-file-system "$dir"
  mkdir -p "$(dirname "$dir")"
  echo "== debootstrap $release from $mirror into $dir"
  debootstrap --variant=minbase --include=git "$release" "$dir" "$mirror" >"$dir.debootstrap.log" 2>&1 ||
    { tail -n 20 "$dir.debootstrap.log" >&2; return 1; }
}

# The namespaces' set-up, then the chroot: $1 is the root, or with
# CHROOT_COPY=BASE:DIR an overlay of BASE whose changes go to DIR.
_chroot_enter() {
  unshare --mount --pid --fork --kill-child bash -euc '
    root="$1"
    shift
    if [ -n "${CHROOT_COPY:-}" ]; then
      base="${CHROOT_COPY%%:*}" changes="${CHROOT_COPY#*:}"
      mkdir -p "$changes/upper" "$changes/work" "$root"
      mount -t overlay overlay \
        -o "lowerdir=$base,upperdir=$changes/upper,workdir=$changes/work" "$root"
    fi
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount -t tmpfs tmpfs "$root/run"
    mount -t tmpfs tmpfs "$root/tmp"
    for bind in ${CHROOT_BIND:-}; do
      mkdir -p "$root/${bind#*:}"
      mount --bind "${bind%%:*}" "$root/${bind#*:}"
    done
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    exec chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb CI="${CI:-}" \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
  ' _ "$@"
}

chroot_run() {
  CHROOT_COPY="" _chroot_enter "$@"
}

chroot_run_copy() {
  local base="$1" dir="$2"
  shift 2
  rm -rf --one-file-system "$dir"
  mkdir -p "$dir"
  CHROOT_COPY="$base:$dir" _chroot_enter "$dir/root" "$@"
}
