#!/usr/bin/env bash
# Times every batch operation against `cat input > output` on the same input,
# measured in the same run, and prints the ratios.
#   bench/batch_bench.sh [BUILD_DIR] [REPEATS]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
repeats=${2:-15}
tool=$build/mojikit
make_font=$build/bench/make_bench_font
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$make_font" F64.F00 64 7802 full
"$make_font" C64.F00 64 6874 compact
"$make_font" F48.F00 48 7802 full
"$make_font" F16.F00 16 7802 full
cp F64.F00 O64.F00; cp F48.F00 O48.F00; cp F16.F00 O16.F00

source "$here/timing.sh"

# The copy of each input is measured once, with twice the runs, so that every
# ratio for that input shares one reference.
declare -A reference_for
measure_copy() {
  [ -n "${reference_for[$1]:-}" ] && return
  local saved=$repeats
  repeats=$((repeats * 2))
  reference_for[$1]=$(measure copy.out sh -c "cat $1 > copy.out")
  repeats=$saved
}

printf '%-22s %10s %10s %8s\n' "operation" "time (us)" "cat (us)" "ratio"
row() {
  local label=$1 input=$2; shift 2
  measure_copy "$input"
  local reference=${reference_for[$input]}
  local t; t=$(measure "${input%?}" "$tool" "$input" "$@")
  printf '%-22s %10d %10d %8.2f\n' "$label" "$t" "$reference" "$(echo "$t / $reference" | bc -l)"
}

for size in 64 48 16; do
  f=F$size.F00
  row "N $size" $f /N
  row "V $size" $f /V
  row "R $size" $f /R
  row "R0 $size" $f /R0
  row "T $size" $f /T
  row "TS $size" $f /TS
  row "T9 +overlay $size" $f /T9 /OO$size.F00
done
row "L 64 compact" C64.F00 /L
row "LD 64 compact" C64.F00 /LD
row "I 48 to 64" F48.F00 /I 64
row "I 16 to 64" F16.F00 /I 64
