// R: every glyph a quarter turn to the left; /R0 keeps a few glyphs unturned
// and turns glyphs 2 and 3 to the right.
#pragma once

#include "transform/batch_job.h"

namespace mojikit {

class GlyphStream;

// On an output that holds its header already.
BatchResult RotateFont(GlyphStream& stream, bool rotateExceptions);

}  // namespace mojikit
