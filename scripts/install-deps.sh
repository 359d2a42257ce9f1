#!/usr/bin/env bash
# Installs the Debian packages the build, the show and the test suite need; only missing ones.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl1.2-dev libfltk1.3-dev libglew-dev libglu1-mesa-dev libgl-dev libgl1-mesa-dri
  libdevil-dev libnoise-dev libarchive-dev libmpg123-dev libfreetype-dev fonts-dejavu-core
  libpng-dev zlib1g-dev
  libgtest-dev p7zip-full lame
  xvfb xauth xdotool x11-utils imagemagick
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
