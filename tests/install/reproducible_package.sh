#!/usr/bin/env bash
# The package command, run on two copies of the same sources in different
# folders, at different times, under different umasks and time zones, gives
# byte-identical packages. When they differ, says which members and files.
# Each copy is a clone of the sources' commit with the working tree's changes
# on top, so that it tests what is being worked on, dated by that commit.
# Usage: reproducible_package.sh SOURCE_DIR WORK_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../require_tools.sh"
require_tools git tar ar cmp
src="$(cd "$1" && pwd)" work="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work"

# copy DIR: the sources as they are now, in DIR.
copy() {
  local dest="$1"
  if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git clone --quiet --shared --no-checkout "$src" "$dest"
    git -C "$dest" checkout --quiet --detach "$(git -C "$src" rev-parse HEAD)"
    # Tracked files as edited and new files not ignored; removed ones go.
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
       tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) |
      tar -C "$dest" --touch -xf -
    (cd "$src" && git ls-files -z --deleted) | (cd "$dest" && xargs -0r rm -f --)
  else
    mkdir -p "$dest"
    tar -C "$src" --exclude=./build -cf - . | tar -C "$dest" --touch -xf -
  fi
}

# build NAME DIR UMASK TZ: the package command in a fresh copy.
build() {
  local name="$1" dir="$2"
  echo "== $name: $dir, umask $3, TZ=$4, $(date -u +%T)"
  copy "$dir"
  (cd "$dir" && umask "$3" && TZ="$4" scripts/package.sh >"$work/$name.log" 2>&1) ||
    { tail -n 30 "$work/$name.log" >&2; fail "the package command failed in $dir"; }
  debs=("$dir"/build/release/bmicalc_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package in $dir/build/release"
  cp "${debs[0]}" "$work/$name.deb"
  sha256sum "$work/$name.deb"
}

build first "$work/a/bmicalc" 022 UTC
build second "$work/second/copy-of-sources" 002 Pacific/Kiritimati

if cmp -s "$work/first.deb" "$work/second.deb"; then
  echo "the two packages are identical"
  rm -rf "$work/a" "$work/second"
  exit 0
fi

# Which members differ: the archive's own, then the files and the listing
# (names, order, modes, owners, times) of each tarball.
for n in first second; do
  mkdir -p "$work/$n"
  (cd "$work/$n" && ar x "../$n.deb")
  for member in control data; do
    mkdir -p "$work/$n/$member"
    tar -C "$work/$n/$member" -xf "$work/$n/$member".tar.*
    tar -tvf "$work/$n/$member".tar.* >"$work/$n/$member.list"
  done
done
diff <(ar tv "$work/first.deb") <(ar tv "$work/second.deb") | sed 's|^|archive listing: |' || true
for member in $(ar t "$work/first.deb"); do
  cmp -s "$work/first/$member" "$work/second/$member" || echo "member $member differs"
done
for member in control data; do
  diff "$work/first/$member.list" "$work/second/$member.list" |
    sed "s|^|$member listing: |" || true
  diff -rq "$work/first/$member" "$work/second/$member" | sed "s|$work/||g" || true
done
if command -v diffoscope >/dev/null; then
  diffoscope --text - --max-text-report-size 20000 "$work/first.deb" "$work/second.deb" || true
else
  echo "(diffoscope-minimal shows the differences inside them)"
fi
fail "two builds of the same sources give different packages; both copies are kept in $work"
