#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, builds Tarnlight for release into build-release/ and makes a Debian package of
# it there (tarnlight_<version>_<arch>.deb). Install it with: sudo apt install ./build-release/tarnlight_*.deb
set -euo pipefail
TARNLIGHT_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$TARNLIGHT_ROOT/scripts/setup.sh"
tarnlight_install_packages dpkg-dev file
tarnlight_build "$TARNLIGHT_ROOT/build-release" -DCMAKE_BUILD_TYPE=Release -DTARNLIGHT_BUILD_TESTS=OFF \
  -DTARNLIGHT_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr
cd "$TARNLIGHT_ROOT/build-release"
cpack -G DEB
ls -1 "$TARNLIGHT_ROOT"/build-release/tarnlight_*.deb
