# shellcheck shell=bash
# What the scripts that run the reader's window share: a scratch folder $work,
# the reader's process id in $reader_pid (empty when none runs), and an exit
# trap that ends the reader and the display (xvfb.sh) and removes the folder.

# shellcheck source=tests/common/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

work=$(mktemp -d)
reader_pid=""
window_script_cleanup() {
  [ -n "$reader_pid" ] && kill "$reader_pid" 2>/dev/null || true
  xvfb_stop
  rm -rf "$work"
}
trap window_script_cleanup EXIT
