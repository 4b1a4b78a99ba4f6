# shellcheck shell=bash
# An X display for the scripts that open the reader's window. Source it, then
#   xvfb_start WIDTHxHEIGHTxDEPTH   # exports DISPLAY
#   ...
#   xvfb_stop                       # in the script's exit trap
# ZP51_DISPLAY names a display to use instead (ZP51_DISPLAY=$DISPLAY for the
# one in use; its screen should be at least the size asked for). Without it a
# new Xvfb starts on a display number it finds free itself (-displayfd); a set
# DISPLAY alone is not taken, so that a test run from a desktop does not move
# the desktop's own pointer.
# Needs xdotool to check that a named display answers.

xvfb_pid=""

xvfb_start() {  # SCREEN
  if [ -n "${ZP51_DISPLAY:-}" ]; then
    export DISPLAY=$ZP51_DISPLAY
    local _
    for _ in $(seq 50); do
      xdotool getmouselocation >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    echo "no X display answers at ZP51_DISPLAY=$ZP51_DISPLAY" >&2
    return 1
  fi
  local number_file number=""
  number_file=$(mktemp)
  # Xvfb writes its display number to fd 3 once it takes connections.
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  local _
  for _ in $(seq 100); do
    number=$(head -n 1 "$number_file")
    [ -n "$number" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    xvfb_stop
    return 1
  fi
  export DISPLAY=":$number"
}

xvfb_stop() {  # ends the Xvfb that xvfb_start started, if any
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
