// N: every dot inverted. V: every glyph upside down.
#pragma once

#include "transform/batch_job.h"

namespace mojikit {

BatchResult NegateFont(BatchJob& job);
BatchResult FlipFont(BatchJob& job);
// Row r of the current glyph goes to row W-1-r of the work glyph.
void FlipVertical(const GlyphGeometry& g, GlyphBuffers& buffers);

}  // namespace mojikit
