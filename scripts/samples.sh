#!/usr/bin/env bash
# The main job: builds the library and its command line, then draws sample barcodes of every
# symbology into PNG files with the built-in picture box.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target halvorin_cli -j "$(nproc)"
out="${1:-out/samples}"
build/release/cli/halvorin samples -o "$out"
echo "Samples are in $out/"
