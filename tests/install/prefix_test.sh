#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: exactly the expected files, in the
# GNU places, and the installed tools run and report the project's version.
#   prefix_test.sh BUILD_DIR VERSION CONFIGURED_PREFIX
set -uo pipefail
build_dir=$1 version=$2 configured=$3
# Debian's zsh reads vendor-completions, any other zsh site-functions.
zsh_dir=share/zsh/site-functions
[ "$configured" = /usr ] && zsh_dir=share/zsh/vendor-completions
failed=0
fail() { echo "FAIL: $*"; failed=1; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

expected=$(sort <<EOF2
bin/mojikit
bin/mojikit-font
share/man/man1/mojikit.1
share/man/man1/mojikit-font.1
share/bash-completion/completions/mojikit
share/bash-completion/completions/mojikit-font
$zsh_dir/_mojikit
$zsh_dir/_mojikit-font
share/doc/mojikit/keys.md
share/doc/mojikit/copyright
share/doc/mojikit/changelog
EOF2
)
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] ||
  fail "installed files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$installed"))"

for tool in mojikit mojikit-font; do
  [ -x "$prefix/bin/$tool" ] || fail "bin/$tool is not executable"
done
first=$("$prefix/bin/mojikit-font" --version | head -1)
[ "$first" = "mojikit-font (MOJIKIT) $version" ] || fail "--version says '$first'"
"$prefix/bin/mojikit" </dev/null | grep -q "MOJIKIT  version" || fail "mojikit shows no banner"

# The pages name the keys page under the prefix the build was configured for.
grep -qF "$configured/share/doc/mojikit/keys.md" "$prefix/share/man/man1/mojikit.1" ||
  fail "mojikit.1 does not name $configured/share/doc/mojikit/keys.md"
MANPATH=$prefix/share/man MANPAGER=cat man mojikit-font 2>/dev/null | grep -q "import SOURCE" ||
  fail "man does not find mojikit-font(1) under the prefix"

[ "$failed" -eq 0 ] && echo "install: OK"
exit "$failed"
