#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks what a desktop needs to find and start the
# program: the executable, a valid menu entry, the icon the entry names, the documentation; then
# starts the installed program once and checks that it fills a fresh folder with its defaults.
# Arguments: the build folder, the version the program shows.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/tarnlight" ] || fail "no executable bin/tarnlight"
entry=$prefix/share/applications/tarnlight.desktop
[ -f "$entry" ] || fail "no menu entry"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the menu entry does not validate"
fi
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon_name=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$prefix/bin/$exec_name" ] || fail "the entry starts '$exec_name', which is not installed"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "no scalable icon '$icon_name'"
for size in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon_name.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  head -c 8 "$png" | od -An -c | grep -q 'P   N   G' || fail "the ${size}x${size} icon is no PNG"
done
[ -f "$prefix/share/doc/tarnlight/README.md" ] || fail "no README in the documentation folder"

# The user unit starts the installed program without a window and lets systemd reload and stop it.
unit=$prefix/lib/systemd/user/tarnlight.service
[ -f "$unit" ] || fail "no systemd user unit"
grep -qx "ExecStart=$prefix/bin/tarnlight --headless" "$unit" || fail "the unit does not start the installed program"
grep -Eqx 'Type=(notify|simple)' "$unit" || fail "the unit has no service type"
grep -qx 'ExecReload=/bin/kill -HUP $MAINPID' "$unit" || fail "the unit cannot reload the program"

# The installed program, started in an empty folder, copies its bundled defaults there, writes its
# launch line and closes normally on a stop signal.
folder=$work/folder
mkdir "$folder"
TARNLIGHT_FOLDER=$folder QT_QPA_PLATFORM=offscreen "$prefix/bin/tarnlight" DELAY=600 &
pid=$!
for _ in $(seq 1 100); do
  [ -f "$folder/Tarnlight.INI" ] && break
  [ -f "$folder/TarnlightEventLog.txt" ] && grep -q . "$folder/TarnlightEventLog.txt" && break
  sleep 0.1
done
sleep 0.5
kill -TERM "$pid"
wait "$pid" || fail "the installed program did not close normally"
for file in notify.wav ding.wav chimes.wav SOTAWebsites.INI Tarnlight_InstallationAndUserGuide.pdf; do
  [ -f "$folder/$file" ] || fail "the installed program did not copy $file"
done
[ -f "$folder/Tarnlight.INI" ] || fail "the installed program saved no settings on closing"
grep -q "Tarnlight v$version launching" "$folder/TarnlightEventLog.txt" ||
  fail "the installed program does not call itself version $version"
echo "1 passed, 0 failed"
