#!/usr/bin/env bash
# Installs the Debian packages that building and testing need; does nothing
# when they are all present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libgtk-3-dev libfltk1.3-dev libpcre2-dev libutf8proc-dev
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
  groff ghostscript gsfonts perl
  xvfb xauth x11-utils xfonts-base xdotool imagemagick fonts-dejavu-core
  libx11-dev libxtst-dev gettext python3
)
# Recommended packages are not installed, so the ones the build relies on are
# named: clang's sanitizer and fuzzer runtimes, groff's PDF fonts, X's fonts.
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
