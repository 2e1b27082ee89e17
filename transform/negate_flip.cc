#include "transform/negate_flip.h"

#include <cstring>

#include "font/bitmap_ops.h"

namespace mojikit {
namespace {

// A final partial glyph is completed with paper before it is transformed.
StreamResult ReadGlyph(BatchJob& job, GlyphBuffer& into) {
  const uint32_t size = job.geometry.bytesPerGlyph;
  const StreamResult read = job.io.ReadInput(into.bytes, size);
  if (read.ok && read.count > 0 && read.count < size) {
    std::memset(into.bytes + read.count, kPaperByte, size - read.count);
  }
  return read;
}

BatchResult WriteGlyph(BatchJob& job, const GlyphBuffer& from) {
  const uint32_t size = job.geometry.bytesPerGlyph;
  const StreamResult written = job.io.WriteOutput(from.bytes, size);
  if (!written.ok) return BatchResult::Failed(written.error);
  if (written.count < size) return BatchResult::Short();
  return BatchResult::Finish();
}

// Read, transform, count, write, until a read delivers nothing.
template <typename Transform>
BatchResult StreamGlyphs(BatchJob& job, const GlyphBuffer& result, Transform transform) {
  for (;;) {
    const StreamResult read = ReadGlyph(job, job.buffers.current);
    if (!read.ok) return BatchResult::Failed(read.error);
    if (read.count == 0) return BatchResult::Finish();
    transform();
    job.io.CountGlyph();
    const BatchResult written = WriteGlyph(job, result);
    if (written.kind != BatchResult::Kind::Finished) return written;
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
