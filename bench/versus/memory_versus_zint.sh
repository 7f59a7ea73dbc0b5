#!/usr/bin/env bash
# Peak resident memory (GNU time's %M) of the command line beside zint's where zint does the
# same: the command line alone, one symbol of each kind and output, one read back, and a large
# batch with one job and with every core. The median of RUNS runs of each.
#
#   bench/versus/memory_versus_zint.sh [HALVORIN] [BIG_LINES] [RUNS]
#
# HALVORIN defaults to build/release/cli/halvorin, BIG_LINES to 100000, RUNS to 5; the folder to
# /dev/shm/halvorin-memory-versus (HALVORIN_BENCH_DIR). Needs the zint command line (Debian zint)
# and GNU time (Debian time); a C and a C++ compiler (cc, c++) for the two floors: an empty program
# in each language, linked as the system links them (the C++ one to the shared C++ runtime).
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
halvorin=${1:-$here/build/release/cli/halvorin}
big_lines=${2:-100000}
runs=${3:-5}
dir=${HALVORIN_BENCH_DIR:-/dev/shm/halvorin-memory-versus}
time_cmd=/usr/bin/time

# shellcheck source=bench/versus/common.sh
source "$here/bench/versus/common.sh"
need_tools memory_versus_zint "$halvorin" zint "$time_cmd" cc c++

rm -rf "$dir"
mkdir -p "$dir/h" "$dir/z"
trap 'rm -rf "$dir"' EXIT

make_lines "$big_lines" "$dir/big.txt"
# The floors: what a program that does nothing needs before it draws anything.
printf 'int main(void) { return 0; }\n' > "$dir/empty.c"
printf '#include <string>\nint main(int argc, char**) { return static_cast<int>(std::to_string(argc).size()) - 1; }\n' \
  > "$dir/empty.cpp"
cc -O2 -o "$dir/empty-c" "$dir/empty.c"
c++ -O2 -o "$dir/empty-cpp" "$dir/empty.cpp"
pdf417_text="Seat 14C, gate 3, boarding 06:40; passenger 0042; the rest is filler to 100 chars."

# The median peak in kilobytes of RUNS runs of the command (its output thrown away).
peak() {
  local values=""
  for ((r = 1; r <= runs; r++)); do
    rm -rf "$dir/h" "$dir/z"
    mkdir -p "$dir/h" "$dir/z"
    "$time_cmd" -f '%M' -o "$dir/time.txt" "$@" > /dev/null 2> "$dir/stderr.txt" || {
      cat "$dir/stderr.txt" >&2
      exit 1
    }
    values+="$(tail -n 1 "$dir/time.txt")"$'\n'
  done
  median <<< "$values"
}
mb() { [ -n "$1" ] && awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }' || true; }
row() { printf '%-44s %12s %12s\n' "$1" "$(mb "$2")" "$(mb "${3:-}")"; }

batch_picture=(--scale 1 --bar-height 0.5208333)
zint_batch_picture=(-b 20 --scale=0.5 --height=54 --notext)

echo "peak resident memory, median of $runs runs, $(nproc) cores"
printf '%-44s %12s %12s\n' "" "halvorin" "zint"
row "an empty program (C; C++ for halvorin)" "$(peak "$dir/empty-cpp")" "$(peak "$dir/empty-c")"
row "--version" "$(peak "$halvorin" --version)" "$(peak zint --version)"
row "code128 AB12345678cd, PNG" "$(peak "$halvorin" code128 -o "$dir/h/x.png" AB12345678cd)" \
  "$(peak zint -d AB12345678cd -o "$dir/z/x.png")"
row "code128 AB12345678cd, SVG" "$(peak "$halvorin" code128 -o "$dir/h/x.svg" AB12345678cd)" \
  "$(peak zint -d AB12345678cd -o "$dir/z/x.svg")"
row "pdf417 of 83 characters, PNG" "$(peak "$halvorin" pdf417 -o "$dir/h/x.png" "$pdf417_text")" \
  "$(peak zint -b 55 -d "$pdf417_text" -o "$dir/z/x.png")"
row "code128 AB12345678cd, PDF" "$(peak "$halvorin" code128 -o "$dir/h/x.pdf" AB12345678cd)"
row "code128 AB12345678cd, EPS" "$(peak "$halvorin" code128 -o "$dir/h/x.eps" AB12345678cd)" \
  "$(peak zint -d AB12345678cd -o "$dir/z/x.eps")"
row "code128 AB12345678cd, PNG, --verify" \
  "$(peak "$halvorin" code128 --verify -o "$dir/h/x.png" AB12345678cd)"
row "batch of $big_lines lines, --jobs 1" \
  "$(peak "$halvorin" batch --jobs 1 "${batch_picture[@]}" -o "$dir/h" "$dir/big.txt")" \
  "$(peak zint --batch "${zint_batch_picture[@]}" -o "$dir/z/~~~~~~.png" --input="$dir/big.txt")"
row "batch of $big_lines lines, $(nproc) jobs" \
  "$(peak "$halvorin" batch "${batch_picture[@]}" -o "$dir/h" "$dir/big.txt")"
