#include "transform/rotate.h"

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

// Fills the work glyph from the current one; a right turn is three left ones.
void TurnGlyph(const GlyphGeometry& g, GlyphBuffers& b, Turn turn) {
  switch (turn) {
    case Turn::None:
      CopyCurrentToWork(g, b);
      return;
    case Turn::Right:
      RotateLeft(g, b);
      CopyWorkToCurrent(g, b);
      RotateLeft(g, b);
      CopyWorkToCurrent(g, b);
      [[fallthrough]];
    case Turn::Left:
      RotateLeft(g, b);
      return;
  }
}

}  // namespace

BatchResult RotateFont(BatchJob& job, bool rotateExceptions) {
  const GlyphGeometry& g = job.geometry;
  const uint32_t size = g.bytesPerGlyph;
  for (uint32_t glyphNumber = 1;; ++glyphNumber) {
    const StreamResult read = ReadPaddedGlyph(job, job.buffers.current);
    if (!read.ok) return BatchResult::Failed(read.error);
    if (read.count == 0) return BatchResult::Finish();
    TurnGlyph(g, job.buffers, rotateExceptions ? ExceptionTurn(glyphNumber) : Turn::Left);
    job.io.CountGlyph();
    const BatchResult written = WriteBytes(job.io, job.buffers.work.bytes, size);
    if (Stopped(written)) return written;
  }
}

}  // namespace mojikit
