# What the side-by-side shell benchmarks share; sourced, not run.

# Exits with 2, naming the benchmark, unless every tool given is there.
#   need_tools NAME TOOL...
need_tools() {
  local name=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" > /dev/null || { echo "$name: $tool not found" >&2; exit 2; }
  done
}

# Label-like lines of 10 to 19 characters (a number and a few letters), the same for every
# benchmark, so that their figures stand beside each other.
#   make_lines COUNT FILE
make_lines() {
  awk -v n="$1" 'BEGIN {
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (i = 1; i <= n; i++) printf "HV%06d-%s\n", i, substr(letters, (i * 7) % 40 + 1, 1 + i % 10);
  }' > "$2"
}

# The median of the numbers on standard input, one a line (blank lines skipped): the middle one,
# or the mean of the two middle ones.
median() {
  sort -g | awk 'NF { v[++n] = $1 } END { print (n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2) }'
}
