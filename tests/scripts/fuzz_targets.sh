#!/usr/bin/env bash
# scripts/fuzz.sh reads its targets as CMake reads fuzz/targets.cmake: a
# list wrapped over several lines is read whole, and a list that names no
# target stops it with an error that names the file, before anything is
# built: a run that fuzzed nothing must not pass. The script runs in a copy
# of its folders, with a stand-in for the set-up script.
# Usage: fuzz_targets.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../scratch.sh"

tree="$scratch/tree"
mkdir -p "$tree/scripts" "$tree/fuzz"
cp "$source_dir/scripts/fuzz.sh" "$tree/scripts/"
cp "$source_dir/fuzz/list_targets.cmake" "$source_dir/fuzz/targets.cmake" "$tree/fuzz/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/install-deps.sh"
chmod +x "$tree/scripts/install-deps.sh"
listed() { "$tree/scripts/fuzz.sh" --list | tr '\n' ' '; }

# The committed list: each target has its source.
committed=$(listed)
[ -n "$committed" ] || fail "the committed fuzz/targets.cmake lists nothing"
for target in $committed; do
  [ -f "$source_dir/fuzz/$target.cpp" ] || fail "fuzz target $target has no fuzz/$target.cpp"
done

# Wrapped over lines, with a comment among them.
cat >"$tree/fuzz/targets.cmake" <<'LIST'
set(BMI_FUZZ_TARGETS
  fuzz_first  # the first
  fuzz_second
  fuzz_third)
LIST
[ "$(listed)" = "fuzz_first fuzz_second fuzz_third " ] ||
  fail "a list over several lines read as '$(listed)'"

# No target at all.
printf 'set(BMI_FUZZ_TARGETS)\n' >"$tree/fuzz/targets.cmake"
if said=$("$tree/scripts/fuzz.sh" 1 2>&1); then
  fail "fuzz.sh passed with no target: $said"
fi
grep -q "fuzz/targets.cmake lists no fuzz target" <<<"$said" ||
  fail "fuzz.sh failed without naming its list: $said"
echo "fuzz.sh reads its targets whole and refuses an empty list"
