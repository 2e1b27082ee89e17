#!/usr/bin/env bash
# Slow (LibreOffice starts in about half a minute): a font of mojikit installed
# with mojikit-font in a throwaway HOME, a small document that names its family
# turned into a PDF by LibreOffice, and pdffonts finding the font embedded.
#   libreoffice_test.sh MOJIKIT_FONT
set -uo pipefail
fonttool=$(realpath "$1")
source_font=/usr/share/fonts/X11/misc/shnmk16.pcf.gz
for need in soffice:libreoffice-writer-nogui pdffonts:poppler-utils fc-match:fontconfig; do
  command -v "${need%%:*}" >/dev/null || { echo "FAIL: ${need%%:*} is missing: install ${need#*:}"; exit 1; }
done
[ -r "$source_font" ] || { echo "FAIL: $source_font is missing: install xfonts-shinonome"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
export HOME=$work/home
mkdir -p "$HOME"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

"$fonttool" import "$source_font" -o K16X16.F00 2>/dev/null || { echo "FAIL: import"; exit 1; }
family=$("$fonttool" install K16X16.F00 2>install.log) || { cat install.log; echo "FAIL: install"; exit 1; }
[ -n "$family" ] || { echo "FAIL: install printed no family"; exit 1; }
[ "$(fc-match -f '%{family[0]}' "$family")" = "$family" ] || fail "fc-match does not find $family"

# The family in the Latin, Asian and complex slots, so that every character asks for it.
cat >doc.fodt <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
  xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
  office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="K" svg:font-family="'$family'"/>
 </office:font-face-decls>
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph">
   <style:text-properties style:font-name="K" style:font-name-asian="K"
     style:font-name-complex="K" fo:font-size="12pt" style:font-size-asian="12pt"/>
  </style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:p text:style-name="P1">吾輩は猫である。名前はまだ無い。ＡＢＣ</text:p>
 </office:text></office:body>
</office:document>
EOF
timeout 300 soffice --headless --norestore "-env:UserInstallation=file://$work/profile" \
  --convert-to pdf --outdir "$work" doc.fodt >soffice.log 2>&1 || { cat soffice.log; fail "soffice"; }
if [ -s doc.pdf ]; then
  fonts=$(pdffonts doc.pdf)
  # name, type, encoding, emb, sub, uni, object ID: the name carries a subset tag (ABCDEF+).
  if ! awk -v family="$family" 'NR > 2 && index($1, family) && $(NF-4) == "yes" { found = 1 }
                                END { exit !found }' <<<"$fonts"; then
    fail "the PDF does not embed $family:"$'\n'"$fonts"
  fi
  others=$(awk -v family="$family" 'NR > 2 && !index($1, family)' <<<"$fonts")
  [ -z "$others" ] || fail "the PDF draws with other fonts too:"$'\n'"$others"
else
  fail "soffice wrote no PDF"
fi

if [ "$failed" -eq 0 ]; then
  echo "LibreOffice: $family embedded in the PDF: OK"
  echo "1 passed, 0 failed"
else
  echo "0 passed, 1 failed"
fi
exit "$failed"
