#!/bin/sh
# The whole show as a person plays it: the real program on its own Xvfb whose one screen mode is
# 1280 x 720, the launcher driven with xdotool (windowed, quality "Low", "Start!"), the music on
# SDL's dummy audio driver, to the end of the show. Then the log must tell a clean run.
#
#   brivane_run.sh [--cut-tracks] PROGRAM ARCHIVE [LOG]
# PROGRAM runs in a scratch folder holding ARCHIVE (resources.7z); its log is kept in LOG
# (default: a file in the scratch folder, printed on failure). With "-" for ARCHIVE the folder
# has no archive: start-up must fail, report why and end with a non-zero exit code. With
# --cut-tracks the folder holds a copy of ARCHIVE whose resources/tracks/track.data is cut to
# 10 bytes: start-up must fail naming the damaged record, with exit code 1.
set -u
cut_tracks=""
if [ "$1" = "--cut-tracks" ]; then
  cut_tracks=1
  shift
fi
program="$(readlink -f "$1")"
archive="$2"
work="$(mktemp -d /tmp/brivane_run.XXXXXX)"
log="${3:-$work/stdout.txt}"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "---- log ----"
  cat "$log" 2>/dev/null
  exit 1
}

fifo="$work/displayfd"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x720x24 +extension GLX -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
display="$(timeout 10 head -n 1 "$fifo")"
[ -n "$display" ] || fail "Xvfb did not start"
export DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

if [ -n "$cut_tracks" ]; then
  # 7z updates a copy in place; the other entries stay as they were packed.
  cp "$archive" "$work/resources.7z" || fail "cannot copy $archive"
  7z x -o"$work/cut" "$archive" resources/tracks/track.data >/dev/null || fail "no track.data in $archive"
  truncate -s 10 "$work/cut/resources/tracks/track.data"
  (cd "$work/cut" && 7z u -ms=off -mx=9 "$work/resources.7z" resources/tracks/track.data >/dev/null) ||
    fail "cannot update the archive"
elif [ "$archive" != "-" ]; then
  ln -s "$(readlink -f "$archive")" "$work/resources.7z"
fi
(cd "$work" && exec "$program") >"$log" 2>&1 &
app_pid=$!

window="$(timeout 20 xdotool search --sync --name '^Vellmar Zazever v.1.0$' 2>/dev/null | head -n 1)"
[ -n "$window" ] || fail "the launcher did not appear"
act() {  # FLTK handles events on its own time
  "$@"
  sleep 0.3
}
act xdotool mousemove --window "$window" 190 175 click 1                     # "Full screen" off
act xdotool mousemove --window "$window" 350 212 click 1                     # quality list
act xdotool key Up Up Return                                                 # "Low"
act xdotool mousemove --window "$window" 172 260 click 1                     # "Start!"

# The show lasts 150.85 s; loading and a slow frame rate get some slack.
waited=0
while kill -0 "$app_pid" 2>/dev/null; do
  [ "$waited" -ge 300 ] && fail "still running after ${waited} s"
  sleep 1
  waited=$((waited + 1))
done
wait "$app_pid"
status=$?
app_pid=""

if [ -n "$cut_tracks" ]; then
  [ "$status" -eq 1 ] || fail "a start-up on damaged track data ended with exit code $status"
  # The report: the line after "Message from resourceloader" is the reader's.
  message="$(sed -n '/^Message from resourceloader$/{n;p;}' "$log")"
  case "$message" in
    "Corrupt track data '"*) ;;
    *) fail "the report does not name the damage: '$message'" ;;
  esac
  grep -qxF "[Application End]" "$log" || fail "no orderly shutdown"
  grep -q "^Duration : " "$log" && fail "the show ran on damaged data"
  echo "start-up refused the damaged track data, exit code 1: $message"
  exit 0
fi

if [ "$archive" = "-" ]; then
  [ "$status" -ne 0 ] || fail "a failed start-up ended with exit code 0"
  grep -qxF "Message from resourceloader" "$log" || fail "no failure report"
  grep -qxF "[Application End]" "$log" || fail "no orderly shutdown"
  grep -q "^Duration : " "$log" && fail "the show ran without its data"
  echo "start-up failed as it should, exit code $status"
  exit 0
fi

[ "$status" -eq 0 ] || fail "exit code $status"
# "[Demo Init END]" is a verbose line, which this build does not print: the demo start shows as
# "[Demo Init]".
for line in "Run demo" "[Demo Init]" "[Application End]"; do
  grep -qxF -- "$line" "$log" || fail "no line '$line'"
done
grep -q "^FPS = [0-9]" "$log" || fail "no frame rate"
grep -q "^\[Shutting Down\]" "$log" || fail "no shutdown"

grep -q "GL_ERROR" "$log" && fail "an OpenGL error was reported"
grep -qi "not found" "$log" && fail "something was not found"
grep -q "Message from resourceloader" "$log" && fail "start-up reported a failure"
duration="$(sed -n 's/^Duration : (\([0-9]*\)).*/\1/p' "$log" | head -n 1)"
[ -n "$duration" ] || fail "no 'Duration : ' line"
duration="$(expr "$duration" + 0)"  # no leading zeros: not octal
# The first frame past 02:30:850 ends the show; one slow frame later at most.
[ "$duration" -gt 150850 ] && [ "$duration" -lt 152000 ] || fail "duration $duration ms"
grep -F "FPS = " "$log"
echo "ran for $duration ms, exit code 0"
exit 0
