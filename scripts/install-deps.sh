#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the tools need.
# Idempotent: does nothing when all of them are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libfreetype-dev libfontconfig-dev fonts-liberation2 libstb-dev libpugixml-dev libpng-dev zlib1g-dev
  libcairo2-dev libmp3lame-dev libimagequant-dev libspng-dev libdeflate-dev
  xvfb xauth xdotool openjdk-17-jdk-headless
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
