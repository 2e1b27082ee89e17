// L: a compact-layout font into the full layout, a hole glyph for each cell
// the compact layout leaves out.
#pragma once

#include "transform/batch_job.h"

namespace mojikit {

// holeFill is kPaperByte, or kInkByte with /LD.
BatchResult EnlargeLayout(BatchJob& job, uint8_t holeFill);

}  // namespace mojikit
