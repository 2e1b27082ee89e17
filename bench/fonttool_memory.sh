#!/usr/bin/env bash
# Peak memory of mojikit-font info, show, render, export (every format) and
# diff (text and picture) against the size of the font they read: a 1 MB and
# a SIZE_MB (default 100) 64x64 font.
# Marks a peak above the font's size plus 16 MB.
#   bench/fonttool_memory.sh [BUILD_DIR] [SIZE_MB]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
size_mb=${2:-100}
fonttool=$build/fonttool/mojikit-font
make_font=$build/bench/make_bench_font
if [ ! -x /usr/bin/time ]; then
  echo "fonttool_memory: /usr/bin/time is missing (apt-get install time)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

glyphs_for() { echo $((($1 * 1024 * 1024 - 64) / 512)); }
"$make_font" SMALL.F00 64 "$(glyphs_for 1)" full
"$make_font" LARGE.F00 64 "$(glyphs_for "$size_mb")" full
cp SMALL.F00 SMALL2.F00
cp LARGE.F00 LARGE2.F00
# The same fonts with the first glyph all ink, for a picture.
for font in SMALL LARGE; do
  cp $font.F00 ${font}N.F00
  head -c 64 /dev/zero | dd of=${font}N.F00 bs=1 seek=64 conv=notrunc status=none
done

# Peak resident set size in KB of one run, whatever its exit code (diff exits 1
# on fonts that differ, render may refuse a sheet too large).
peak_kb() {
  /usr/bin/time -f '%M %x' -o time.txt "$@" >/dev/null 2>run.err || true
  # time puts a line of its own before the figures when the exit is not 0.
  read -r kb code < <(tail -n 1 time.txt)
  echo "$kb $code"
}

jobs="info show render export export-otb export-pcf export-png export-pbm diff diff-png"

printf '%-10s %10s %12s %12s %6s\n' "job" "font (KB)" "peak (KB)" "limit (KB)" "exit"
for font in SMALL LARGE; do
  f=$font.F00
  font_kb=$(($(stat -c %s $f) / 1024))
  limit=$((font_kb + 16 * 1024))
  for job in $jobs; do
    rm -rf images
    case $job in
      info) set -- "$fonttool" info $f ;;
      show) set -- "$fonttool" show $f 1 ;;
      render) set -- "$fonttool" render $f -o sheet.png ;;
      export) set -- "$fonttool" export $f -o out.bdf ;;
      export-otb) set -- "$fonttool" export $f -o out.otb ;;
      export-pcf) set -- "$fonttool" export $f -o out.pcf ;;
      export-png) set -- "$fonttool" export $f --format png -o images ;;
      export-pbm) set -- "$fonttool" export $f --format pbm -o images ;;
      diff) set -- "$fonttool" diff $f ${font}2.F00 ;;
      diff-png) set -- "$fonttool" diff $f ${font}N.F00 --png diff.png ;;
    esac
    read -r kb code < <(peak_kb "$@")
    mark=""
    [ "$kb" -le "$limit" ] || mark="  over"
    printf '%-10s %10d %12d %12d %6s%s\n' "$job" "$font_kb" "$kb" "$limit" "$code" "$mark"
  done
done
