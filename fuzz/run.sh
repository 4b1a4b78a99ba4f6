#!/bin/sh
# Builds the decoder fuzz target with clang and runs it.
# Usage: fuzz/run.sh [BUILD_DIR] [SECONDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
build=${1:-$src/build-fuzz}
seconds=${2:-60}

cmake -S "$src" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZP51_FUZZ=ON -DZP51_SDL=OFF -DZP51_DEMO=OFF -DZP51_BENCH=OFF >/dev/null
cmake --build "$build" -j8 --target implode_decode_fuzz implode_fuzz_seeds

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
"$build/fuzz/implode_fuzz_seeds" "$corpus"
"$build/fuzz/implode_decode_fuzz" -max_total_time="$seconds" -max_len=16384 \
  -print_final_stats=1 "$corpus"
