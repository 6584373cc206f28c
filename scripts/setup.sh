# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by run.sh and test.sh: installs the Debian packages Tarnlight builds with, when missing.
# Sourced, not run.

TARNLIGHT_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev qtkeychain-qt6-dev
  libgl-dev libbenchmark-dev qt6-qpa-plugins tzdata fonts-dejavu-core libsystemd-dev)
# Qt's configuration looks for the keyboard library; a font for CJK characters, which callsign
# names and comments in spots carry and which the spot list's tests draw.
TARNLIGHT_PACKAGES+=(libxkbcommon-dev fonts-droid-fallback)
# The fuzz targets also need clang and its libFuzzer and sanitizer runtimes.
TARNLIGHT_FUZZ_PACKAGES=(clang libclang-rt-dev)

tarnlight_install_packages() {
  local missing=()
  for package in "${TARNLIGHT_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

tarnlight_build() {
  local folder=$1
  shift
  cmake -S "$TARNLIGHT_ROOT" -B "$folder" -G Ninja "$@"
  cmake --build "$folder" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}
