#!/usr/bin/env bash
# The Debian package as a user gets it: CPack builds it, dpkg -x unpacks it
# into a temporary folder, and the installed headless machine runs a first
# start of the installed demo issue; the desktop entry's command and the man
# pages are there, and the installed zpissue finds the installed reader.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/zp51_*.deb)
dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr

for file in bin/zp51-headless bin/zpissue bin/zpexport bin/zp51-demo libexec/zp51/zp51-reader \
            "share/zp51/demo/ZP#51.EXE" share/zp51/demo/tables.bin \
            share/applications/zp51.desktop share/icons/hicolor/128x128/apps/zp51.png \
            share/man/man1/zp51-demo.1 share/man/man1/zp51-headless.1 \
            share/man/man1/zpissue.1 share/man/man1/zpexport.1; do
  [ -e "$usr/$file" ] || { echo "missing from the package: $file"; exit 1; }
done
exec_line=$(grep '^Exec=' "$usr/share/applications/zp51.desktop")
[ "$exec_line" = "Exec=zp51-demo" ] || { echo "desktop entry runs: $exec_line"; exit 1; }
grep -q 'share/zp51/demo' "$usr/bin/zp51-demo" || { echo "the launcher does not name the demo"; exit 1; }
"$usr/bin/zpissue" --version | grep -q '^zpissue (zp51) ' || { echo "zpissue --version"; exit 1; }

# A first start of the installed demo: music off, VESA, past the start-up
# pictures to the contents, then the exit button.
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
(cd "$work" && "$usr/bin/zp51-headless" --quiet --no-sound --dir "$usr/share/zp51/demo" tour.zps)
[ -s "$work/contents.png" ] || { echo "no screenshot"; exit 1; }
[ -s "$usr/share/zp51/demo/ZP#51.CFG" ] || { echo "no configuration written"; exit 1; }

# The installed zpissue builds with the installed reader (no --reader).
mkdir "$work/src"
printf 'not an issue\n' > "$work/src/issue.txt"
err=$("$usr/bin/zpissue" build "$work/src" "$work/built" 2>&1 || true)
case "$err" in
  *"no reader"*) echo "installed zpissue found no reader: $err"; exit 1 ;;
esac
echo "package test passed"
