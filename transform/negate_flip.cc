#include "transform/negate_flip.h"

#include <cstring>

#include "font/bitmap_ops.h"
#include "font/row_bytes.h"
#include "transform/glyph_stream.h"

namespace mojikit {
namespace {

// A final partial glyph is completed with paper and kept; the count comes
// before the write.
constexpr GlyphRules kRules{};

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
  return stream.EachGlyph(kRules,
                          [g](const uint8_t* in, uint8_t* out) { NegateGlyph(g, in, out); });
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
