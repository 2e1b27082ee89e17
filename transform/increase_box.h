// I: every glyph into a larger box, kept at the top left.
#pragma once

#include "transform/batch_job.h"

namespace mojikit {

class GlyphStream;

// Why I does not apply to a font of this header; null when it does.
// newSize is 24, 32, 40, 48, 56 or 64.
const char* IncreaseRefusal(const FontHeader& header, uint16_t newSize);
// The output header: the new box.
void IncreaseHeader(FontHeader& header, uint16_t newSize);
// On an output that holds its header already.
BatchResult IncreaseBoxSize(GlyphStream& stream, uint16_t newSize);

}  // namespace mojikit
