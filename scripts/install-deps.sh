#!/usr/bin/env bash
# Installs the Debian 12 packages zp51 builds and tests with (sudo when not root).
set -euo pipefail
packages=(
  build-essential cmake pkg-config git clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libopenmpt-dev libxmp-dev libstorm-dev libpng-dev zlib1g-dev libopusenc-dev
  console-setup-linux
  xvfb xdotool imagemagick
  emscripten chromium
)
# The browser edition fetches its module player and its test drivers (its own
# and the HTML edition's) with npm; a Node.js that brings its own npm needs no
# Debian npm package.
command -v npm >/dev/null 2>&1 || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
