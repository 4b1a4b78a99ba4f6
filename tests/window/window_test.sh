#!/usr/bin/env bash
# The reader in a real window under Xvfb: start on the demo issue, click
# through the start-up pictures, compare a window screenshot with the headless
# machine's shot of the same state, leave through the exit button (exit code 0),
# and end a second run with SIGTERM (exit code 0).
# Usage: window_test.sh DEMO_DIR HEADLESS_EXE
set -euo pipefail
demo=$1
headless=$2
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
reader_pid=""
cleanup() {
  [ -n "$reader_pid" ] && kill "$reader_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp "$demo/ZP#51.EXE" "$work/"
# A configuration without music and with the VESA chipset, so no setup runs.
printf '\x00\x00\x01\x02\x4f\x02\x4f\x02\x4f' > "$work/ZP#51.CFG"
mkdir "$work/headless"
cp "$work/ZP#51.EXE" "$work/ZP#51.CFG" "$work/headless/"

display=":$((100 + RANDOM % 400))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
export SDL_AUDIODRIVER=dummy
# The X, D-Bus and GL libraries under SDL keep allocations past exit; leaks of
# the program itself are checked by the headless runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

start_reader() {
  (cd "$work" && exec ./ZP#51.EXE --scale 1) &
  reader_pid=$!
  wid=$(xdotool search --sync --onlyvisible --name "ZEPHYRILLON #51" | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT
}

click_at() {  # picture coordinates
  xdotool mousemove "$((X + $1))" "$((Y + $2))"
  sleep 0.2
  xdotool mousedown 1; sleep 0.15; xdotool mouseup 1
}

# --- run 1: screenshot comparison and the exit button ---
start_reader
sleep 14         # first start-up picture (207 frames) and its fades; the second is up
click_at 320 240 # leave the second start-up picture
sleep 6          # fade out, contents page, fade in
xdotool mousemove "$((X + 300))" "$((Y + 200))"
sleep 1
import -window "$wid" "$work/window.png"

cat > "$work/headless/tour.zps" <<'SCRIPT'
idle
click 320 240
idle
move 300 200
wait 5
shot shot.png
SCRIPT
(cd "$work/headless" && "$headless" --no-sound tour.zps)

diff_pixels=$(compare -metric AE "$work/window.png" "$work/headless/shot.png" null: 2>&1 || true)
echo "pixels that differ: $diff_pixels"
[ "$diff_pixels" = "0" ] || { echo "window and headless shots differ"; exit 1; }

click_at 580 448  # the exit button
code=0
wait "$reader_pid" || code=$?
reader_pid=""
[ "$code" = "0" ] || { echo "exit button: exit code $code"; exit 1; }

# --- run 2: SIGTERM takes the orderly exit ---
start_reader
sleep 2
kill -TERM "$reader_pid"
code=0
wait "$reader_pid" || code=$?
reader_pid=""
[ "$code" = "0" ] || { echo "SIGTERM: exit code $code"; exit 1; }
echo "window test passed"
