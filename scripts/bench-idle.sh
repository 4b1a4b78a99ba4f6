#!/usr/bin/env bash
# The reader's window at rest under Xvfb: started on the demo issue, taken to
# its first contents page, then left alone; over SECONDS it reports the CPU
# the process used (per cent of one core) and its wake-ups per second (the
# context switches of all its threads), once with the music off and once on
# (the sound going to SDL's file driver, written to /dev/null).
# usage: scripts/bench-idle.sh [DEMO_DIR] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tests/common/window-script.sh"
demo=${1:-$root/build/demo}
seconds=${2:-60}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
cp "$demo/ZP#51.EXE" "$work/"
xvfb_start 1366x768x24
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() {
  cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ {n += $2} END {print n}'
}

measure() {  # measure MUSIC(0/1) AUDIODRIVER
  printf "\\x0$1\\x00\\x01\\x02\\x4f\\x02\\x4f\\x02\\x4f" >"$work/ZP#51.CFG"
  SDL_AUDIODRIVER=$2 SDL_DISKAUDIOFILE=/dev/null "$work/ZP#51.EXE" --scale 1 &
  reader_pid=$!
  local wid
  wid=$(xdotool search --sync --onlyvisible --name "ZEPHYRILLON #51" | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  sleep 14  # the first start-up picture and its fades
  xdotool mousemove "$((X + 320))" "$((Y + 240))" click 1
  sleep 6   # the second picture fades out, the contents page in
  xdotool mousemove "$((X + 300))" "$((Y + 200))"
  sleep 2
  local cpu0 sw0 cpu1 sw1
  cpu0=$(cpu_ticks "$reader_pid"); sw0=$(switches "$reader_pid")
  sleep "$seconds"
  cpu1=$(cpu_ticks "$reader_pid"); sw1=$(switches "$reader_pid")
  kill "$reader_pid"; wait "$reader_pid" || true
  reader_pid=""
  echo "music $([ "$1" = 1 ] && echo on || echo off): $(echo "scale=2; 100 * ($cpu1 - $cpu0) / $ticks / $seconds" | bc)% of a core, $(echo "scale=1; ($sw1 - $sw0) / $seconds" | bc) wake-ups/s over ${seconds} s"
}

measure 0 disk
measure 1 disk
