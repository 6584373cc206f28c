#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, builds Tarnlight into build/ and starts it; arguments go to Tarnlight.
set -euo pipefail
TARNLIGHT_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$TARNLIGHT_ROOT/scripts/setup.sh"
tarnlight_install_packages
tarnlight_build "$TARNLIGHT_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNLIGHT_BUILD_TESTS=OFF
exec "$TARNLIGHT_ROOT/build/src/tarnlight" "$@"
