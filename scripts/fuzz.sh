#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one on its seed corpus for a bounded time.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default 25); TARGETs default to every fuzz/*.cpp that defines a target. The seeds in
# fuzz/corpus/<target>/ are read, never written: what a run finds goes to a working corpus in
# the build folder ($HALVORIN_FUZZ_BUILD, default build/fuzz), which later runs start from too.
# A target that crashes, leaks, trips a sanitizer or one of its own checks leaves its input in
# <build>/fuzz-artifacts/ and makes the script exit with status 1 once every target has run; turn
# such an input into a regression test and add it to the target's seeds.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-25}"
if [ $# -gt 0 ]; then shift; fi
build="${HALVORIN_FUZZ_BUILD:-build/fuzz}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in $(grep -l LLVMFuzzerTestOneInput fuzz/*.cpp); do
    targets+=("$(basename "$source" .cpp)")
  done
fi

echo "== building the fuzz targets in $build"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
# UndefinedBehaviorSanitizer stops at its first report, as the other sanitizers do.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
failed=()
for target in "${targets[@]}"; do
  work="$build/fuzz-corpus/$target"
  seeds="fuzz/corpus/$target"
  log="$build/fuzz-logs/$target.log"
  mkdir -p "$work" "$seeds" "$(dirname "$log")"
  started=$SECONDS
  status=0
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=3072 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$work" "$seeds" \
    >"$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  found="$(sed -n 's/^stat::new_units_added: *//p' "$log")"
  if [ "$status" -eq 0 ]; then
    printf '%-22s %9s executions, %5s new inputs, %3ss, no finding\n' \
      "$target" "${runs:-?}" "${found:-?}" "$((SECONDS - started))"
  else
    printf '%-22s FAILED (status %s) after %ss; the log ends:\n' "$target" "$status" \
      "$((SECONDS - started))"
    tail -n 40 "$log"
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz targets with findings: ${failed[*]} (inputs in $artifacts)"
  exit 1
fi
