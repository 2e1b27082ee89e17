#include "transform/increase_box.h"

#include <cstring>

#include "font/bitmap_ops.h"
#include "transform/glyph_stream.h"

namespace mojikit {
namespace {

constexpr char kHolesMessage[] =
    "This file has holes, so it cannot be Increased in box size.\r\n"
    "Please use /L to enLarge the file so that it has extra\r\n"
    "character boxes available to be filled.\r\n";
constexpr char kSizeMessage[] =
    "The new requested character box size is not larger than the\r\n"
    "font file it will be filled with.\r\n";

// Each old row goes to the start of the same row of the larger box; the rest
// of the work glyph stays the paper it was filled with once.
void PlaceGlyph(const GlyphGeometry& old, const GlyphGeometry& larger, GlyphBuffers& b) {
  const uint8_t* from = b.current.bytes;
  uint8_t* to = b.work.bytes;
  for (uint16_t r = 0; r < old.width; ++r, from += old.bytesPerRow, to += larger.bytesPerRow) {
    std::memcpy(to, from, old.bytesPerRow);
  }
}

}  // namespace

BatchResult IncreaseBoxSize(BatchJob& job, uint16_t newSize) {
  const GlyphGeometry& old = job.geometry;
  if (!IsFullLayout(job.header)) return BatchResult::Refuse(kHolesMessage);
  if (newSize <= old.width) return BatchResult::Refuse(kSizeMessage);

  const GlyphGeometry larger = GlyphGeometry::ForWidth(newSize);
  SetHeaderWord(job.header, kWidthOffset, larger.width);
  SetHeaderWord(job.header, kHeightOffset, larger.width);
  SetHeaderWord(job.header, kBytesPerGlyphOffset, larger.bytesPerGlyph);
  const BatchResult header = WriteBytes(job.io, job.header.data(), kHeaderBytes);
  if (Stopped(header)) return header;

  FillGlyph(larger, job.buffers.work, kPaperByte);
  for (;;) {
    const StreamResult read = job.io.ReadInput(job.buffers.current.bytes, old.bytesPerGlyph);
    if (!read.ok) return BatchResult::Failed(read.error);
    if (read.count < old.bytesPerGlyph) return BatchResult::Finish();
    PlaceGlyph(old, larger, job.buffers);
    const StreamResult written = job.io.WriteOutput(job.buffers.work.bytes, larger.bytesPerGlyph);
    if (!written.ok || written.count < larger.bytesPerGlyph) return BatchResult::Short();
    job.io.CountGlyph();
  }
}

}  // namespace mojikit
