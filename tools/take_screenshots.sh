#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a picture of the real window with each of its five tabs open under Xvfb, the program pointed at
# the local stand-ins of tools/screenshot_servers.py (127.0.0.1 only).
#
#   bash tools/take_screenshots.sh BINARY OUTPUT-FOLDER [WIDTHxHEIGHT] [SCALE] [RBN-CALLSIGN]
#
# The screen is 1600x1000 unless given; SCALE goes to QT_SCALE_FACTOR. Without an RBN callsign the
# window shows the notice of a first start. Needs xvfb, xauth, xdotool and imagemagick.
set -euo pipefail
BINARY=$(realpath "$1")
OUTPUT=$(realpath -m "$2")
SCREEN=${3:-1600x1000}
SCALE=${4:-1}
CALLSIGN=${5:-}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$OUTPUT"
FOLDER=$(mktemp -d)
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$FOLDER"
}
trap cleanup EXIT

LOCAL=http://127.0.0.1:18081
cat >"$FOLDER/Tarnlight.INI" <<EOF
[General]
SecondsBetweenChecks=5
MaximumSpotsInList=100
[ReverseBeaconNetwork]
RBNSpotsEnabled=1
RBNHost=127.0.0.1
RBNPort=17300
RBNCallsign=$CALLSIGN
[URLTemplates]
SOTAAPI=$LOCAL
RSSFeed=$LOCAL/RssFeed
SotawatchAlerts=$LOCAL/alerts.php
Twitter=$LOCAL/search.json?since_id=ZZZZ
Summit=$LOCAL/summit/ZZZZ
Callsign=$LOCAL/callsign/ZZZZ
[Gateway]
SpotliteSpotSubmitURL=$LOCAL/Spotlite/postSpot
EOF

python3 "$ROOT/tools/screenshot_servers.py" "$ROOT/tests/data/sotaapi" 18081 17300 &
PIDS+=($!)
DISPLAY_NUMBER=$((90 + RANDOM % 100))
Xvfb ":$DISPLAY_NUMBER" -screen 0 "${SCREEN}x24" -nolisten tcp &
PIDS+=($!)
export DISPLAY=":$DISPLAY_NUMBER"
sleep 2
TARNLIGHT_FOLDER=$FOLDER QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$SCALE "$BINARY" &
PIDS+=($!)
sleep 12
# Without a window manager nothing gives the window the keyboard: it is given it here.
WINDOW=$(xdotool search --onlyvisible --name Tarnlight | head -1)
xdotool windowfocus --sync "$WINDOW"
# Each tab is opened with Alt and its underlined letter.
for tab in Spots:s Settings:e Logging:l Gateway:r Information:i; do
    xdotool key "alt+${tab#*:}"
    sleep 2
    import -window "$WINDOW" "$OUTPUT/Tab${tab%%:*}.png"
done
