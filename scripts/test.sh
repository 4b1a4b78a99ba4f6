#!/usr/bin/env bash
# Sets up, builds and runs every test: a plain build and an
# AddressSanitizer + UndefinedBehaviorSanitizer build with clang, then a short fuzz run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh"

echo "== plain build =="
cmake -S "$root" -B "$root/build" -DZP51_SANITIZE=OFF >/dev/null
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest --output-on-failure -j"$jobs")

# With clang: its UndefinedBehaviorSanitizer also checks float-to-integer
# conversions, which gcc's does not.
echo "== sanitizer build (clang) =="
cmake -S "$root" -B "$root/build-asan" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZP51_SANITIZE=ON -DZP51_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$jobs")

if [ -x "$root/fuzz/run.sh" ]; then
  echo "== fuzz (${ZP51_FUZZ_SECONDS:-60} s) =="
  "$root/fuzz/run.sh" "$root/build-fuzz" "${ZP51_FUZZ_SECONDS:-60}"
fi
