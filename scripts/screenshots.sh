#!/usr/bin/env bash
# Screenshots of the editor's square view and page view at 16 and 48 dots for
# docs/: the editor runs in a tmux pane, the pane's capture (with colours) is
# drawn by pango-view. Needs tmux, pango1.0-tools and the sample fonts of
# xfonts-shinonome and fonts-ipafont-gothic.
#   scripts/screenshots.sh [BUILD_DIR]   (default: $BUILD_DIR or build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-${BUILD_DIR:-build}}")
docs=$PWD/docs
work=$(mktemp -d)
trap 'tmux -L shots kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
"$build/fonttool/mojikit-font" import /usr/share/fonts/X11/misc/shnmk16.pcf.gz -o K16X16.F00 2>/dev/null
"$build/fonttool/mojikit-font" import /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf --size 48 \
  -o K48X48.F00 2>/dev/null

# shot NAME COLUMNS ROWS FONT KEYS...: the pane after the keys, as docs/NAME.png.
shot() {
  local name=$1 columns=$2 rows=$3 font=$4
  shift 4
  tmux -L shots -f /dev/null new-session -d -x "$columns" -y "$rows" -s "$name" -c "$work" \
    "env LANG=C.UTF-8 TERM=xterm-256color $build/mojikit $font /E /S 1411; sleep 60"
  sleep 0.5
  for key in "$@"; do
    tmux -L shots send-keys -t "$name" "$key"
    sleep 0.05
  done
  sleep 0.5
  tmux -L shots capture-pane -p -e -N -t "$name" > "$name.txt"
  python3 "$docs/../scripts/pane_png.py" "$name.txt" "$docs/$name.png"
  tmux -L shots kill-session -t "$name"
}

moves=(Down Down Down Right Right Right Right M-s)
shot square-16 80 24 K16X16.F00 "${moves[@]}"
shot page-16 80 24 K16X16.F00 F3 "${moves[@]}"
shot square-48 100 53 K48X48.F00 "${moves[@]}"
shot square-48-small 80 24 K48X48.F00 "${moves[@]}" M-c
shot page-48 80 50 K48X48.F00 F3 "${moves[@]}"
echo "docs/square-16.png docs/page-16.png docs/square-48.png docs/square-48-small.png docs/page-48.png"
