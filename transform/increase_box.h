// I: every glyph into a larger box, kept at the top left.
#pragma once

#include "transform/batch_job.h"

namespace mojikit {

class GlyphStream;

// On an empty output: the header, with the new box, comes first.
// newSize is 24, 32, 40, 48, 56 or 64.
BatchResult IncreaseBoxSize(BatchJob& job, uint16_t newSize);
BatchResult IncreaseBoxSize(GlyphStream& stream, uint16_t newSize);

}  // namespace mojikit
