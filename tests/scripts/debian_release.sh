#!/usr/bin/env bash
# Which release the package scripts take this machine for, from its
# os-release: a stable release by its codename; the release being made,
# whose os-release has a codename but no version yet, as "testing" (its
# codename, forky today, names no chroot the scripts know, and its
# archive's Release file expires); none without a codename.
# Usage: debian_release.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../scratch.sh"

# The os-release lines of each case (";" between lines) | what is printed.
while IFS='|' read -r lines expected; do
  tr ';' '\n' <<<"$lines" >"$scratch/os-release"
  said="$(BMI_OS_RELEASE="$scratch/os-release" "$source_dir/scripts/debian-release.sh")" ||
    fail "debian-release.sh failed on [$lines]"
  [ "$said" = "$expected" ] || fail "on [$lines] it said [$said], not [$expected]"
done <<'CASES'
PRETTY_NAME="Debian GNU/Linux 12 (bookworm)";VERSION_ID="12";VERSION="12 (bookworm)";VERSION_CODENAME=bookworm;ID=debian|bookworm
PRETTY_NAME="Debian GNU/Linux 13 (trixie)";VERSION_ID="13";VERSION="13 (trixie)";VERSION_CODENAME=trixie;ID=debian|trixie
PRETTY_NAME="Debian GNU/Linux forky/sid";NAME="Debian GNU/Linux";VERSION_CODENAME=forky;ID=debian|testing
PRETTY_NAME="Debian GNU/Linux 14 (forky)";VERSION_ID="14";VERSION="14 (forky)";VERSION_CODENAME=forky;ID=debian|forky
NAME="Some Linux";ID=other|
CASES
echo "debian-release.sh names stable releases by codename and the one being made as testing"
