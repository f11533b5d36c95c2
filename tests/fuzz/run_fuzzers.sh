#!/usr/bin/env bash
# Runs every libFuzzer target of BUILD_DIR for SECONDS each, starting from the
# seed corpus in tests/fuzz/corpus/<target>. Fails on the first crash, leak or
# timeout. Build first with:
#   CC=clang CXX=clang++ cmake -S . -B BUILD_DIR -G Ninja -DLEXQUILL_FUZZ=ON && cmake --build BUILD_DIR
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS [TARGET...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
shift 2
targets=("$@")
here=$(cd "$(dirname "$0")" && pwd)
status=0
[ ${#targets[@]} -gt 0 ] || targets=(reader_steps regexp_replace machine_list filter_terms find_replace save_open)
for target in "${targets[@]}"; do
  binary="$build/tests/fuzz/fuzz_$target"
  if [ ! -x "$binary" ]; then
    echo "missing $binary (configure with -DLEXQUILL_FUZZ=ON)" >&2
    exit 2
  fi
  # New inputs go to a scratch folder; the checked-in seeds stay as they are.
  work=$(mktemp -d)
  artifacts="$build/fuzz-artifacts/$target/"
  mkdir -p "$artifacts"
  echo "== $target (${seconds}s)"
  if ! (cd "$work" && "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
          -artifact_prefix="$artifacts" -print_final_stats=1 "$work" "$here/corpus/$target"); then
    echo "FAILED: $target; reproducer in $artifacts" >&2
    status=1
  fi
  rm -rf "$work"
done
exit $status
