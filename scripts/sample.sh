#!/usr/bin/env bash
# Makes the sample font demo/K16X16.F00 from the public-domain 16-dot JIS X 0208
# font of Debian's xfonts-shinonome with `mojikit-font import`, turns it for
# vertical printing with `mojikit /R`, and renders a sheet of the font before
# and after. As root it installs the package when it is missing; otherwise it
# says what to install.
#   scripts/sample.sh [BUILD_DIR]   (default: $BUILD_DIR or build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${BUILD_DIR:-build}}
tool=$PWD/$build/mojikit
fonttool=$PWD/$build/fonttool/mojikit-font
[[ $build = /* ]] && tool=$build/mojikit && fonttool=$build/fonttool/mojikit-font
source_font=/usr/share/fonts/X11/misc/shnmk16.pcf.gz

if [ ! -x "$tool" ] || [ ! -x "$fonttool" ]; then
  echo "sample: build first (scripts/build.sh): $tool or $fonttool is missing" >&2
  exit 1
fi
if [ ! -r "$source_font" ]; then
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    echo "Installing: xfonts-shinonome"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xfonts-shinonome >/dev/null
  else
    echo "The sample font is made from $source_font; please install it first:" >&2
    echo "  sudo apt-get install xfonts-shinonome" >&2
    exit 1
  fi
fi

mkdir -p demo && cd demo
rm -f K16X16.F00 K16X16.F0 K16X16-before.png K16X16-after.png
run() { echo; echo "\$ $*"; "$@"; }
run "$fonttool" import "$source_font" -o K16X16.F00 --name 3F37
run "$tool" K16X16.F00 /R
run "$fonttool" render K16X16.F00 -o K16X16-before.png
run "$fonttool" render K16X16.F0 -o K16X16-after.png
echo
echo "Sample font: demo/K16X16.F00, turned: demo/K16X16.F0"
echo "Sheets: demo/K16X16-before.png and demo/K16X16-after.png"
