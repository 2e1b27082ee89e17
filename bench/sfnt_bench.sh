#!/usr/bin/env bash
# Times the sfnt exports of mojikit-font against programs that do the same
# job, each pair its own interleaved run of bench/time_rounds, at 16 and 48
# dots:
#   OTB       `export -o F.otb` against fonttosfnt (xfonts-utils) making an
#             OTB of the BDF export of the same glyphs (target 1.0);
#   TrueType  `export -o F.ttf` (outlines and strike) against FontForge
#             (fontforge-nox) writing the same outlines as TrueType, read
#             from our export (target 1.0);
#   WOFF2     `export -o F.woff2` against FontForge writing that TrueType
#             as WOFF2 (target 1.0); FontForge compresses with brotli at its
#             best (11) and leaves the bitmap strike out, ours at quality 9
#             with the strike in.
# FontForge is only a timing peer; its lines are left out when it is missing.
# Each line gives the median wall time, the median ratio of wall times and
# the ratio of CPU times (steadier on a busy machine).
#   bench/sfnt_bench.sh [BUILD_DIR] [REPEATS]
set -euo pipefail
source "$(dirname "$0")/plan.sh"
build=$(cd "${1:-build}" && pwd)
repeats=${2:-5}
fonttool=$build/fonttool/mojikit-font
source_font=/usr/share/fonts/X11/misc/shnmk16.pcf.gz
fonttosfnt=$(command -v fonttosfnt || true)
fontforge=$(command -v fontforge || true)
if [ ! -r "$source_font" ] || [ -z "$fonttosfnt" ]; then
  echo "sfnt_bench: needs xfonts-shinonome and xfonts-utils (fonttosfnt)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

make_sample_fonts
for size in 16 48; do
  "$fonttool" export "K${size}X${size}.F00" -o "k$size.bdf" --encoding unicode 2>/dev/null
  "$fonttool" export "K${size}X${size}.F00" -o "k$size.ttf" 2>/dev/null
done
cat >generate.ff <<'FF'
Open($1)
Generate($2)
FF

printf '%-36s %10s %8s %8s\n' "job" "time (us)" "ratio" "cpu"
for size in 16 48; do
  {
    plan_line "fonttosfnt $size dots (reference)" ref.otb - "$fonttosfnt" -o ref.otb "k$size.bdf"
    plan_line "export OTB $size dots" out.otb - "$fonttool" export "K${size}X${size}.F00" -o out.otb
  } >otb.txt
  report "$repeats" otb.txt 36 "*=1.0"
  [ -n "$fontforge" ] || continue
  for format in ttf woff2; do
    {
      plan_line "FontForge $format $size dots (reference)" "ref.$format" - "$fontforge" -quiet \
        -script generate.ff "k$size.ttf" "ref.$format"
      plan_line "export $format $size dots" "out.$format" - "$fonttool" export \
        "K${size}X${size}.F00" -o "out.$format"
    } >peer.txt
    report "$repeats" peer.txt 36 "*=1.0"
  done
  echo
done
