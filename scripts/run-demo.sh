#!/usr/bin/env bash
# Sets up, builds and opens the reader on the demo issue in a window.
# The demo issue is built into build/demo/ (ZP#51.EXE, tables.bin); the reader
# runs there, so its ZP#51.CFG and music files are written there too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DZP51_SANITIZE=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)"
cd "$root/build/demo"
exec ./ZP#51.EXE "$@"
