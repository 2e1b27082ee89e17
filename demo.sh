#!/usr/bin/env bash
# Sets up what is missing, builds, makes a sample 16 x 16 font and runs the
# batch operations on it in demo/.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh >/dev/null
tool=$PWD/build/mojikit
mkdir -p demo && cd demo
rm -f K16X16.F0* K24X24.F0* KAZ
../build/make_bench_font K16X16.F00 16 7802 full
echo "Sample font: demo/K16X16.F00 ($(stat -c %s K16X16.F00) bytes, 7802 glyphs of 16 x 16)"
run() { echo; echo "\$ mojikit $*"; "$tool" "$@"; }
run K16X16.F00 /G? /E
run K16X16.F00 /N /B
run K16X16.F00 /R0 /X
run K16X16.F00 /I 24 /X /M <<< y
cp KAZ K24X24.F00
run K24X24.F00 /TS /B
echo
ls -l K16X16.F0* KAZ K24X24.F0*
