#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the library's own sources (every area, the
# command line and the Python module; not the tests, benchmarks or fuzz targets), one file per
# core, and fails on any finding. It reads the release build's compile database, configuring
# that build first (nothing needs to be built). HALVORIN_TIDY_JOBS sets the number of files at
# once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${HALVORIN_TIDY_JOBS:-$(nproc)}"
tidy="$(command -v clang-tidy-14 || command -v clang-tidy)"
runner="$(command -v run-clang-tidy-14 || command -v run-clang-tidy)"

cmake --preset release >/dev/null
areas="api|cli|component|format|image|io|paint|picturebox|python|runtime|symbologies|text"
# The runner prints each file's command line and clang-tidy's count of the warnings it left
# out (those in other libraries' headers), all in colour: only the findings are kept, plain.
set +e
"$runner" -clang-tidy-binary "$tidy" -p build/release -j "$jobs" -quiet "^$root/($areas)/" 2>&1 |
  sed -ru 's/\x1b\[[0-9;]*m//g' |
  grep --line-buffered -vE '^(\S*clang-tidy\S* .* -quiet |[0-9]+ warnings? generated\.$)'
status="${PIPESTATUS[0]}"
set -e
if [ "$status" -ne 0 ]; then
  echo "tidy: findings above (or clang-tidy failed); fix them, or suppress one with" \
       "// NOLINT(check) and the reason on the same line" >&2
  exit 1
fi
echo "tidy: clean"
