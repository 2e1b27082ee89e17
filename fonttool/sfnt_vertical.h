// Vertical forms made from the font's own glyphs: the brackets and dashes
// turned a quarter clockwise, the commas, stops and small kana moved to the
// upper right by where their ink lies, and the GSUB table whose vert and vrt2
// features choose them in vertical text.
#pragma once

#include <cstdint>
#include <vector>

#include "fonttool/sfnt_strike.h"

namespace mojikit {

struct VerticalForm {
  uint32_t base;     // glyph id of the horizontal form
  uint32_t glyph;    // glyph id of the vertical one
  bool substituted;  // by vert and vrt2; otherwise reached only through a presentation form
};

// Appends the vertical forms to every strike (glyph ids after the last) for
// the glyphs whose characters `chars` (by glyph id) change in vertical text,
// and for the characters of the vertical presentation forms. A form that
// comes out as its glyph is left out.
std::vector<VerticalForm> AddVerticalForms(std::vector<StrikeImages>& strikes,
                                           const std::vector<char32_t>& chars);

// The glyph of `form` (U+FE10-FE19, U+FE30-FE44) for the font, 0 for none.
uint32_t PresentationGlyph(char32_t form, const std::vector<char32_t>& chars,
                           const std::vector<VerticalForm>& forms);

// GSUB with vert and vrt2 for the DFLT, hani and kana scripts; empty when no
// form is substituted.
std::vector<uint8_t> VerticalGsub(const std::vector<VerticalForm>& forms);

}  // namespace mojikit
