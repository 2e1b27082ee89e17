// Ctrl-G's answer read as a place in the font: a character, U+XXXX, a JIS
// code (3441 or 0x3441) or #N, a glyph number; and text read as glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "font/jis_char.h"

namespace mojikit {

// A glyph number of the font's layout, or the text that says why there is none.
using GoToAnswer = std::variant<uint32_t, std::string>;

// `text` is UTF-8 as typed or pasted; `glyphs` the glyphs the font holds.
GoToAnswer FindGoToGlyph(std::string_view text, bool fullLayout, uint32_t glyphs,
                         JisCharConverter& chars);

// The JIS code of a Unicode character, 0 for none; printable ASCII stands for
// its full-width form.
uint16_t JisOfCharacter(char32_t c, JisCharConverter& chars);

// A character of UTF-8 text and its glyph number, 0 where the font has none.
struct TextGlyph {
  char32_t character;
  uint32_t glyph;
};
// The characters of `text` (a broken sequence is left out) and their glyphs.
std::vector<TextGlyph> GlyphsOfText(std::string_view text, bool fullLayout, uint32_t glyphs,
                                    JisCharConverter& chars);

}  // namespace mojikit
