// T: every glyph as a hollow outline, optionally moved, shadowed, with a 3D
// depth and an overlay font.
#pragma once

#include <cstdint>

#include "transform/batch_job.h"

namespace mojikit {

struct ThickSettings {
  bool move = false;
  bool shadow = false;
  uint8_t depth = 0;  // 0 to 9
  bool overlay = false;
};

class GlyphStream;

// On an output that holds its header already.
BatchResult ThickOutlineFont(BatchJob& job, const ThickSettings& settings);
BatchResult ThickOutlineFont(GlyphStream& stream, const ThickSettings& settings);
// The outline of the current glyph into the work glyph (moves the current one).
void OutlineGlyph(const GlyphGeometry& g, GlyphBuffers& buffers, const ThickSettings& settings);

}  // namespace mojikit
