#!/usr/bin/env bash
# Builds and starts the editor: the GTK3 program, or the X11 one with --x11.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=gtk3
if [ "${1:-}" = "--x11" ]; then folder=x11; shift; fi
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/$folder/mylexquillplus" "$@"
