// Shared by the tests of the BDF and OTB exports and the text preview: the
// JIS table loaded for a test, fonts whose glyphs for a few characters are
// speckled with ink, and PNG files read back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "font/font_header.h"
#include "fonttool/glyph_codes.h"
#include "fonttool/jis_unicode.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {

// A test with the JIS X 0208 to Unicode table loaded as `jis_`.
class WithJisTable : public ::testing::Test {
 protected:
  void SetUp() override {
    Expected<JisUnicode> table = JisUnicode::Load();
    ASSERT_TRUE(table.ok()) << table.error();
    jis_.emplace(std::move(table).value());
  }
  std::optional<JisUnicode> jis_;
};

inline uint32_t GlyphNumberOf(const JisUnicode& jis, char32_t c) {
  return *GlyphNumberOfJis(true, *jis.ToJis(c));
}

// A font of the full layout, `width` dots, every glyph up to the last of
// `chars` there; the glyphs of `chars` get about a third of their dots inked
// in a pattern of their own (the edges of the box included), all others paper.
inline FontImage SpeckledFont(const JisUnicode& jis, uint16_t width, const std::u32string& chars) {
  uint32_t last = 1;
  for (const char32_t c : chars) last = std::max(last, GlyphNumberOf(jis, c));
  FontImage font = MakeFontImage(width, true, last);
  for (const char32_t c : chars) {
    const uint32_t n = GlyphNumberOf(jis, c);
    uint32_t state = n * 2654435761u + 1;
    for (int r = 0; r < width; ++r) {
      for (int col = 0; col < width; ++col) {
        state = state * 1664525u + 1013904223u;
        const bool edge = r == 0 || col == 0 || r == width - 1 || col == width - 1;
        if ((state >> 24) % 3 == 0 || (edge && (r + col) % 5 == 0)) SetDot(font, n, r, col);
      }
    }
  }
  return font;
}

}  // namespace mojikit::test
