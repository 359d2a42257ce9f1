#!/bin/sh
# refused.sh TEXT PROGRAM [ARGS...]: PROGRAM must refuse its command line, that is exit non-zero
# (not by a signal), print TEXT, which names the option and the value, and its usage line.
text="$1"
shift
out="$("$@" 2>&1)"
status=$?
printf '%s\n' "$out"
if [ "$status" -eq 0 ] || [ "$status" -ge 128 ]; then
  echo "refused.sh: exit status $status, not a refusal" >&2
  exit 1
fi
printf '%s\n' "$out" | grep -qF -- "$text" || { echo "refused.sh: no '$text' in the output" >&2; exit 1; }
printf '%s\n' "$out" | grep -q '^usage: ' || { echo "refused.sh: no usage line" >&2; exit 1; }
