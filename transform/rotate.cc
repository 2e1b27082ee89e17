#include "transform/rotate.h"

#include <cstring>

#include "font/bitmap_ops.h"
#include "transform/glyph_stream.h"

namespace mojikit {
namespace {

enum class Turn { Left, Right, None };

// The glyphs that /R0 keeps upright or turns the other way, by glyph number.
Turn ExceptionTurn(uint32_t glyphNumber) {
  switch (glyphNumber) {
    case 2:
    case 3:
      return Turn::Right;
    case 28:
    case 33:
    case 36:
    case 37:
      return Turn::None;
  }
  if ((glyphNumber >= 42 && glyphNumber <= 59) || (glyphNumber >= 104 && glyphNumber <= 107)) {
    return Turn::None;
  }
  return Turn::Left;
}

// A right turn is three left ones, through two scratch glyphs of its own.
void TurnRight(const GlyphGeometry& g, const uint8_t* in, uint8_t* out, VectorIsa isa) {
  GlyphBuffer once, twice;
  RotateLeft(g, in, once.bytes, isa);
  RotateLeft(g, once.bytes, twice.bytes, isa);
  RotateLeft(g, twice.bytes, out, isa);
}

}  // namespace

BatchResult RotateFont(GlyphStream& stream, bool rotateExceptions) {
  BatchJob& job = stream.job();
  const GlyphGeometry g = job.geometry;
  uint32_t glyphNumber = 0;  // from 1, partial glyphs included
  // A final partial glyph is completed with paper and kept; the count comes
  // before the write.
  const VectorIsa isa = MachineVectorIsa();
  return stream.EachGlyph(GlyphRules{}, [&](const uint8_t* in, uint8_t* out) {
    ++glyphNumber;
    switch (rotateExceptions ? ExceptionTurn(glyphNumber) : Turn::Left) {
      case Turn::Left:
        return RotateLeft(g, in, out, isa);
      case Turn::None:
        std::memcpy(out, in, g.bytesPerGlyph);
        return;
      case Turn::Right:
        return TurnRight(g, in, out, isa);
    }
  });
}

}  // namespace mojikit
