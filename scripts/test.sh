#!/usr/bin/env bash
# Everything on a fresh Debian machine: packages, both programs, every test.
#   1. the unit and editor tests again under AddressSanitizer and
#      UndefinedBehaviorSanitizer (build-asan/),
#   2. the fuzz targets for a bounded time each (build-fuzz/, clang),
#   3. the main build (build/, warnings are errors): unit, editor and GUI tests
#      of both programs under Xvfb. Its ctest summary closes the output.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)

# Runs ctest in a build folder; shows the whole log when something fails,
# else only its summary.
run_ctest() {
  local dir=$1; shift
  if ! (cd "$dir" && ctest --output-on-failure -j "$jobs" "$@" >ctest.log 2>&1); then
    cat "$dir/ctest.log"
    exit 1
  fi
  grep -E "tests passed|tests failed" "$dir/ctest.log"
}

echo "== sanitizer build"
BUILD_DIR=$root/build-asan "$root/scripts/build.sh" -DLEXQUILL_WERROR=ON -DLEXQUILL_SANITIZE=ON \
  -DLEXQUILL_GTK3=OFF -DLEXQUILL_FLTK=OFF -DLEXQUILL_BENCH=OFF
run_ctest "$root/build-asan"

if [ -f "$root/tests/fuzz/CMakeLists.txt" ]; then
  echo "== fuzz targets (${FUZZ_SECONDS:=60} s each)"
  CC=clang CXX=clang++ BUILD_DIR=$root/build-fuzz "$root/scripts/build.sh" -DLEXQUILL_FUZZ=ON \
    -DLEXQUILL_GTK3=OFF -DLEXQUILL_FLTK=OFF -DLEXQUILL_BENCH=OFF -DFUZZ_SECONDS="$FUZZ_SECONDS"
  run_ctest "$root/build-fuzz" -L fuzz
fi

echo "== main build"
export BUILD_DIR=${BUILD_DIR:-$root/build}
"$root/scripts/build.sh" -DLEXQUILL_WERROR=ON
cd "$BUILD_DIR"
ctest --output-on-failure -j "$jobs" 2>&1 | tee ctest.log
