# Shared by the benchmark scripts: `measure OUT COMMAND...` prints the median
# wall time in microseconds of $repeats runs of COMMAND, OUT removed before
# each run so that no run is asked whether to overwrite it.
now() { date +%s%N; }

measure() {
  local out=$1; shift
  local times=()
  for ((i = 0; i < repeats; i++)); do
    rm -f "$out"
    local t0; t0=$(now)
    "$@" >/dev/null 2>&1
    local t1; t1=$(now)
    times+=($(((t1 - t0) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((repeats + 1) / 2))p"
}
