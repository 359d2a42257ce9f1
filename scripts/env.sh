# Sourced by the scripts: a headless display when there is none, and where builds go.
ZZ_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZZ_JOBS="$(nproc 2>/dev/null || echo 4)"

# Starts a private Xvfb unless a display is already usable (or ZZ_FORCE_XVFB=1). Xvfb picks a
# free display number itself (-displayfd), so parallel runs never share or kill each other's server.
# -noreset: otherwise the server resets whenever its last client leaves, and a test program that
# connects during the reset fails to open the display.
zz_start_xvfb() {
  if [ -n "${DISPLAY:-}" ] && [ "${ZZ_FORCE_XVFB:-0}" != 1 ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local fifo n i
  fifo="$(mktemp -u /tmp/zz-xvfb.XXXXXX)"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 +extension GLX -nolisten tcp -noreset -maxclients 1024 \
    3>"$fifo" >/dev/null 2>&1 &
  ZZ_XVFB_PID=$!
  n="$(timeout 10 head -n 1 "$fifo" || true)"
  rm -f "$fifo"
  if [ -z "$n" ]; then
    kill "$ZZ_XVFB_PID" 2>/dev/null
    echo "Could not start Xvfb" >&2
    return 1
  fi
  export DISPLAY=":$n"
  ZZ_OWN_DISPLAY=1  # nobody watches this display: scripts drive the launcher themselves
  trap 'kill $ZZ_XVFB_PID 2>/dev/null' EXIT
  for i in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xvfb on $DISPLAY does not answer" >&2
  return 1
}

zz_configure_build() {  # dir, extra cmake args...
  local dir="$1"; shift
  cmake -S "$ZZ_ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$ZZ_JOBS"
}
