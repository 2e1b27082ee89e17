#!/usr/bin/env bash
# Times mojikit-font in three groups, each its own interleaved run of
# bench/time_rounds with its own reference, and prints the ratios:
#   jobs      import of the 16-dot PCF font, its BDF export and its contact
#             sheet against `mojikit FONT /N` (each should stay within 10);
#   start-up  `--version` and `info` against /bin/true (targets 1.6 and 2.0),
#             with mojikit alone beside them;
#   PCF       `export -o F.pcf` against bdftopcf compiling the BDF export of
#             the same glyphs into a PCF (target 1.0), at 16 and 48 dots.
# Each line gives the median wall time, the median ratio of wall times and
# the ratio of CPU times (steadier on a busy machine); a wall ratio above its
# target is marked.
#   bench/fonttool_bench.sh [BUILD_DIR] [REPEATS]
set -euo pipefail
source "$(dirname "$0")/plan.sh"
build=$(cd "${1:-build}" && pwd)
repeats=${2:-15}
tool=$build/mojikit
fonttool=$build/fonttool/mojikit-font
source_font=/usr/share/fonts/X11/misc/shnmk16.pcf.gz
if [ ! -r "$source_font" ]; then
  echo "fonttool_bench: $source_font is missing; install the package xfonts-shinonome" >&2
  exit 1
fi
bdftopcf=$(command -v bdftopcf || true)
if [ -z "$bdftopcf" ]; then
  echo "fonttool_bench: bdftopcf is missing; install the package xfonts-utils" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

make_sample_fonts
for size in 16 48; do
  "$fonttool" export "K${size}X${size}.F00" -o "k$size.bdf" 2>/dev/null
done

{
  plan_line "mojikit /N (reference)" K16X16.F0 - "$tool" K16X16.F00 /N
  plan_line "import PCF.gz" imported.F00 - "$fonttool" import "$source_font" -o imported.F00
  plan_line "export BDF" out.bdf - "$fonttool" export K16X16.F00 -o out.bdf
  plan_line "render sheet" sheet.png - "$fonttool" render K16X16.F00 -o sheet.png
} >jobs.txt
{
  plan_line "/bin/true (reference)" - - /bin/true
  plan_line "mojikit-font --version" - - "$fonttool" --version
  plan_line "mojikit-font info" - - "$fonttool" info K16X16.F00
  plan_line "mojikit alone" - - "$tool"
} >startup.txt

printf '%-28s %10s %8s %8s\n' "job" "time (us)" "ratio" "cpu"
report "$repeats" jobs.txt 28 "import PCF.gz=10" "export BDF=10" "render sheet=10"
echo
# Start-up takes a millisecond or two: more rounds to steady the medians.
report $((repeats * 5)) startup.txt 28 "mojikit-font --version=1.6" "mojikit-font info=2.0"
for size in 16 48; do
  {
    plan_line "bdftopcf $size dots (reference)" ref.pcf - "$bdftopcf" -o ref.pcf "k$size.bdf"
    plan_line "export PCF $size dots" out.pcf - "$fonttool" export "K${size}X${size}.F00" -o out.pcf
  } >pcf.txt
  echo
  report "$repeats" pcf.txt 28 "export PCF $size dots=1.0"
done
