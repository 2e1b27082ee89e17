#!/usr/bin/env bash
# The editor's headless macro pass over a whole font against /N, for full
# fonts of 16, 24, 48 and 64 dots (build/bench/editor_bench, one font each).
#   bench/editor_bench.sh [BUILD_DIR] [REPEATS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
repeats=${2:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for size in 16 24 48 64; do
  "$build/bench/make_bench_font" E$size.F00 $size 7802 full
  echo "== ${size}x$size"
  "$build/bench/editor_bench" E$size.F00 "$repeats"
done
