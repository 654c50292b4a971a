#!/usr/bin/env bash
# Builds the libFuzzer targets of the numeric core and runs each one for
# SECONDS (default 30), starting from the committed seeds in fuzz/corpus/.
# New inputs go to a temporary corpus, so the repository stays clean; a
# failing input is kept in build/fuzz/artifacts/ and the script exits non-zero.
# With --list, prints the targets instead, one a line.
# Usage: scripts/fuzz.sh [SECONDS | --list]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
if [ "$seconds" != --list ] && ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS | --list]  (a whole number of seconds per target, default 30)" >&2
  exit 2
fi

scripts/install-deps.sh fuzz
# The targets as CMake reads fuzz/targets.cmake; none at all fails, naming it.
listed="$(cmake -P fuzz/list_targets.cmake)"
mapfile -t targets <<<"$listed"
if [ "$seconds" = --list ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi

cmake --preset fuzz
cmake --build --preset fuzz

artifacts="$PWD/build/fuzz/artifacts"
logs="$PWD/build/fuzz/logs"
mkdir -p "$artifacts" "$logs"
work="$(mktemp -d "${TMPDIR:-/tmp}/bmi-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Sanitizer reports end the run with a stack trace; leaks count as failures.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=()
summary=()
for target in "${targets[@]}"; do
  echo "== $target: ${seconds}s"
  mkdir "$work/$target"
  log="$logs/$target.log"
  status=0
  # The fresh directory comes first: libFuzzer writes new inputs there only.
  "build/fuzz/fuzz/$target" "$work/$target" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 \
    -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/$target-" >"$log" 2>&1 || status=$?
  executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  summary+=("$(printf '%-18s %12s executions' "$target" "${executions:-?}")")
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    echo "$target FAILED (exit $status); its log is $log:" >&2
    tail -n 60 "$log" >&2
  else
    echo "$target: ${executions:-?} executions, no failure"
  fi
done

echo
echo "Executions in ${seconds}s per target:"
printf '  %s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "Failures in: ${failed[*]}; reproducers in $artifacts" >&2
  exit 1
fi
echo "All ${#targets[@]} fuzz targets ran clean."
