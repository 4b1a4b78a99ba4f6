#!/usr/bin/env bash
# The Debian package as a user gets it: CPack builds it, lintian finds no
# error or warning in it, dpkg -x unpacks it into a temporary folder, and then
# the installed files are looked at and run: the man pages' sections, no path
# of the build or source tree in any installed program, the desktop entry,
# the launcher's --help and --version, a first start of the installed demo
# (on the headless machine and as its own program), the installed zpissue
# building with the installed reader (and a copied one finding none), `zpissue
# web` with the installed page, and the window's class, icon and screenshot.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR [sanitized]
# (a sanitizer build's programs keep their source paths for their reports).
set -euo pipefail
. "$(dirname "$0")/../common/window-script.sh"
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
sanitized=${3:-}
fail() { echo "$*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null 2>&1) || fail "cpack failed"
deb=$(ls "$work"/out/zp51_*.deb)

if command -v lintian >/dev/null; then
  lintian --pedantic "$deb" > "$work/lintian.txt" 2>&1 || true
  if grep -E '^(E|W): ' "$work/lintian.txt"; then fail "lintian reports errors or warnings"; fi
else
  echo "lintian is not installed (scripts/install-deps.sh installs it): not checked"
fi

dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr
demo="$usr/libexec/zp51/demo"
for file in bin/zp51-headless bin/zpissue bin/zpexport bin/zp51-demo libexec/zp51/zp51-reader \
            "libexec/zp51/demo/ZP#51.EXE" libexec/zp51/demo/tables.bin \
            share/applications/zp51.desktop share/icons/hicolor/128x128/apps/zp51.png \
            share/doc/zp51/copyright share/doc/zp51/changelog.gz share/doc/zp51/THIRD-PARTY.md; do
  [ -e "$usr/$file" ] || fail "missing from the package: $file"
done
grep -q '^License: Expat~Bolkhovityanov' "$usr/share/doc/zp51/copyright" || fail "copyright: no font notice"

# Man pages: compressed, rendered without complaint, with every section.
for page in zp51-demo zp51-headless zpissue zpexport; do
  file=$usr/share/man/man1/$page.1.gz
  [ -e "$file" ] || fail "missing man page $page.1.gz"
  text=$(MANWIDTH=80 man --warnings -l "$file" 2>"$work/man-warnings.txt")
  [ -s "$work/man-warnings.txt" ] && fail "man $page: $(cat "$work/man-warnings.txt")"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || fail "man $page has no $section section"
  done
  grep -q "^ *$page — " <<<"$text" || fail "man $page: NAME does not name $page"
  grep -F -e "$build" -e "$source" -e "$work" <<<"$text" && fail "man $page names a build path"
  grep -q '/usr/share/doc/zp51' <<<"$text" || fail "man $page does not name the installed documentation"
  # Every option and subcommand the program's usage lists is in its man page.
  usage=$("$usr/bin/$page" --help)
  for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$usage" | sort -u); do
    grep -q -- "$option" <<<"$text" || fail "man $page does not describe $option"
  done
  for command in $(sed -n "s/^\(usage:\)\{0,1\} *$page \([a-z][a-z]*\).*/\2/p" <<<"$usage" | sort -u); do
    grep -q "^ *$page $command" <<<"$text" || fail "man $page does not describe $page $command"
  done
done

# No path of the build or the source tree in an installed program.
if [ -z "$sanitized" ]; then
  while IFS= read -r -d '' file; do
    if strings -a "$file" | grep -F -e "$build" -e "$source" | head -n 3 | grep .; then
      fail "${file#"$work/root"} holds a path of the build tree"
    fi
  done < <(find "$work/root" -type f -print0)
else
  echo "a sanitizer build: its programs' paths are not checked"
fi

entry=$usr/share/applications/zp51.desktop
grep -qx 'Exec=zp51-demo' "$entry" || fail "desktop entry runs: $(grep '^Exec=' "$entry")"
grep -qx 'StartupWMClass=zp51' "$entry" || fail "desktop entry has no StartupWMClass=zp51"
grep -q '^Keywords=.' "$entry" || fail "desktop entry has no Keywords"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi

# The launcher only prints for --help and --version.
export HOME=$work/home XDG_DATA_HOME=$work/home/data
mkdir -p "$HOME"
[[ "$("$usr/bin/zp51-demo" --help)" == "usage: zp51-demo "* ]] || fail "zp51-demo --help"
# Its --dir is the launcher's own; the reader's default does not apply.
usage=$("$usr/bin/zp51-demo" --help)
grep -q -- '--dir DIR .*instead of the demo' <<<"$usage" || fail "zp51-demo --help: --dir"
grep -q 'folder of this program' <<<"$usage" && fail "zp51-demo --help names the reader's default"
grep -q -- '--fullscreen' <<<"$usage" || fail "zp51-demo --help lost the reader's options"
[ "$("$usr/bin/zp51-demo" --version)" = "zp51-demo (zp51) $("$usr/bin/zpissue" --version | cut -d' ' -f3)" ] ||
  fail "zp51-demo --version: $("$usr/bin/zp51-demo" --version)"
[ -z "$(ls -A "$HOME")" ] || fail "zp51-demo --help or --version wrote $(ls -A "$HOME")"

# The installed demo's archive is whole (its reader was stripped before the
# archive went on), and the program itself starts into its set-up.
"$usr/bin/zpissue" list "$demo" > "$work/list.txt"
grep -q 'decoded -1' "$work/list.txt" && fail "an item of the installed demo does not decode"
mkdir "$work/run" && ln -s "$demo/ZP#51.EXE" "$work/run/ZP#51.EXE"
code=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 3 "$demo/ZP#51.EXE" --dir="$work/run" \
  > "$work/run.txt" 2>&1 || code=$?
[ "$code" -eq 124 ] || fail "the installed demo ended with $code: $(cat "$work/run.txt")"
grep -q SETUP "$work/run.txt" || fail "the installed demo showed no set-up: $(cat "$work/run.txt")"

# A first start of the installed demo on the headless machine: music off,
# VESA, past the start-up pictures to the contents, then the exit button.
cat > "$work/tour.zps" <<'SCRIPT'
idle
key n
idle
key 1
idle
click 320 240
idle
shot contents.png
click 580 448
SCRIPT
cp -r "$demo" "$work/demo"
(cd "$work" && "$usr/bin/zp51-headless" --quiet --no-sound --dir "$work/demo" tour.zps)
[ -s "$work/contents.png" ] || fail "no screenshot"
[ -s "$work/demo/ZP#51.CFG" ] || fail "no configuration written"

# The installed zpissue builds with the installed reader; a copy of it
# elsewhere finds no reader (and none of a build tree).
"$usr/bin/zpexport" --source "$demo" "$work/src" 2>/dev/null
"$usr/bin/zpissue" build "$work/src" "$work/built"
"$usr/bin/zpissue" list "$work/built" | cmp -s - "$work/list.txt" || fail "the rebuilt demo differs"
mkdir "$work/elsewhere" && cp "$usr/bin/zpissue" "$work/elsewhere/"
err=$("$work/elsewhere/zpissue" build "$work/src" "$work/built2" 2>&1) && fail "a copied zpissue built"
case "$err" in *"no reader"*) ;; *) fail "a copied zpissue: $err" ;; esac

