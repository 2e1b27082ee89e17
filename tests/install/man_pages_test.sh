#!/usr/bin/env bash
# The manual pages: no warnings from man, the project's version, every key of
# the keys page and every option and subcommand of mojikit-font.
#   man_pages_test.sh SOURCE_DIR VERSION MOJIKIT_FONT
set -uo pipefail
source_dir=$1 version=$2 fonttool=$3
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# One paragraph to a line, plain hyphens and single blanks, so a phrase is found whole.
rendered() {
  LC_ALL=C.UTF-8 MANWIDTH=2000 man -l "$1" 2>/dev/null | col -b |
    sed -e 's/\xe2\x80\x90/-/g; s/\xe2\x88\x92/-/g; s/  */ /g'
}

for page in mojikit.1 mojikit-font.1; do
  path=$source_dir/docs/$page
  warnings=$(LC_ALL=C.UTF-8 man --warnings -l "$path" 2>&1 >/dev/null)
  status=$?
  [ "$status" -eq 0 ] || fail "$page: man ended with $status"
  [ -z "$warnings" ] || fail "$page: man warns:"$'\n'"$warnings"
  grep -q "^\.TH .*\"MOJIKIT $version\"" "$path" || fail "$page: .TH does not name MOJIKIT $version"
done

# Every key and its second way, as the keys page writes them (backticks dropped).
mojikit_text=$(rendered "$source_dir/docs/mojikit.1")
while IFS='|' read -r _ key _ second _; do
  for name in "$key" "$second"; do
    name=$(echo "$name" | tr -d '`' | sed 's/^ *//; s/ *$//')
    [ -n "$name" ] || continue
    grep -qF -- "$name" <<<"$mojikit_text" || fail "mojikit.1 lacks the key '$name'"
  done
done < <(grep '^| ' "$source_dir/docs/keys.md" | grep -v '^| Key |')

# Every subcommand and every long option its help names.
font_text=$(rendered "$source_dir/docs/mojikit-font.1")
subcommands=$("$fonttool" --help | sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF {print $1}' |
  sort -u)
[ -n "$subcommands" ] || fail "mojikit-font --help lists no subcommands"
for subcommand in $subcommands; do
  grep -qF -- "$subcommand " <<<"$font_text" || fail "mojikit-font.1 lacks $subcommand"
  for option in $("$fonttool" "$subcommand" --help | grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
    grep -qF -- "$option" <<<"$font_text" || fail "mojikit-font.1 lacks $subcommand $option"
  done
done
for option in $("$fonttool" --help | grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
  grep -qF -- "$option" <<<"$font_text" || fail "mojikit-font.1 lacks $option"
done

[ "$failed" -eq 0 ] && echo "man pages: OK"
exit "$failed"
