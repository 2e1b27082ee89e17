#include "transform/glyph_stream.h"

#include <cstring>

namespace mojikit {

StreamResult ReadPaddedGlyph(BatchJob& job, GlyphBuffer& into) {
  const uint32_t size = job.geometry.bytesPerGlyph;
  const StreamResult read = job.io.ReadInput(into.bytes, size);
  if (read.ok && read.count < size) {
    std::memset(into.bytes + read.count, kPaperByte, size - read.count);
  }
  return read;
}

BatchResult WriteBytes(BatchIo& io, const uint8_t* from, uint32_t size) {
  const StreamResult written = io.WriteOutput(from, size);
  if (!written.ok) return BatchResult::Failed(written.error);
  if (written.count < size) return BatchResult::Short();
  return BatchResult::Finish();
}

}  // namespace mojikit
