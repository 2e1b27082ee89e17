#!/usr/bin/env bash
# Peak memory of the batch operations on a 1 MB and a 100 MB 16x16 font: the
# glyphs stream through fixed buffers, so the two peaks must be close. Fails
# when the 100 MB peak is more than LIMIT_KB (default 2048) above the 1 MB one.
#   bench/memory_bench.sh [BUILD_DIR] [LIMIT_KB]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
limit_kb=${2:-2048}
tool=$build/mojikit
make_font=$build/bench/make_bench_font
if [ ! -x /usr/bin/time ]; then
  echo "memory_bench: /usr/bin/time is missing (apt-get install time)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

glyph_bytes=32  # 16x16
glyphs_for() { echo $((($1 * 1024 * 1024 - 64) / glyph_bytes)); }
"$make_font" SMALL.F00 16 "$(glyphs_for 1)" full
"$make_font" LARGE.F00 16 "$(glyphs_for 100)" full

# Peak resident set size in KB of one run; the run must end with exit code 0.
peak_kb() {
  local input=$1; shift
  rm -f "${input%?}"
  if ! /usr/bin/time -v -o time.txt "$tool" "$input" "$@" >run.out 2>&1; then
    echo "memory_bench: $tool $input $* failed:" >&2
    cat run.out >&2
    exit 1
  fi
  awk -F': ' '/Maximum resident set size/ {print $2}' time.txt
}

# The output of a full run has as many glyphs as its input.
check_size() {
  local input=$1
  if [ "$(stat -c %s "$input")" != "$(stat -c %s "${input%?}")" ]; then
    echo "memory_bench: the output of $input is not the size of its input" >&2
    exit 1
  fi
}

status=0
printf '%-6s %12s %12s %10s\n' "op" "1 MB (KB)" "100 MB (KB)" "diff (KB)"
for op in /N /R /T; do
  small=$(peak_kb SMALL.F00 "$op")
  check_size SMALL.F00
  large=$(peak_kb LARGE.F00 "$op")
  check_size LARGE.F00
  diff=$((large - small))
  printf '%-6s %12d %12d %10d\n' "$op" "$small" "$large" "$diff"
  if [ "$diff" -gt "$limit_kb" ]; then
    echo "memory_bench: $op grows by $diff KB with the file (limit $limit_kb KB)" >&2
    status=1
  fi
done

# The 100 MB font holds more glyphs than the 16-bit glyph counter: it wraps,
# so the last number shown is the glyph count modulo 65536.
rm -f LARGE.F0
"$tool" LARGE.F00 /N /B >counter.out
expected=$(($(glyphs_for 100) % 65536))
shown=$(sed 's/Font transformation ended.*//' counter.out | tr -d '\a\r\n' | awk '{print $NF}')
echo "glyph counter after $(glyphs_for 100) glyphs: $shown (expected $expected)"
[ "$shown" = "$expected" ] || status=1
exit $status
