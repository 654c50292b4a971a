#!/usr/bin/env bash
# Prints the Debian archive this machine's apt takes its own release from,
# which the chroots of every release are made from (deb.debian.org when apt
# names none). Given a release, it also makes sure the archive serves it,
# and fails with one line when it cannot be reached.
# Usage: scripts/debian-mirror.sh [RELEASE]
set -euo pipefail
here="$("$(dirname "$0")/debian-release.sh")"
# apt's sources may name testing by its codename.
# shellcheck disable=SC1090
codename="$(. "${BMI_OS_RELEASE:-/etc/os-release}" && echo "${VERSION_CODENAME:-}")"
mirror="$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null |
  awk -v release="$here" -v codename="$codename" '$2 == release || $2 == codename { print $1; exit }')"
mirror="${mirror:-http://deb.debian.org/debian/}"
if [ $# -gt 0 ]; then
  probe="$(mktemp)"
  trap 'rm -f "$probe"' EXIT
  /usr/lib/apt/apt-helper download-file "${mirror%/}/dists/$1/InRelease" "$probe" >/dev/null 2>&1 || {
    echo "debian-mirror.sh: the Debian archive $mirror is out of reach, or has no $1" >&2
    exit 1
  }
fi
echo "$mirror"
