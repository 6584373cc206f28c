#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/fuzz.sh TARGET [SECONDS]
#
# Builds the fuzz targets with AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/
# and runs one (TARGET is a folder name under fuzz/, "INIFile" say) or all of them in turn
# ("all") for SECONDS each (60 by default). Inputs found are kept in build-fuzz/corpus/<TARGET>/,
# a crash, a hang (over 1 s for one input), a leak or an input needing over 2 GB leaves its input
# under fuzz/crashes/ and makes the script exit non-zero. Options after SECONDS go to libFuzzer.
set -euo pipefail
TARNLIGHT_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$TARNLIGHT_ROOT/scripts/setup.sh"

if [ $# -lt 1 ]; then
  echo "usage: $0 TARGET|all [SECONDS] [libFuzzer options...]" >&2
  echo "targets: $(cd "$TARNLIGHT_ROOT/fuzz" && ls -d */Fuzz*.cpp | cut -d/ -f1 | tr '\n' ' ')" >&2
  exit 2
fi
target=$1
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
if [ "$target" != all ] && [ ! -f "$TARNLIGHT_ROOT/fuzz/$target/Fuzz$target.cpp" ]; then
  echo "no fuzz target $target" >&2
  exit 2
fi

tarnlight_install_packages "${TARNLIGHT_FUZZ_PACKAGES[@]}"
build="$TARNLIGHT_ROOT/build-fuzz"
CC=clang CXX=clang++ CXXFLAGS="-O1 -g" tarnlight_build "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DTARNLIGHT_FUZZ=ON -DTARNLIGHT_SANITIZE=ON -DTARNLIGHT_BUILD_TESTS=OFF -DTARNLIGHT_BUILD_BENCH=OFF

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The targets write their files in a temporary folder: in memory where that is possible.
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

# Runs one target; its starting inputs are its own seeds and the test fixtures it lists.
run_target() {
  local name=$1 folder="$TARNLIGHT_ROOT/fuzz/$1"
  shift
  local corpus="$build/corpus/$name" seeds="$build/seeds/$name"
  mkdir -p "$corpus" "$seeds" "$TARNLIGHT_ROOT/fuzz/crashes"
  [ -d "$folder/seeds" ] && cp -r "$folder/seeds/." "$seeds/"
  if [ -f "$folder/fixtures.txt" ]; then
    while read -r fixture; do
      [ -n "$fixture" ] && cp "$TARNLIGHT_ROOT/$fixture" "$seeds/"
    done < <(grep -v '^#' "$folder/fixtures.txt")
  fi
  local options=(-max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$TARNLIGHT_ROOT/fuzz/crashes/$name-")
  [ -f "$folder/dictionary.txt" ] && options+=(-dict="$folder/dictionary.txt")
  echo "== $name: $seconds s"
  "$build/fuzz/Fuzz$name" "${options[@]}" "$@" "$corpus" "$seeds"
}

if [ "$target" = all ]; then
  failed=()
  for folder in "$TARNLIGHT_ROOT"/fuzz/*/; do
    name=$(basename "$folder")
    [ -f "$folder/Fuzz$name.cpp" ] || continue
    run_target "$name" "$@" || failed+=("$name")
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "Faults found by: ${failed[*]} (inputs under fuzz/crashes/)" >&2
    exit 1
  fi
else
  run_target "$target" "$@"
fi
