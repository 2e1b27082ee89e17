// From a glyph named on the command line to its number in a given font.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fonttool/font_file.h"
#include "fonttool/glyph_codes.h"
#include "fonttool/jis_unicode.h"
#include "fonttool/outcome.h"

namespace mojikit {

// The glyph number, or why the font has no such glyph.
Expected<uint32_t> ResolveGlyph(const GlyphRef& ref, const FontImage& font, const JisUnicode& jis);

// "glyph 1411, JIS 3021 (row 16 cell 1)" or "glyph 9000, no JIS code".
std::string DescribeGlyph(const FontImage& font, uint32_t n);

// True when every dot of glyph n is paper.
bool IsPaper(const FontImage& font, uint32_t n);

}  // namespace mojikit
