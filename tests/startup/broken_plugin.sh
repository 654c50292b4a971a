#!/usr/bin/env bash
# The program started with a platform plugin that the dynamic loader refuses:
# a copy of Qt's X11 plugin that needs a library which is not installed,
# found first through QT_PLUGIN_PATH as a stale or half-removed install is.
# Usage: broken_plugin.sh BMICALC XCB_PLUGIN
set -euo pipefail
source "$(dirname "$0")/../scratch.sh"
program="$1"
plugin="$2"
mkdir "$scratch/platforms"
# A name of the same length, so that the file stays a plugin Qt finds.
perl -0777 -pe 's/libQt6XcbQpa\.so\.6/libQt6XcbQpX.so.6/ or die "no libQt6XcbQpa in $ARGV\n"' \
  "$plugin" >"$scratch/platforms/$(basename "$plugin")"
status=0
QT_PLUGIN_PATH="$scratch" "$program" || status=$?
echo "exit status $status"
