#!/bin/sh
# pack-resources.sh STAGE_DIR ARCHIVE: packs STAGE_DIR/resources/ into ARCHIVE as the program
# reads it (entries "resources/<folder>/<file>", not solid, maximum compression).
# Timestamps are fixed and the entry list sorted, so the same data gives the same archive.
set -eu
stage="$1"
archive="$2"
cd "$stage"
find resources -type f -exec touch -h -d '2000-01-01 00:00:00 UTC' {} +
find resources -type d -exec touch -h -d '2000-01-01 00:00:00 UTC' {} +
list="$(mktemp)"
trap 'rm -f "$list"' EXIT
find resources -type f | LC_ALL=C sort > "$list"
rm -f "$archive"
7z a -bd -bso0 -ms=off -mx=9 -mtc=off -mta=off "$archive" "@$list"
