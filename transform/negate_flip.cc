#include "transform/negate_flip.h"

#include <cstring>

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
void Flip(const GlyphGeometry& g, const uint8_t* in, uint8_t* out) {
  uint8_t* to = out + g.bytesPerGlyph;
  for (uint16_t r = 0; r < g.width; ++r, in += g.bytesPerRow) {
    to -= g.bytesPerRow;
    std::memcpy(to, in, g.bytesPerRow);
  }
}

}  // namespace

BatchResult NegateFont(GlyphStream& stream) {
  const GlyphGeometry g = stream.job().geometry;
  return stream.EachGlyph(kRules, [g](const uint8_t* in, uint8_t* out) { Negate(g, in, out); });
}

BatchResult FlipFont(GlyphStream& stream) {
  const GlyphGeometry g = stream.job().geometry;
  return stream.EachGlyph(kRules, [g](const uint8_t* in, uint8_t* out) { Flip(g, in, out); });
}

BatchResult NegateFont(BatchJob& job) {
  GlyphStream stream(job);
  return NegateFont(stream);
}

BatchResult FlipFont(BatchJob& job) {
  GlyphStream stream(job);
  return FlipFont(stream);
}

}  // namespace mojikit
