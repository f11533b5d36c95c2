#!/usr/bin/env bash
# Everything on a fresh Debian machine: packages, both programs, every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export BUILD_DIR=${BUILD_DIR:-$root/build}
"$root/scripts/build.sh" -DLEXQUILL_WERROR=ON
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" 2>&1 | tee ctest.log
