#!/usr/bin/env bash
# Shell completion: bash and zsh offer the right words for a table of command
# lines.
#   completion_test.sh SOURCE_DIR MOJIKIT_FONT
set -uo pipefail
source_dir=$1 fonttool=$2
failed=0
fail() { echo "FAIL: $*"; failed=1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && mkdir fonts && touch K16X16.F00 K24X24.F00 fonts/K48X48.F00

source "$source_dir/completions/mojikit.bash"
source "$source_dir/completions/mojikit-font.bash"

# The words offered for the command line "$2..." (the last word being completed), one a line.
offered() {
  local function=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

# function | command line | words that must be offered | words that must not
cases=(
  "_mojikit|mojikit K|K16X16.F00 K24X24.F00|fonts"
  "_mojikit|mojikit K16X16.F00 /T|/T /TM /TS /T1 /T9|/N /R"
  "_mojikit|mojikit K16X16.F00 -t|-T -TM -TS|/T"
  "_mojikit|mojikit K16X16.F00 /G|/GH /GV /G?|/N"
  "_mojikit|mojikit K16X16.F00 /L|/L /LD|/I"
  "_mojikit|mojikit K16X16.F00 /I |24 32 40 48 56 64|K16X16.F00"
  "_mojikit|mojikit K16X16.F00 /E /S |-|K16X16.F00"
  "_mojikit|mojikit K16X16.F00 /OK2|/OK24X24.F00|K24X24.F00"
  "_mojikit|mojikit K16X16.F00 /T3 /Ofonts/|/Ofonts/K48X48.F00|"
  "_mojikit|mojikit fonts/K|fonts/K48X48.F00|/N"
  "_mojikit|mojikit $work/fonts/K|$work/fonts/K48X48.F00|/N"
  "_mojikit_font|mojikit-font |info show render import export diff --help --version|K16X16.F00"
  "_mojikit_font|mojikit-font im|import|info"
  "_mojikit_font|mojikit-font info K1|K16X16.F00|K24X24.F00"
  "_mojikit_font|mojikit-font import src.pcf --|--output --size --layout --name --help|--scale"
  "_mojikit_font|mojikit-font render F --|--output --glyphs --scale|--size"
  "_mojikit_font|mojikit-font import src.pcf --layout |full compact|K16X16.F00"
  "_mojikit_font|mojikit-font export F --encoding u|unicode|jisx0208"
  "_mojikit_font|mojikit-font show F --|--blocks --text --vertical --help|--output"
  "_mojikit_font|mojikit-font export F --format |bdf otb pcf|unicode"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r function line wanted unwanted <<<"$entry"
  read -ra words <<<"$line"
  [[ $line == *" " ]] && words+=("")
  got=$(offered "$function" "${words[@]}")
  for word in $wanted; do
    [ "$word" = - ] && { [ -z "$got" ] || fail "'$line' offers: $got"; continue; }
    grep -qxF -- "$word" <<<"$got" || fail "'$line' does not offer $word (offers: ${got//$'\n'/ })"
  done
  for word in $unwanted; do
    grep -qxF -- "$word" <<<"$got" && fail "'$line' offers $word"
  done
done

# Every subcommand and option mojikit-font's help names is offered.
subcommands=$("$fonttool" --help | sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF {print $1}' |
  sort -u)
[ -n "$subcommands" ] || fail "mojikit-font --help lists no subcommands"
got=$(offered _mojikit_font mojikit-font "")
for subcommand in $subcommands; do
  grep -qxF -- "$subcommand" <<<"$got" || fail "bash does not offer the subcommand $subcommand"
  got_options=$(offered _mojikit_font mojikit-font "$subcommand" F --)
  for option in $("$fonttool" "$subcommand" --help | grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
    grep -qxF -- "$option" <<<"$got_options" || fail "bash does not offer $subcommand $option"
  done
done

# zsh: what a double Tab lists in an interactive shell.
zsh_cases=(
  "mojikit K16X16.F00 -T|TM TS T9"
  "mojikit K16X16.F00 /g|G? GH GV"
  "mojikit K16X16.F00 /I |24 64"
  "mojikit K16X16.F00 /OK|K16X16.F00 K24X24.F00"
  "mojikit-font |info show render import export preview diff import-glyphs copy"
  "mojikit-font export F --format |bdf otb pcf"
  "mojikit-font import src.pcf --lay|full compact"
  "mojikit-font render F --|--output --glyphs --scale"
)
if command -v zsh >/dev/null; then
  lines=()
  for entry in "${zsh_cases[@]}"; do lines+=("${entry%%|*}"); done
  listed=$(timeout 60 zsh -f "$source_dir/tests/install/zsh_completion.zsh" \
    "$source_dir/completions" "$work/zcompdump" "${lines[@]}")
  for entry in "${zsh_cases[@]}"; do
    line=${entry%%|*}
    block=$(awk -v want="== $line" '$0 == want {on = 1; next} /^== / {on = 0} on' <<<"$listed")
    for word in ${entry#*|}; do
      grep -qE -- "(^|[[:space:]])${word//\?/\\?}([[:space:]]|$)" <<<"$block" ||
        fail "zsh: '$line' does not list $word:"$'\n'"$block"
    done
  done
else
  fail "zsh is missing (scripts/setup.sh installs it)"
fi

[ "$failed" -eq 0 ] && echo "completion: OK"
exit "$failed"
