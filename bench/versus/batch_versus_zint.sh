#!/usr/bin/env bash
# `halvorin batch` beside `zint --batch` on the same Code 128 lines, written as PNG files into a
# RAM disk (so that the disk is not what is measured): both one module a pixel, no text, pictures
# of the same size (zint's bars 54 pixels high, ours 50 with our 2 modules of white above and
# below). Each run's wall time and peak resident memory (as /usr/bin/time gives them) for
# `--jobs 1`, for every core and for zint; the medians of the runs and their ratios. Then the
# peak memory of one symbol drawn by each command line, and of a larger batch (the peaks of each
# kind of call, PDF and --verify among them, are memory_versus_zint.sh's).
#
#   bench/versus/batch_versus_zint.sh [HALVORIN] [LINES] [RUNS] [BIG_LINES]
#
# HALVORIN defaults to build/release/cli/halvorin, LINES to 20000, RUNS to 5, BIG_LINES to
# 100000; the folder to /dev/shm/halvorin-batch-versus (HALVORIN_BENCH_DIR). Needs the zint
# command line (Debian zint) and GNU time (Debian time).
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
halvorin=${1:-$here/build/release/cli/halvorin}
lines=${2:-20000}
runs=${3:-5}
big_lines=${4:-100000}
dir=${HALVORIN_BENCH_DIR:-/dev/shm/halvorin-batch-versus}
time_cmd=/usr/bin/time

# shellcheck source=bench/versus/common.sh
source "$here/bench/versus/common.sh"
need_tools batch_versus_zint "$halvorin" zint "$time_cmd"

rm -rf "$dir"
mkdir -p "$dir"
trap 'rm -rf "$dir"' EXIT

make_lines "$lines" "$dir/lines.txt"
make_lines "$big_lines" "$dir/big.txt"

ours_picture=(--scale 1 --bar-height 0.5208333)  # 50 pixels at 96 dpi
zint_picture=(-b 20 --scale=0.5 --height=54 --notext)

# Runs a command with its output folder made empty first; prints "SECONDS KILOBYTES".
measure() {
  local out=$1
  shift
  rm -rf "$out"
  mkdir -p "$out"
  "$time_cmd" -f '%e %M' -o "$dir/time.txt" "$@" > /dev/null 2> "$dir/stderr.txt" || {
    cat "$dir/stderr.txt" >&2
    exit 1
  }
  cat "$dir/time.txt"
}

ours_one() { measure "$dir/h" "$halvorin" batch --jobs 1 "${ours_picture[@]}" -o "$dir/h" "$1"; }
ours_all() { measure "$dir/h" "$halvorin" batch "${ours_picture[@]}" -o "$dir/h" "$1"; }
zint_one() { measure "$dir/z" zint --batch "${zint_picture[@]}" -o "$dir/z/~~~~~~.png" --input="$1"; }

declare -A seconds memory
for name in ours_one ours_all zint_one; do
  seconds[$name]=""
  memory[$name]=""
done
# Interleaved, so that a drift of a shared machine falls on all three.
for ((r = 1; r <= runs; r++)); do
  for name in ours_one ours_all zint_one; do
    read -r s m < <($name "$dir/lines.txt")
    seconds[$name]+="$s"$'\n'
    memory[$name]+="$m"$'\n'
  done
done

cores=$(nproc)
echo "halvorin batch and zint --batch: $lines Code 128 lines into $dir, $runs runs, $cores cores"
printf '%-28s %10s %10s %12s\n' "" "seconds" "zint/us" "peak memory"
zint_s=$(median <<< "${seconds[zint_one]}")
for name in ours_one ours_all zint_one; do
  s=$(median <<< "${seconds[$name]}")
  m=$(median <<< "${memory[$name]}")
  case $name in
    ours_one) label="halvorin batch --jobs 1" ;;
    ours_all) label="halvorin batch ($cores jobs)" ;;
    zint_one) label="zint --batch" ;;
  esac
  printf '%-28s %10.3f %10.2f %9.1f MB\n' "$label" "$s" "$(awk -v z="$zint_s" -v o="$s" 'BEGIN { print (o > 0 ? z / o : 0) }')" "$(awk -v k="$m" 'BEGIN { print k / 1024 }')"
done
# How the time falls with the jobs: where it stops falling, the folder's lock (every new name in
# one folder is made under it) is what limits.
echo
printf '%-28s %10s\n' "halvorin batch --jobs N" "seconds"
for jobs in 1 2 4 8 "$cores"; do
  read -r s _ < <(measure "$dir/h" "$halvorin" batch --jobs "$jobs" "${ours_picture[@]}" -o "$dir/h" "$dir/lines.txt")
  printf '%-28s %10.3f\n' "  $jobs" "$s"
done
echo

# One symbol, as a program calls the command line for a label.
read -r _ ours_single < <(measure "$dir/h" "$halvorin" code128 "${ours_picture[@]}" -o "$dir/h/one.png" "HV000001-ABCDE")
read -r _ zint_single < <(measure "$dir/z" zint "${zint_picture[@]}" -o "$dir/z/one.png" -d "HV000001-ABCDE")
read -r big_one big_one_m < <(ours_one "$dir/big.txt")
read -r big_all big_all_m < <(ours_all "$dir/big.txt")
read -r big_zint big_zint_m < <(zint_one "$dir/big.txt")
kb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
echo "peak resident memory"
printf '%-40s %12s %12s\n' "" "halvorin" "zint"
printf '%-40s %12s %12s\n' "one symbol (halvorin code128, zint -d)" "$(kb "$ours_single")" "$(kb "$zint_single")"
printf '%-40s %12s %12s\n' "$big_lines lines, --jobs 1" "$(kb "$big_one_m")" "$(kb "$big_zint_m")"
printf '%-40s %12s %12s\n' "$big_lines lines, $cores jobs" "$(kb "$big_all_m")" ""
printf '%-40s %10.2f s %10.2f s\n' "$big_lines lines, seconds (--jobs 1)" "$big_one" "$big_zint"
printf '%-40s %10.2f s\n' "$big_lines lines, seconds ($cores jobs)" "$big_all"
