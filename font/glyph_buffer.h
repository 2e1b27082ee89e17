// Glyph buffers and the geometry that every bitmap operation works with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mojikit {

inline constexpr size_t kGlyphBufferBytes = 800;  // an 80 x 80 box
inline constexpr uint8_t kPaperByte = 0xFF;
inline constexpr uint8_t kInkByte = 0x00;

struct alignas(8) GlyphBuffer {
  uint8_t bytes[kGlyphBufferBytes];
};

// A square box of `width` dots; width is a multiple of 8, 8 to 80.
struct GlyphGeometry {
  uint16_t width = 0;
  uint16_t bytesPerRow = 0;
  uint16_t bytesPerGlyph = 0;

  static constexpr GlyphGeometry ForWidth(uint16_t w) {
    return {w, static_cast<uint16_t>(w / 8), static_cast<uint16_t>(w / 8 * w)};
  }
};

// The three buffers of a run: the glyph at hand, the result or scratch glyph,
// and the overlay font's glyph.
struct GlyphBuffers {
  GlyphBuffer current;
  GlyphBuffer work;
  GlyphBuffer overlay;
};

}  // namespace mojikit
