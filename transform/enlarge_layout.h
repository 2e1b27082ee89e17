// L: a compact-layout font into the full layout, a hole glyph for each cell
// the compact layout leaves out.
#pragma once

#include "transform/batch_job.h"

namespace mojikit {

class GlyphStream;

// On an empty output: the header, with the layout byte changed, comes first.
// holeFill is kPaperByte, or kInkByte with /LD.
BatchResult EnlargeLayout(BatchJob& job, uint8_t holeFill);
BatchResult EnlargeLayout(GlyphStream& stream, uint8_t holeFill);

}  // namespace mojikit
