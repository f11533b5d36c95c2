#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all on generated files of
# 10k, 100k and 200k entries; prints one table (time, throughput, peak memory,
# and the ratios each benchmark reports as counters).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=${BENCH_BUILD_DIR:-$root/build-release}
BUILD_DIR=$build "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release -DLEXQUILL_GTK3=OFF -DLEXQUILL_FLTK=OFF
/usr/bin/time -f "peak memory of the whole run: %M KiB" \
  "$build/tests/bench/lexquill_bench" --benchmark_counters_tabular=true "$@"
