#include "transform/enlarge_layout.h"

#include "font/bitmap_ops.h"
#include "font/layout_table.h"
#include "transform/glyph_stream.h"

namespace mojikit {
namespace {

constexpr char kNoHolesMessage[] = "This font file cannot be enLarged.  It has no holes.\r\n";

// One input glyph to the output. Once the input runs out, the missing part of
// a glyph (or the whole glyph) is paper, so the output still has every cell.
BatchResult CopyInputGlyph(BatchJob& job) {
  const StreamResult read = ReadPaddedGlyph(job, job.buffers.current);
  if (!read.ok) return BatchResult::Failed(read.error);
  const BatchResult written =
      WriteBytes(job.io, job.buffers.current.bytes, job.geometry.bytesPerGlyph);
  if (!Stopped(written)) job.io.CountGlyph();
  return written;
}

BatchResult WriteHoles(BatchJob& job, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) {
    const BatchResult written =
        WriteBytes(job.io, job.buffers.work.bytes, job.geometry.bytesPerGlyph);
    if (Stopped(written)) return written;
    job.io.CountGlyph();
  }
  return BatchResult::Finish();
}

}  // namespace

BatchResult EnlargeLayout(BatchJob& job, uint8_t holeFill) {
  if (IsFullLayout(job.header)) return BatchResult::Refuse(kNoHolesMessage);
  job.header[kLayoutOffset] = kFullLayout;
  BatchResult result = WriteBytes(job.io, job.header.data(), kHeaderBytes);
  if (Stopped(result)) return result;
  for (const LayoutRun& run : kLayoutTable) {
    for (uint16_t i = 0; i < run.copy; ++i) {
      if (Stopped(result = CopyInputGlyph(job))) return result;
    }
    FillGlyph(job.geometry, job.buffers.work, holeFill);
    if (run.hole == 0) break;
    if (run.hole == kNoHole) continue;
    if (Stopped(result = WriteHoles(job, run.hole))) return result;
  }
  return BatchResult::Finish();
}

}  // namespace mojikit
