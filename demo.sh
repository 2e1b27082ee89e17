#!/usr/bin/env bash
# Sets up what is missing, builds, makes the sample font demo/K16X16.F00 from
# Debian's public-domain 16-dot kanji font, turns it for vertical printing,
# renders before-and-after sheets, and runs the other batch operations on it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh >/dev/null
bash scripts/sample.sh build
cd demo
tool=../build/mojikit
run() { echo; echo "\$ mojikit $*"; "$tool" "$@"; }
rm -f KAZ K24X24.F00 K24X24.F0
run K16X16.F00 /E /G?
run K16X16.F00 /N /X /B
run K16X16.F00 /I 24 /X /M <<< y
mv KAZ K24X24.F00
run K24X24.F00 /TS /B
../build/fonttool/mojikit-font render K24X24.F0 -o K24X24-outline.png --glyphs 0x3021-0x307E
echo
echo "Sheets: demo/K16X16-before.png, demo/K16X16-after.png, demo/K24X24-outline.png"
