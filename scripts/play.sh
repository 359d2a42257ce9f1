#!/usr/bin/env bash
# Installs what is missing, builds in Release, packs the show's resources and plays it.
# Without a display it runs under Xvfb.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

bash "$ZZ_ROOT/scripts/install-deps.sh"
zz_start_xvfb
zz_configure_build "$ZZ_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-x11}"

cd "$ZZ_ROOT/build/release"
if [ ! -x ./brivane ]; then
  echo "The program is not built yet; the test suite shows what works so far (scripts/test.sh)."
  exit 0
fi
exec ./brivane "$@"
