#!/usr/bin/env bash
# zpexport of the demo issue with one job against one per core: wall time,
# CPU time (user + system) and peak RSS of each, the medians of shuffled,
# interleaved repetitions, and the output's total size.
# usage: scripts/bench-export.sh [BUILD_DIR] [REPETITIONS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
reps=${2:-7}
tool=$build/tools/export/zpexport
issue=$build/demo
[ -x "$tool" ] && [ -f "$issue/ZP#51.EXE" ] || { echo "build $build first" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() {  # run JOBS: one export, its figures appended to $scratch/JOBS
  rm -rf "$scratch/out"
  /usr/bin/time -f "%e %U %S %M" -o "$scratch/time" "$tool" --jobs "$1" "$issue" "$scratch/out"
  read -r wall user sys rss <"$scratch/time"
  echo "$wall $(echo "$user + $sys" | bc) $rss" >>"$scratch/$1"
}

all=$(nproc)
run 1 && run "$all" && rm -f "$scratch/1" "$scratch/$all"  # warm-up
for _ in $(seq "$reps"); do
  for jobs in $(printf '%s\n' 1 "$all" | shuf); do run "$jobs"; done
done
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
printf '%-8s %10s %10s %12s\n' jobs "wall s" "cpu s" "peak RSS KB"
for jobs in 1 "$all"; do
  printf '%-8s %10s %10s %12s\n' "$jobs" "$(cut -d' ' -f1 "$scratch/$jobs" | median)" \
    "$(cut -d' ' -f2 "$scratch/$jobs" | median)" "$(cut -d' ' -f3 "$scratch/$jobs" | median)"
done
echo "output: $(du -sb "$scratch/out" | cut -f1) bytes in $(find "$scratch/out" -type f | wc -l) files"
