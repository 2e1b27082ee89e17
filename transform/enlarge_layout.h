// L: a compact-layout font into the full layout, a hole glyph for each cell
// the compact layout leaves out.
#pragma once

#include "transform/batch_job.h"

namespace mojikit {

class GlyphStream;

// Why L does not apply to a font of this header; null when it does.
const char* EnlargeRefusal(const FontHeader& header);
// The output header: the layout byte says full.
void EnlargeHeader(FontHeader& header);
// On an output that holds its header already. holeFill is kPaperByte, or
// kInkByte with /LD.
BatchResult EnlargeLayout(GlyphStream& stream, uint8_t holeFill);

}  // namespace mojikit