# zpissue web with the installed page, or a message saying it is not there.
if [ -e "$build/web/zp51.wasm" ]; then
  [ -e "$usr/share/zp51/web/index.html" ] && [ -e "$usr/share/zp51/web/zp51.wasm" ] ||
    fail "the browser edition's page is not installed"
  [ -e "$usr/share/zp51/web/ZP#51.EXE" ] && fail "the build's demo issue went into the page"
  "$usr/bin/zpissue" web "$demo" "$work/site"
  [ -s "$work/site/ZP#51.EXE" ] && [ -s "$work/site/zp51.wasm" ] || fail "zpissue web made no site"
else
  err=$("$usr/bin/zpissue" web "$demo" "$work/site" 2>&1) && fail "zpissue web without a page"
  case "$err" in *"built without it"*) ;; *) fail "zpissue web: $err" ;; esac
fi

# The window: its class and icon, and F12 naming the screenshot on standard
# error and in the title.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null; then
  xvfb_start 1024x768x24
  mkdir -p "$XDG_DATA_HOME/zp51/demo"
  # Music off and the VESA chipset, so no set-up runs.
  printf '\x00\x00\x01\x02\x4f\x02\x4f\x02\x4f' > "$XDG_DATA_HOME/zp51/demo/ZP#51.CFG"
  SDL_AUDIODRIVER=dummy "$usr/bin/zp51-demo" > /dev/null 2> "$work/window.txt" &
  reader_pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --classname '^zp51$' | head -n 1)
  [ -n "$wid" ] || fail "no window of class zp51"
  class=$(xprop -id "$wid" WM_CLASS)
  [[ "$class" == *'= "zp51", "zp51"' ]] || fail "$class"
  icon=$(xprop -id "$wid" -notype 32c _NET_WM_ICON)
  [[ "$icon" == "_NET_WM_ICON = 64, 64, "* ]] || fail "the window has no 64x64 icon: ${icon:0:80}"
  sleep 1
  xdotool key --window "$wid" F12
  shot="$XDG_DATA_HOME/zp51/demo/zp51-shot-000.png"
  for _ in $(seq 50); do [ -s "$shot" ] && break; sleep 0.1; done
  [ -s "$shot" ] || fail "F12 saved no screenshot"
  sleep 0.3
  grep -qx "ZP#51.EXE: screenshot saved as $shot" "$work/window.txt" ||
    fail "F12 said: $(cat "$work/window.txt")"
  title=$(xdotool getwindowname "$wid")
  [[ "$title" == *zp51-shot-000.png ]] || fail "the title does not name the screenshot: $title"
  kill "$reader_pid"
  wait "$reader_pid" || true
  reader_pid=""
else
  echo "no Xvfb, xdotool or xprop: the window is not checked"
fi
echo "package test passed"
