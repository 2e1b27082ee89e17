// N: every dot inverted. V: every glyph upside down.
#pragma once

#include "transform/batch_job.h"

namespace mojikit {

class GlyphStream;

// On an output that holds its header already.
BatchResult NegateFont(GlyphStream& stream);
BatchResult FlipFont(GlyphStream& stream);

}  // namespace mojikit
