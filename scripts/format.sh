#!/usr/bin/env bash
# Formats the C++ sources with clang-format and the rules in .clang-format.
#   scripts/format.sh            rewrites every file that does not follow them
#   scripts/format.sh --check    changes nothing; lists what differs and fails if anything does
# Files named after the option are taken instead of every source of the tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
check=false
if [ "${1:-}" = "--check" ]; then
  check=true
  shift
fi
if [ $# -gt 0 ]; then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find base ui lexquill app tests -name '*.cpp' -o -name '*.h' | sort)
fi
if $check; then
  clang-format --style=file --dry-run --Werror "${files[@]}"
else
  clang-format --style=file -i "${files[@]}"
fi
