#!/usr/bin/env bash
# Times every batch operation against a plain copy of its input, `cat FONT`
# with its standard output on a new file, measured in the same interleaved
# rounds by the same harness (bench/time_rounds), which execs both the same
# way. Prints, for full and compact fonts of 16, 24, 48 and 64 dots, each
# operation's median time, the copy's, the median of the per-round ratios and
# the ratio of median CPU times, and marks ratios above the target.
#   bench/batch_bench.sh [BUILD_DIR] [ROUNDS] [SIZES]
# /I n is set against a copy of an input of the output's size.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-21}
sizes=${3:-16 24 48 64}
tool=$build/mojikit
make_font=$build/bench/make_bench_font
timer=$build/bench/time_rounds
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

for size in 16 24 32 40 48 56 64; do
  "$make_font" F$size.F00 $size 7802 full
  "$make_font" C$size.F00 $size 6874 compact
  cp F$size.F00 O$size.F00  # the overlay font of /O
done

# One plan line: LABEL REMOVE STDOUT PROGRAM ARGUMENTS..., tab-separated.
plan_line() { local IFS=$'\t'; echo "$*"; }
copy_line() { plan_line "copy" copy.out copy.out /bin/cat "$1"; }
op_line() {
  local label=$1 input=$2; shift 2
  plan_line "$label" "${input%?}" - "$tool" "$input" "$@"
}

# The targets: N, V and R within 1.4 of a copy, the outline within 1.5, with
# a 3D depth within 1.8, with an overlay within 2.0.
target_for() {
  case $1 in
    *+O) echo 2.0 ;;
    T[1-9]*) echo 1.8 ;;
    T | TM | TS) echo 1.5 ;;
    N | V | R | R0) echo 1.4 ;;
    *) echo 1.5 ;;
  esac
}

# Runs one plan and prints its rows; the first line of the plan is the reference.
report() {
  local title=$1 plan=$2
  echo "== $title"
  "$timer" "$rounds" <"$plan" | {
    IFS=$'\t' read -r _ ref_wall ref_cpu _ _
    while IFS=$'\t' read -r label wall cpu ratio cpu_ratio; do
      local target mark=""
      target=$(target_for "${label// /}")
      if (($(echo "$ratio > $target" | bc -l))); then mark="  over $target"; fi
      printf '%-18s %9d %9d %7.2f %7.2f%s\n' "$label" "$wall" "$ref_wall" "$ratio" "$cpu_ratio" "$mark"
    done
  }
}

printf '%-18s %9s %9s %7s %7s\n' "operation" "time(us)" "copy(us)" "ratio" "cpu"
for size in $sizes; do
  f=F$size.F00 c=C$size.F00
  {
    copy_line $f
    for op in N V R R0 T TM TS T1 T2 T3 T4 T5 T6 T7 T8 T9; do
      op_line "$op" $f /$op
    done
    for op in T T1 T5 T9; do
      op_line "$op +O" $f /$op /OO$size.F00
    done
  } >plan.txt
  report "${size}x$size full ($(stat -c %s $f) bytes)" plan.txt

  {
    copy_line $c
    for op in L LD N V R R0 T T9; do
      op_line "$op" $c /$op
    done
  } >plan.txt
  report "${size}x$size compact ($(stat -c %s $c) bytes)" plan.txt

  for new in 24 32 40 48 56 64; do
    [ $new -gt $size ] || continue
    {
      copy_line F$new.F00
      op_line "I $new" $f /I $new
    } >plan.txt
    report "${size}x$size full /I $new, against a copy of the ${new}x$new font" plan.txt
  done
done

echo "== start-up: the usage screen against /bin/true"
{
  plan_line "true" - - /bin/true
  plan_line "mojikit" - - "$tool"
} >plan.txt
"$timer" $((rounds * 5)) <plan.txt | while IFS=$'\t' read -r label wall cpu ratio cpu_ratio; do
  mark=""
  if [ "$label" = mojikit ] && (($(echo "$ratio > 1.3" | bc -l))); then mark="  over 1.3"; fi
  printf '%-18s %9d %9s %7.2f %7.2f%s\n' "$label" "$wall" "" "$ratio" "$cpu_ratio" "$mark"
done
