// Reading and writing whole glyphs for the batch operations.
#pragma once

#include "transform/batch_job.h"

namespace mojikit {

// Reads one glyph of the input; what a short final read leaves is paper.
StreamResult ReadPaddedGlyph(BatchJob& job, GlyphBuffer& into);

// Writes `size` bytes: Finished when all were stored, else FileError or ShortWrite.
BatchResult WriteBytes(BatchIo& io, const uint8_t* from, uint32_t size);

inline bool Stopped(const BatchResult& r) { return r.kind != BatchResult::Kind::Finished; }

}  // namespace mojikit
