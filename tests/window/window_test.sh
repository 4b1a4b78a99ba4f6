#!/usr/bin/env bash
# The reader in a real window under Xvfb: start on the demo issue, get past the
# start-up pictures and open an article with clicks that have no hold (each
# press and release reach the window together), leave the article with a
# right click of 300 ms on its text, compare window screenshots with the headless
# machine's shots of the same states, turn a page with a key and compare
# again, fill a 1366x768 window sharp and centred, leave through the exit
# button (exit code 0), and end a second run, started from another folder,
# with SIGTERM (exit code 0).
# Usage: window_test.sh DEMO_DIR HEADLESS_EXE
set -euo pipefail
. "$(dirname "$0")/../common/window-script.sh"
demo=$1
headless=$2
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

cp "$demo/ZP#51.EXE" "$work/"
# A configuration without music and with the VESA chipset, so no setup runs.
printf '\x00\x00\x01\x02\x4f\x02\x4f\x02\x4f' > "$work/ZP#51.CFG"
mkdir "$work/headless"
cp "$work/ZP#51.EXE" "$work/ZP#51.CFG" "$work/headless/"

xvfb_start 1366x768x24
export SDL_AUDIODRIVER=dummy
# The X, D-Bus and GL libraries under SDL keep allocations past exit; leaks of
# the program itself are checked by the headless runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

start_reader() {  # the reader finds its issue beside itself
  (cd / && exec "$work/ZP#51.EXE" "$@") &
  reader_pid=$!
  wid=$(xdotool search --sync --onlyvisible --name "ZEPHYRILLON #51" | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT
}

click_at() {  # picture coordinates
  xdotool mousemove "$((X + $1))" "$((Y + $2))"
  sleep 0.2
  xdotool mousedown 1; sleep 0.15; xdotool mouseup 1
}

tap_at() {  # picture coordinates; press and release at once
  xdotool mousemove "$((X + $1))" "$((Y + $2))"
  sleep 0.2
  xdotool click 1
}

same_as_headless() {  # window shot, headless shot
  local diff_pixels
  diff_pixels=$(compare -metric AE "$work/$1" "$work/headless/$2" null: 2>&1 || true)
  echo "$1: pixels that differ: $diff_pixels"
  [ "$diff_pixels" = "0" ] || { echo "window and headless shots differ: $1 $2"; exit 1; }
}

# --- run 1: screenshot comparisons and the exit button ---
start_reader --scale 1
sleep 14         # first start-up picture (207 frames) and its fades; the second is up
tap_at 320 240   # leave the second start-up picture
sleep 6          # fade out, contents page, fade in
xdotool mousemove "$((X + 300))" "$((Y + 200))"
sleep 1
import -window "$wid" "$work/window.png"
tap_at 60 150    # the first article's title
sleep 2
xdotool mousemove "$((X + 300))" "$((Y + 200))"
sleep 1
import -window "$wid" "$work/article.png"
# A right click of 300 ms on the text leaves the article for the contents page.
xdotool mousedown 3; sleep 0.3; xdotool mouseup 3
sleep 2
xdotool mousemove "$((X + 310))" "$((Y + 210))"; sleep 0.2
xdotool mousemove "$((X + 300))" "$((Y + 200))"
sleep 1
import -window "$wid" "$work/back.png"
xdotool key Right  # the next page, as the next button would
sleep 1
import -window "$wid" "$work/page2.png"

cat > "$work/headless/tour.zps" <<'SCRIPT'
idle
tap 320 240
idle
move 300 200
wait 5
shot shot.png
tap 60 150
idle
move 300 200
wait 5
shot article.png
press right
wait 18
release right
idle
move 310 210
wait 2
move 300 200
wait 5
key RIGHT
idle
shot page2.png
SCRIPT
(cd "$work/headless" && "$headless" --no-sound tour.zps)

same_as_headless window.png shot.png
same_as_headless article.png article.png
cmp -s "$work/headless/shot.png" "$work/headless/article.png" && { echo "the article did not open"; exit 1; }
same_as_headless back.png shot.png
same_as_headless page2.png page2.png
cmp -s "$work/headless/shot.png" "$work/headless/page2.png" && { echo "Right turned no page"; exit 1; }

# The picture fills a 1366x768 window as a centred 1024x768 rectangle.
xdotool windowmove "$wid" 0 0 windowsize "$wid" 1366 768
sleep 1
xdotool mousemove 5 5
sleep 1
import -window "$wid" "$work/filled.png"
size=$(identify -format '%wx%h' "$work/filled.png")
[ "$size" = "1366x768" ] || { echo "window is $size"; exit 1; }
bars=$(convert "$work/filled.png" \( -clone 0 -crop 170x768+0+0 \) \( -clone 0 -crop 170x768+1196+0 \) \
         -delete 0 -append -format '%[fx:maxima]' info:)
inside=$(convert "$work/filled.png" -crop 1024x768+171+0 -format '%[fx:mean]' info:)
echo "bars: $bars, picture mean: $inside"
[ "$bars" = "0" ] || { echo "the bars beside the picture are not black"; exit 1; }
awk -v m="$inside" 'BEGIN { exit !(m > 0.02) }' || { echo "no picture in the middle"; exit 1; }
xdotool windowsize "$wid" 640 480
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"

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
