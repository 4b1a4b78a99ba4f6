#!/usr/bin/env bash
# The browser build's decoder against the native one on the same streams
# (every item stream of the demo issue): decode_bench built natively (-O2,
# the project's build) and with emscripten in the page's settings, run in
# node (V8, the engine of the page's browser; its fetch is turned off, which this
# emscripten's loader mistakes for a browser's). Variants: the page's flags
# without the ASYNCIFY remove list (the decoder instrumented), with it, and
# with -O3 and -O3 -msimd128. Each runs REPS times, shuffled and
# interleaved; printed are the medians of MB/s and of the ratio to native
# within each round (which holds when the machine's speed drifts).
# With Chromium and the browser test's puppeteer-core in the build, the
# page's own settings also run in a page ("page").
# usage: scripts/bench-web-decode.sh [BUILD_DIR] [REPS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
reps=${2:-5}
issue=$build/demo/ZP#51.EXE
native=$build/bench/web/decode_bench
[ -x "$native" ] && [ -f "$issue" ] || { echo "build $build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The page's compile and link settings (front/web/CMakeLists.txt) that bear on speed.
sources=("$root/bench/web/DecodeBench.cpp" "$root/archive/Tables.cpp" "$root/implode/Decoder.cpp")
common=(-std=c++20 -I"$root" -fexceptions -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
        -sASYNCIFY_IMPORTS=zp_wait -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
        -sENVIRONMENT=node -sNODERAWFS=1)
remove=(-sASYNCIFY_REMOVE=@"$root/front/web/AsyncifyRemove.json")
build_variant() {  # NAME FLAGS...
  local name=$1
  shift
  NODE_PATH=/usr/share/nodejs em++ "${common[@]}" "$@" "${sources[@]}" -o "$work/$name.js" 2>/dev/null
}
build_variant instrumented -O2
build_variant o2 -O2 "${remove[@]}"
build_variant o3 -O3 "${remove[@]}"
build_variant o3simd -O3 -msimd128 "${remove[@]}"

variants=(native instrumented o2 o3 o3simd)
chromium=$(command -v chromium || command -v chromium-browser || true)
puppeteer=$build/web-test-npm/node_modules
if [ -n "$chromium" ] && [ -d "$puppeteer/puppeteer-core" ]; then
  mkdir "$work/page"
  cp "$issue" "$work/page/issue.bin"
  NODE_PATH=/usr/share/nodejs em++ "${common[@]/-sENVIRONMENT=node/-sENVIRONMENT=web}" -O2 \
    "${remove[@]}" -sNODERAWFS=0 -sINVOKE_RUN=0 -sEXPORTED_RUNTIME_METHODS=FS,callMain \
    "${sources[@]}" -o "$work/page/decode_bench.js" 2>/dev/null
  variants+=(page)
fi
run() {  # VARIANT: one run, its MB/s appended to $work/VARIANT.mbs
  local line
  if [ "$1" = native ]; then
    line=$("$native" "$issue" 40)
  elif [ "$1" = page ]; then
    line=$(NODE_PATH=$puppeteer node "$root/bench/web/page-bench.cjs" "$work/page" "$chromium")
  else
    line=$(node --no-experimental-fetch "$work/$1.js" "$issue" 40)
  fi
  echo "$round $(echo "$line" | sed 's/.*, \([0-9.]*\) MB\/s/\1/')" >>"$work/$1.mbs"
  echo "$line" | sed 's/.*(check \([0-9a-f]*\)).*/\1/' >>"$work/checks"
}
for round in $(seq "$reps"); do
  for v in $(printf '%s\n' "${variants[@]}" | shuf); do run "$v"; done
done
[ "$(sort -u "$work/checks" | wc -l)" = 1 ] || { echo "the variants decode differently" >&2; exit 1; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
printf '%-14s %8s %10s\n' variant "MB/s" "x native"
for v in "${variants[@]}"; do
  m=$(cut -d' ' -f2 "$work/$v.mbs" | median)
  r=$(awk 'NR == FNR {n[$1] = $2; next} {print $2 / n[$1]}' "$work/native.mbs" "$work/$v.mbs" |
      median)
  printf '%-14s %8s %10.2f\n' "$v" "$m" "$r"
done
