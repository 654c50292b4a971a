#!/usr/bin/env bash
# Builds and runs the core benchmarks, then prints the ratios they are judged by.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build bench run
cmake --preset bench >/dev/null
cmake --build --preset bench --target core_bench paste_bench
out=build/bench/core_bench.json
build/bench/bench/core_bench --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$out" --benchmark_out_format=json
python3 - "$out" <<'PY'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
def rate(name): return runs[name]["items_per_second"]
print()
print(f"ParseNumber / strtod throughput:        {rate('BM_ParseNumber') / rate('BM_Strtod'):.2f}x (target >= 2)")
print(f"ParseNumber / from_chars throughput:    {rate('BM_ParseNumber') / rate('BM_FromChars'):.2f}x")
print(f"FormatBmi / snprintf(%.15g) throughput: {rate('BM_FormatBmi') / rate('BM_Snprintf15g'):.2f}x (target >= 3)")
print(f"Calculate per call:                     {runs['BM_Calculate']['real_time']:.0f} ns (target < 300)")
def per_bmi(name): return 1e9 / rate(name)
if "BM_CalculateBmiX87" in runs:
    print(f"BMI steps, software / x87 hardware:     {per_bmi('BM_CalculateBmi'):.0f} ns / {per_bmi('BM_CalculateBmiX87'):.0f} ns")
PY

# A megabyte of digits pasted into an entry, then Calculate, in the window.
build/bench/bench/paste_bench
