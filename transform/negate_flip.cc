#include "transform/negate_flip.h"

#include <cstring>

#include "font/bitmap_ops.h"
#include "transform/glyph_stream.h"

namespace mojikit {
namespace {

// Read, transform, count, write, until a read delivers nothing.
template <typename Transform>
BatchResult StreamGlyphs(BatchJob& job, const GlyphBuffer& result, Transform transform) {
  for (;;) {
    const StreamResult read = ReadPaddedGlyph(job, job.buffers.current);
    if (!read.ok) return BatchResult::Failed(read.error);
    if (read.count == 0) return BatchResult::Finish();
    transform();
    job.io.CountGlyph();
    const BatchResult written = WriteBytes(job.io, result.bytes, job.geometry.bytesPerGlyph);
    if (Stopped(written)) return written;
  }
}

}  // namespace

BatchResult NegateFont(BatchJob& job) {
  return StreamGlyphs(job, job.buffers.current,
                      [&job] { NegateGlyph(job.geometry, job.buffers.current); });
}

BatchResult FlipFont(BatchJob& job) {
  return StreamGlyphs(job, job.buffers.work, [&job] { FlipVertical(job.geometry, job.buffers); });
}

void FlipVertical(const GlyphGeometry& g, GlyphBuffers& buffers) {
  const uint8_t* from = buffers.current.bytes;
  uint8_t* to = buffers.work.bytes + g.bytesPerGlyph;
  for (uint16_t r = 0; r < g.width; ++r, from += g.bytesPerRow) {
    to -= g.bytesPerRow;
    std::memcpy(to, from, g.bytesPerRow);
  }
}

}  // namespace mojikit
