/*
 * Finds the number of a glyph in a given font from any of its names. Unicode is turned into a JIS
 * code, a JIS code into a number by the font's layout, and every number is then held against the
 * font's length. Each step that fails gives its own message.
 */
#include "fonttool/glyph_lookup.h"

#include <algorithm>
#include <cstdio>

#include "font/glyph_buffer.h"

namespace mojikit {
namespace {

std::string Hex(uint32_t value, const char* format) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Tests the upper end only; ParseGlyphRef has already refused 0. A padded partial glyph counts as
// in the font.
Expected<uint32_t> InFont(uint32_t n, const FontImage& font, const std::string& what) {
  if (n <= font.GlyphCount()) return n;
  return Expected<uint32_t>::Failure(what + " lies past the end of the font (" +
                                     std::to_string(font.GlyphCount()) + " glyphs)");
}

Expected<uint32_t> ResolveJis(uint16_t code, const FontImage& font) {
  const std::string what = DescribeJis(code);
  const std::optional<uint32_t> n = GlyphNumberOfJis(font.FullLayout(), code);
  if (!n) return Expected<uint32_t>::Failure(what + " is a hole of the compact layout");
  return InFont(*n, font, what);
}

}  // namespace

Expected<uint32_t> ResolveGlyph(const GlyphRef& ref, const FontImage& font, const JisUnicode& jis) {
  switch (ref.kind) {
    case GlyphRef::Kind::Number:
      return InFont(ref.value, font, "glyph " + std::to_string(ref.value));
    case GlyphRef::Kind::Jis:
      // The cast loses nothing, as ParseGlyphRef refuses JIS codes above 0xFFFF.
      return ResolveJis(static_cast<uint16_t>(ref.value), font);
    case GlyphRef::Kind::Unicode:
      if (const std::optional<uint16_t> code = jis.ToJis(ref.value)) return ResolveJis(*code, font);
      return Expected<uint32_t>::Failure(Hex(ref.value, "U+%04X") + " has no JIS X 0208 code");
  }
  return Expected<uint32_t>::Failure("unknown kind of glyph name");
}

std::string DescribeGlyph(const FontImage& font, uint32_t n) {
  const std::optional<uint16_t> code = JisOfGlyphNumber(font.FullLayout(), n);
  return "glyph " + std::to_string(n) + ", " + (code ? DescribeJis(*code) : "no JIS code");
}

// In a streamed font a glyph that could not be read also passes as paper, so ReadError must be
// asked before the answer is relied on.
bool IsPaper(const FontImage& font, uint32_t n) {
  const uint8_t* glyph = font.Glyph(n);
  return std::all_of(glyph, glyph + font.BytesPerGlyph(),
                     [](uint8_t b) { return b == kPaperByte; });
}

}  // namespace mojikit
