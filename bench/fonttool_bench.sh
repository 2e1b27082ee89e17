#!/usr/bin/env bash
# Times mojikit-font's import of the 16-dot PCF font, its BDF export and its
# contact sheet against `mojikit FONT /N` on the same font, in the same run,
# and prints the ratios (each should stay within 10), interleaved rounds by
# bench/time_rounds.
#   bench/fonttool_bench.sh [BUILD_DIR] [REPEATS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
repeats=${2:-15}
tool=$build/mojikit
fonttool=$build/fonttool/mojikit-font
source_font=/usr/share/fonts/X11/misc/shnmk16.pcf.gz
if [ ! -r "$source_font" ]; then
  echo "fonttool_bench: $source_font is missing; install the package xfonts-shinonome" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$fonttool" import "$source_font" -o K16X16.F00 2>/dev/null

# LABEL REMOVE STDOUT PROGRAM ARGUMENTS..., tab-separated; the first is the reference.
plan_line() { local IFS=$'\t'; echo "$*"; }
{
  plan_line "mojikit /N (reference)" K16X16.F0 - "$tool" K16X16.F00 /N
  plan_line "import PCF.gz" imported.F00 - "$fonttool" import "$source_font" -o imported.F00
  plan_line "export BDF" out.bdf - "$fonttool" export K16X16.F00 -o out.bdf
  plan_line "render sheet" sheet.png - "$fonttool" render K16X16.F00 -o sheet.png
} >plan.txt
printf '%-24s %10s %8s\n' "job" "time (us)" "ratio"
"$build/bench/time_rounds" "$repeats" <plan.txt | while IFS=$'\t' read -r label wall _ ratio _; do
  printf '%-24s %10d %8.2f\n' "$label" "$wall" "$ratio"
done
