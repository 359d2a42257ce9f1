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
if [ "${ZZ_OWN_DISPLAY:-0}" != 1 ]; then
  exec ./brivane "$@"
fi

# Headless: nobody can press "Start!" on a private Xvfb, so press it for them (the launcher's
# defaults: full screen at the display's size, quality "High") and let the show play to its end.
echo "No display: playing under Xvfb ($DISPLAY), starting the show from the launcher with xdotool."
./brivane "$@" &
app=$!
window="$(timeout 30 xdotool search --sync --name '^Vellmar Zazever v.1.0$' 2>/dev/null | head -n 1)"
if [ -z "$window" ]; then
  echo "The launcher did not appear." >&2
  kill "$app" 2>/dev/null
  exit 1
fi
sleep 0.5
xdotool mousemove --window "$window" 172 260 click 1
wait "$app"
