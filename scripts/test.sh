#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-test/ and runs them (leaks fail too); exits non-zero when any test fails.
set -euo pipefail
TARNLIGHT_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$TARNLIGHT_ROOT/scripts/setup.sh"
tarnlight_install_packages desktop-file-utils
tarnlight_build "$TARNLIGHT_ROOT/build-test" -DCMAKE_BUILD_TYPE=Debug -DTARNLIGHT_SANITIZE=ON
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$TARNLIGHT_ROOT/build-test"
ctest --output-on-failure --parallel "$(nproc)" "$@"
