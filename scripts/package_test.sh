#!/usr/bin/env bash
# Builds the Debian package, installs it into this machine with dpkg, runs both
# tools from the PATH on a font made from xfonts-shinonome, reads the manual
# pages with man, and removes the package again. Needs root (dpkg).
#   scripts/package_test.sh   (builds into $PACKAGE_BUILD_DIR, default build-package/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PACKAGE_BUILD_DIR:-build-package}
[[ $build = /* ]] || build=$PWD/$build
source_font=/usr/share/fonts/X11/misc/shnmk16.pcf.gz

[ "$(id -u)" -eq 0 ] || { echo "package test: dpkg needs root" >&2; exit 1; }
if dpkg-query -W -f='${Status}' mojikit 2>/dev/null | grep -q "install ok installed"; then
  echo "package test: a mojikit package is installed already; remove it first (dpkg -r mojikit)" >&2
  exit 1
fi
[ -r "$source_font" ] || { echo "package test: $source_font is missing (scripts/setup.sh)" >&2; exit 1; }

echo "== build the package =="
log=$(mktemp)
if ! { BUILD_DIR=$build bash scripts/build.sh -DCMAKE_INSTALL_PREFIX=/usr -DMOJIKIT_BENCH=OFF \
  -DMOJIKIT_WERROR=ON &&
  rm -f "$build"/mojikit_*.deb && (cd "$build" && cpack -G DEB); } >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
rm -f "$log"
deb=$(ls "$build"/mojikit_*.deb)
dpkg-deb --info "$deb" | sed -n 's/^ \(Package\|Version\|Depends\|Maintainer\):/\1:/p'

work=$(mktemp -d)
cleanup() {
  dpkg -r mojikit >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== install =="
dpkg -i "$deb" >/dev/null
[ "$(command -v mojikit)" = /usr/bin/mojikit ] || { echo "mojikit is not on the PATH" >&2; exit 1; }
[ "$(command -v mojikit-font)" = /usr/bin/mojikit-font ] || { echo "no mojikit-font" >&2; exit 1; }

echo "== run from the PATH =="
cd "$work"
mojikit-font --version | head -1
mojikit-font import "$source_font" -o K16X16.F00 --name 3F37 2>/dev/null
mojikit-font info K16X16.F00 | grep -q "takes this font" ||
  { echo "mojikit-font info does not take the sample font" >&2; exit 1; }
mojikit K16X16.F00 /R </dev/null | grep -q "Font transformation ended." ||
  { echo "mojikit /R did not end as it should" >&2; exit 1; }
mojikit-font diff K16X16.F00 K16X16.F0 >/dev/null && { echo "/R changed nothing" >&2; exit 1; }
mojikit-font render K16X16.F0 -o sheet.png 2>/dev/null
[ -s sheet.png ] || { echo "no sheet" >&2; exit 1; }

echo "== manual pages =="
# A system that drops manual pages from packages (path-exclude in dpkg's
# configuration) still has them in the package: read them from there.
pages=/usr/share/man/man1
if [ ! -e $pages/mojikit.1.gz ]; then
  echo "dpkg did not install $pages (path-exclude?): reading the pages from the package"
  dpkg-deb -x "$deb" unpacked
  pages=$PWD/unpacked/usr/share/man/man1
  MANPAGER=cat man -l $pages/mojikit.1.gz | grep -q "Ctrl-PgUp / Ctrl-PgDn"
  MANPAGER=cat man -l $pages/mojikit-font.1.gz | grep -q "import SOURCE"
else
  MANPAGER=cat man mojikit 2>/dev/null | grep -q "Ctrl-PgUp / Ctrl-PgDn"
  MANPAGER=cat man mojikit-font 2>/dev/null | grep -q "import SOURCE"
fi
contents=$(dpkg-deb -c "$deb")
# Every file in its place; the manual pages and the changelog compressed, as
# Debian's policy asks.
for file in man/man1/mojikit.1.gz man/man1/mojikit-font.1.gz doc/mojikit/keys.md \
  doc/mojikit/copyright doc/mojikit/changelog.gz \
  bash-completion/completions/mojikit \
  bash-completion/completions/mojikit-font zsh/vendor-completions/_mojikit \
  zsh/vendor-completions/_mojikit-font; do
  grep -q " \./usr/share/$file\$" <<<"$contents" || { echo "$file is not packaged" >&2; exit 1; }
done

echo "== remove =="
cd /
dpkg -r mojikit >/dev/null
[ ! -e /usr/bin/mojikit ] && [ ! -e /usr/bin/mojikit-font ] ||
  { echo "dpkg -r left the tools behind" >&2; exit 1; }
echo "package test: OK"
