# Sourced by the benchmark scripts: plan lines for bench/time_rounds and the
# table of one run, and the fonts they time. Needs $build set.

# LABEL REMOVE STDOUT PROGRAM ARGUMENTS..., tab-separated; the first is the reference.
plan_line() { local IFS=$'\t'; echo "$*"; }

# ROUNDS PLAN_FILE WIDTH, then LABEL=TARGET pairs (LABEL * for every line):
# one run, one table, a wall ratio above its target marked.
report() {
  local rounds=$1 plan=$2 width=$3
  shift 3
  declare -A targets=()
  local pair
  for pair in "$@"; do targets[${pair%%=*}]=${pair#*=}; done
  "$build/bench/time_rounds" "$rounds" <"$plan" | while IFS=$'\t' read -r label wall _ ratio cpu_ratio; do
    local mark="" target=${targets[$label]:-${targets['*']:--}}
    if [ "$target" != - ] && (($(echo "$ratio > $target" | bc -l))); then mark="  over $target"; fi
    printf "%-${width}s %10d %8.2f %8.2f%s\n" "$label" "$wall" "$ratio" "$cpu_ratio" "$mark"
  done
}

# In the current folder: K16X16.F00 imported from $source_font (Debian's
# 16-dot kanji font) and a made-up full K48X48.F00. Needs $fonttool set.
make_sample_fonts() {
  "$fonttool" import "$source_font" -o K16X16.F00 2>/dev/null
  "$build/bench/make_bench_font" K48X48.F00 48 7802 full
}
