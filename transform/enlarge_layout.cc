#include "transform/enlarge_layout.h"

#include <cstring>

#include "font/bitmap_ops.h"
#include "font/layout_table.h"

namespace mojikit {
namespace {

constexpr char kNoHolesMessage[] = "This font file cannot be enLarged.  It has no holes.\r\n";

BatchResult Write(BatchIo& io, const uint8_t* from, uint32_t size) {
  const StreamResult written = io.WriteOutput(from, size);
  if (!written.ok) return BatchResult::Failed(written.error);
  if (written.count < size) return BatchResult::Short();
  return BatchResult::Finish();
}

bool Stopped(const BatchResult& r) { return r.kind != BatchResult::Kind::Finished; }

// One input glyph to the output. Once the input runs out, the missing part of
// a glyph (or the whole glyph) is paper, so the output still has every cell.
BatchResult CopyInputGlyph(BatchJob& job) {
  const uint32_t size = job.geometry.bytesPerGlyph;
  uint8_t* glyph = job.buffers.current.bytes;
  const StreamResult read = job.io.ReadInput(glyph, size);
  if (!read.ok) return BatchResult::Failed(read.error);
  if (read.count < size) std::memset(glyph + read.count, kPaperByte, size - read.count);
  const BatchResult written = Write(job.io, glyph, size);
  if (!Stopped(written)) job.io.CountGlyph();
  return written;
}

BatchResult WriteHoles(BatchJob& job, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) {
    const BatchResult written = Write(job.io, job.buffers.work.bytes, job.geometry.bytesPerGlyph);
    if (Stopped(written)) return written;
    job.io.CountGlyph();
  }
  return BatchResult::Finish();
}

}  // namespace

BatchResult EnlargeLayout(BatchJob& job, uint8_t holeFill) {
  if (IsFullLayout(job.header)) return BatchResult::Refuse(kNoHolesMessage);
  job.header[kLayoutOffset] = kFullLayout;
  BatchResult result = Write(job.io, job.header.data(), kHeaderBytes);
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
