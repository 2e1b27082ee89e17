// Small fonts built in the test, byte by byte.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "font/font_header.h"

namespace mojikit::test {

inline FontHeader MakeHeader(uint16_t width, uint8_t layout = kFullLayout) {
  FontHeader h{};
  SetHeaderWord(h, 0, 0x3F37);  // a one-character name
  SetHeaderWord(h, kWidthOffset, width);
  SetHeaderWord(h, kHeightOffset, width);
  SetHeaderWord(h, kBytesPerGlyphOffset, static_cast<uint16_t>(width * width / 8));
  h[kLayoutOffset] = layout;
  h[0x2E] = 0xA5;  // bytes the tool never reads must be carried over
  h[0x3C] = 0x5A;
  SetHeaderWord(h, kGapHorizontalOffset, 3);
  SetHeaderWord(h, kGapVerticalOffset, 4);
  return h;
}

// Glyph bytes default to a pattern that differs from glyph to glyph.
inline std::vector<uint8_t> MakeFont(
    uint16_t width, uint32_t glyphs, uint8_t layout = kFullLayout,
    std::function<uint8_t(uint32_t glyph, uint32_t byte)> fill = nullptr) {
  const FontHeader h = MakeHeader(width, layout);
  std::vector<uint8_t> font(h.begin(), h.end());
  const uint32_t bytesPerGlyph = width * width / 8;
  for (uint32_t g = 0; g < glyphs; ++g) {
    for (uint32_t b = 0; b < bytesPerGlyph; ++b) {
      font.push_back(fill ? fill(g, b) : static_cast<uint8_t>(g * 31 + b * 7 + 1));
    }
  }
  return font;
}

}  // namespace mojikit::test
