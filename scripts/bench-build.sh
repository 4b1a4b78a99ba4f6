#!/usr/bin/env bash
# Times `zpissue build` of the demo source with one job against one per
# core, at levels 9 and 1: wall time, CPU time (user + system) and peak RSS,
# each the median of REPS runs; the runs of all variants are interleaved in
# a shuffled order, so a slow spell of the machine spreads over all of them.
#   scripts/bench-build.sh [BUILD_DIR] [REPS]   (build, 9)
set -euo pipefail
build=${1:-build}
reps=${2:-9}
zpissue="$build/tools/zpissue/zpissue"
source="$build/demo-src"
[ -x "$zpissue" ] && [ -f "$source/issue.txt" ] || {
  echo "needs $zpissue and $source (build the tree first)" >&2
  exit 1
}
jobs=$(nproc)
variants=("9 1" "9 $jobs" "1 1" "1 $jobs")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
order=()
for ((r = 0; r < reps; r++)); do
  for v in "${!variants[@]}"; do order+=("$v"); done
done
for v in $(printf '%s\n' "${order[@]}" | shuf); do
  read -r level n <<<"${variants[$v]}"
  /usr/bin/time -f "%e %U %S %M" -o "$scratch/time" \
    "$zpissue" build "$source" "$scratch/out$v" --level "$level" --jobs "$n" >/dev/null
  cat "$scratch/time" >>"$scratch/runs$v"
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '%-18s %10s %10s %12s\n' "zpissue build" "wall s" "CPU s" "peak RSS MB"
for v in "${!variants[@]}"; do
  read -r level n <<<"${variants[$v]}"
  wall=$(awk '{ print $1 }' "$scratch/runs$v" | median)
  cpu=$(awk '{ print $2 + $3 }' "$scratch/runs$v" | median)
  rss=$(awk '{ printf "%.1f\n", $4 / 1024 }' "$scratch/runs$v" | median)
  printf '%-18s %10s %10s %12s\n' "level $level, $n job(s)" "$wall" "$cpu" "$rss"
done
cmp -s "$scratch/out0/ZP#51.EXE" "$scratch/out1/ZP#51.EXE" && cmp -s "$scratch/out0/tables.bin" "$scratch/out1/tables.bin" \
  && echo "one job and $jobs jobs wrote the same files" || { echo "one job and $jobs jobs wrote different files" >&2; exit 1; }
