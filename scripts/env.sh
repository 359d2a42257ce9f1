# Sourced by the scripts: a headless display when there is none, and where builds go.
ZZ_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZZ_JOBS="$(nproc 2>/dev/null || echo 4)"

# Starts Xvfb on a free display number unless a display is already usable (or ZZ_FORCE_XVFB=1).
zz_start_xvfb() {
  if [ -n "${DISPLAY:-}" ] && [ "${ZZ_FORCE_XVFB:-0}" != 1 ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local n
  for n in $(seq 90 130); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1920x1080x24 +extension GLX -nolisten tcp >/dev/null 2>&1 &
      ZZ_XVFB_PID=$!
      export DISPLAY=":$n"
      local i
      for i in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && { trap 'kill $ZZ_XVFB_PID 2>/dev/null' EXIT; return 0; }
        sleep 0.1
      done
      kill "$ZZ_XVFB_PID" 2>/dev/null
    fi
  done
  echo "Could not start Xvfb" >&2
  return 1
}

zz_configure_build() {  # dir, extra cmake args...
  local dir="$1"; shift
  cmake -S "$ZZ_ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$ZZ_JOBS"
}
