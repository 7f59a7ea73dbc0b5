#!/usr/bin/env bash
# Builds and runs the whole test suite: once in the release build (gcc), then clang-tidy over
# the library (scripts/tidy.sh), then the tests once more under AddressSanitizer +
# UndefinedBehaviorSanitizer with assertions on (clang); then runs every libFuzzer target for a
# bounded time (HALVORIN_FUZZ_SECONDS each, default 25) and the thread test under
# ThreadSanitizer (clang).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"

echo "== release build and tests"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== clang-tidy over the library"
scripts/tidy.sh

echo "== sanitizer build and tests (ASan + UBSan)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== fuzz targets (libFuzzer, ASan + UBSan)"
scripts/fuzz.sh "${HALVORIN_FUZZ_SECONDS:-25}"

echo "== thread test under ThreadSanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan
