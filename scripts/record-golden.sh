#!/usr/bin/env bash
# Records the golden screens (tests/golden/ref) again after an intended change
# of what the reader shows. Look at every changed image before committing it:
#   git diff --stat tests/golden/ref
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target golden_tests
rm -f "$root"/tests/golden/ref/*.png "$root"/tests/golden/ref/*.txt
(cd "$build/tests/golden" && ZP51_SOURCE_DIR="$root" ZP51_GOLDEN_RECORD=1 ./golden_tests)
git -C "$root" status --short tests/golden/ref
