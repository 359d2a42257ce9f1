#!/bin/bash
# bare-passes.sh BUILD_DIR [ShowFrames options...]: ShowFrames over the show's own data with
# every fragment shader reduced to at most one texture fetch (bench/BareShaders), beside the same
# section with the real shaders, one run right after the other. What is left in the bare run is
# the cost of the show's structure: its passes and their sizes, its geometry, blending and clears.
set -eu
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/env.sh"
build="$(cd "$1" && pwd)"
shift
[ -d "$build/stage/resources/shaders" ] || { echo "no staged show data in $build/stage" >&2; exit 2; }
zz_start_xvfb
work="$(mktemp -d)"
trap 'rm -rf "$work"; [ -n "${ZZ_XVFB_PID:-}" ] && kill "$ZZ_XVFB_PID" 2>/dev/null; true' EXIT
cp -r "$build/stage" "$work/stage"
"$build/bench/BareShaders" "$work/stage/resources/shaders"
sh "$ZZ_ROOT/scripts/pack-resources.sh" "$work/stage" "$work/resources.7z"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
for run in bare real; do
  dir="$work"
  [ "$run" = real ] && dir="$build"
  echo "== $run shaders"
  if ! "$build/bench/ShowFrames" --dir "$dir" "$@" > "$work/$run.txt" 2>&1; then
    tail -n 20 "$work/$run.txt" >&2
    echo "bare-passes: ShowFrames failed with the $run shaders" >&2
    exit 1
  fi
  # A uniform the bare shaders lost would be reported every frame and cost time of its own.
  if grep -q "not found!" "$work/$run.txt"; then
    grep -m 3 "not found!" "$work/$run.txt" >&2
    echo "bare-passes: the $run shaders lack uniforms the effects set" >&2
    exit 1
  fi
  sed -n '/^ShowFrames:/,/^\[Deleting Pools\]/p' "$work/$run.txt" | grep -v '^\[Deleting'
done
