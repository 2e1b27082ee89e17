#include "transform/negate_flip.h"

#include <cstring>

#include "font/row_bytes.h"
#include "transform/glyph_stream.h"

namespace mojikit {
namespace {

// A final partial glyph is completed with paper and kept; the count comes
// before the write.
constexpr GlyphRules kRules{};

// Every byte inverted, a word at a time (a glyph is a whole number of words).
void Negate(const GlyphGeometry& g, const uint8_t* in, uint8_t* out) {
  for (uint32_t i = 0; i < g.bytesPerGlyph; i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, in + i, sizeof word);
    word = ~word;
    std::memcpy(out + i, &word, sizeof word);
  }
}

// Row r goes to row W-1-r.
template <int kBytes>
void Flip(uint16_t width, const uint8_t* in, uint8_t* out) {
  uint8_t* to = out + width * kBytes;
  for (uint16_t r = 0; r < width; ++r, in += kBytes) {
    to -= kBytes;
    std::memcpy(to, in, kBytes);
  }
}

}  // namespace

BatchResult NegateFont(GlyphStream& stream) {
  const GlyphGeometry g = stream.job().geometry;
  return stream.EachGlyph(kRules, [g](const uint8_t* in, uint8_t* out) { Negate(g, in, out); });
}

BatchResult FlipFont(GlyphStream& stream) {
  const GlyphGeometry g = stream.job().geometry;
  BatchResult result;
  WithRowBytes(g.bytesPerRow, [&](auto bytes) {
    result = stream.EachGlyph(kRules, [g](const uint8_t* in, uint8_t* out) {
      Flip<decltype(bytes)::value>(g.width, in, out);
    });
  });
  return result;
}

}  // namespace mojikit
