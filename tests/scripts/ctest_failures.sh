#!/usr/bin/env bash
# What the package checks print of a failed autopkgtest: from the output of
# a real CTest run (this machine's CTest), each test that failed, timed
# out or crashed, with what it printed, and CTest's lists at the end;
# neither the status nor the output of a test that passed or was skipped.
# Usage: ctest_failures.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../scratch.sh"

mkdir -p "$scratch/project"
cat >"$scratch/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(failures NONE)
enable_testing()
add_test(NAME passes COMMAND sh -c "echo said-by-passes")
add_test(NAME fails COMMAND sh -c "echo said-by-fails; echo more-by-fails; exit 1")
add_test(NAME times_out COMMAND sh -c "echo said-by-times_out; sleep 30")
set_tests_properties(times_out PROPERTIES TIMEOUT 1)
add_test(NAME crashes COMMAND sh -c "echo said-by-crashes; kill -SEGV \$\$")
add_test(NAME skips COMMAND sh -c "echo said-by-skips; exit 77")
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
CMAKE
cmake -S "$scratch/project" -B "$scratch/build" >/dev/null
ctest --test-dir "$scratch/build" --output-on-failure >"$scratch/ctest.out" 2>&1 || true
said="$("$source_dir/scripts/ctest-failures.awk" "$scratch/ctest.out")"

for name in fails times_out crashes; do
  grep -qE "Test +#[0-9]+: $name " <<<"$said" || fail "no status line for $name in: $said"
  grep -qx "said-by-$name" <<<"$said" || fail "what $name printed is missing from: $said"
  grep -qE "^[[:space:]]*[0-9]+ - $name " <<<"$said" || fail "$name is not in CTest's list in: $said"
done
grep -qx "more-by-fails" <<<"$said" || fail "the second line fails printed is missing from: $said"
for name in passes skips; do
  ! grep -qE "said-by-$name|Test +#[0-9]+: $name " <<<"$said" ||
    fail "$name, which did not fail, is shown: $said"
done
echo "ctest-failures.awk shows each test that failed, timed out or crashed, with its output"
