#!/usr/bin/env bash
# Installs what zp51 builds and tests with on Debian 12 (sudo when not root):
# the Debian packages, then the npm packages of the browser edition and of the
# browser tests, each pinned by the package-lock.json of its folder. This is
# the one step that uses the network; the build itself never does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
packages=(
  build-essential cmake pkg-config git clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libopenmpt-dev libxmp-dev libstorm-dev libpng-dev zlib1g-dev libopusenc-dev
  console-setup-linux
  xvfb xdotool x11-utils imagemagick
  emscripten chromium
  dpkg-dev lintian man-db desktop-file-utils
)
# A Node.js that brings its own npm needs no Debian npm package.
command -v npm >/dev/null 2>&1 || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm ci installs exactly what each lock names (puppeteer-core downloads no
# browser: the tests drive the system Chromium). The copy of the lock beside
# node_modules tells the build that the packages are there and current.
for folder in front/web/npm tests/web tests/export/browser; do
  dir=$root/$folder
  mark=$dir/node_modules/.zp51-package-lock.json
  cmp -s "$dir/package-lock.json" "$mark" 2>/dev/null && continue
  echo "== npm ci in $folder =="
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
  cp "$dir/package-lock.json" "$mark"
done
