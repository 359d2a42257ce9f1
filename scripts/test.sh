#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless:
#   1. Release build (gcc): every test program under ctest
#   2. AddressSanitizer + UBSan build (clang): every test program again
#   3. libFuzzer build (clang): each fuzz target for a few seconds
# Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

bash "$ZZ_ROOT/scripts/install-deps.sh"

export SDL_AUDIODRIVER=dummy
export SDL_VIDEODRIVER=x11
export LIBGL_ALWAYS_SOFTWARE=1
export ZZ_FORCE_XVFB=1
zz_start_xvfb

echo "== Release build =="
zz_configure_build "$ZZ_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release
echo "== Tests (Release) =="
(cd "$ZZ_ROOT/build/release" && ctest --output-on-failure -j "$ZZ_JOBS" --timeout 600)

echo "== Sanitizer build (ASan + UBSan) =="
zz_configure_build "$ZZ_ROOT/build/asan" -DCMAKE_BUILD_TYPE=Debug -DZZ_SANITIZE=ON -DZZ_BUILD_SHOW_DATA=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
echo "== Tests (ASan + UBSan) =="
# intercept_tls_get_addr=0: the runtime guesses where each dynamic TLS block starts from the bytes
# before it, and when Mesa's block happens to sit 16 bytes past a page start it reads a bogus range;
# the leak check then scans that range and dies ("Tracer caught signal 11"). Only the GL drivers use
# dynamic TLS here, and their allocations are suppressed anyway.
export ASAN_OPTIONS="abort_on_error=0:detect_leaks=1:strict_string_checks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$ZZ_ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$ZZ_ROOT/build/asan" && ctest --output-on-failure -j "$ZZ_JOBS" --timeout 900 -LE no-sanitize)

echo "== Fuzz targets (libFuzzer) =="
zz_configure_build "$ZZ_ROOT/build/fuzz" -DCMAKE_BUILD_TYPE=Debug -DZZ_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
fuzzed=0
mkdir -p "$ZZ_ROOT/build/fuzz/artifacts"
# A malformed archive can make libarchive ask for terabytes; malloc then fails and the library
# reports it, as it would outside the fuzzer, instead of the sanitizer aborting on the request.
export ASAN_OPTIONS="allocator_may_return_null=1:detect_leaks=1"
for f in "$ZZ_ROOT"/build/fuzz/fuzz/*_fuzz; do
  [ -x "$f" ] || continue
  name="$(basename "$f")"
  corpus="$ZZ_ROOT/build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$ZZ_ROOT/fuzz/corpus/$name" ] && seeds=("$ZZ_ROOT/fuzz/corpus/$name")
  echo "-- $name"
  log="$ZZ_ROOT/build/fuzz/$name.log"
  if ! "$f" -max_total_time="${ZZ_FUZZ_SECONDS:-20}" -malloc_limit_mb=2147483647 -print_final_stats=0 \
      -artifact_prefix="$ZZ_ROOT/build/fuzz/artifacts/$name-" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$name failed; the input is under build/fuzz/artifacts/"
    exit 1
  fi
  tail -n 1 "$log"
  fuzzed=$((fuzzed + 1))
done
echo "Fuzz targets run: $fuzzed"
echo "All test stages passed."
