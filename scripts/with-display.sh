#!/bin/sh
# with-display.sh COMMAND...: runs COMMAND with an X display, under a private Xvfb when there is
# none (build steps that need an OpenGL context use it).
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec env SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-x11}" "$@"
fi
exec env SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 640x480x24 +extension GLX -noreset" "$@"
