#!/usr/bin/env bash
# Times mojikit-font's import of the 16-dot PCF font, its BDF export and its
# contact sheet against `mojikit FONT /N` on the same font, in the same run,
# and prints the ratios (each should stay within 10).
#   bench/fonttool_bench.sh [BUILD_DIR] [REPEATS]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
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

source "$here/timing.sh"

reference=$(measure K16X16.F0 "$tool" K16X16.F00 /N)
printf '%-24s %10s %8s\n' "job" "time (us)" "ratio"
printf '%-24s %10d %8s\n' "mojikit /N (reference)" "$reference" "1.00"
row() {
  local label=$1 out=$2; shift 2
  local t; t=$(measure "$out" "$@")
  printf '%-24s %10d %8.2f\n' "$label" "$t" "$(echo "$t / $reference" | bc -l)"
}
row "import PCF.gz" imported.F00 "$fonttool" import "$source_font" -o imported.F00
row "export BDF" out.bdf "$fonttool" export K16X16.F00 -o out.bdf
row "render sheet" sheet.png "$fonttool" render K16X16.F00 -o sheet.png
