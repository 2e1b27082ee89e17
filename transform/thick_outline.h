// T: every glyph as a hollow outline, optionally moved, shadowed, with a 3D
// depth and an overlay font.
#pragma once

#include <cstdint>

#include "font/bitmap_ops.h"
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

// The outline of boxes up to 64 dots, planned once for the settings: one pass
// per distinct place the walk puts the glyph, each with the part of the glyph
// still inside the box there, computed straight from the glyph as read.
class OutlineKernel {
 public:
  struct Pass {
    int8_t dx = 0, dy = 0;              // the offset from the glyph as read
    int8_t firstRow = 0, lastRow = -1;  // the source rows still inside
    uint64_t columns = 0;               // the source columns still inside, column 0 in bit 63
  };

  static bool Serves(const GlyphGeometry& g) { return g.width <= 64; }
  OutlineKernel(const GlyphGeometry& g, const ThickSettings& settings);

  // The outline of `in` (and `overlay`, or none) into `out`; `moved`, unless
  // null, gets the glyph as the walk leaves it. Each is one glyph of the box.
  void operator()(const uint8_t* in, const uint8_t* overlay, uint8_t* out, uint8_t* moved,
                  VectorIsa isa) const;

 private:
  uint16_t width_;
  Pass passes_[48];  // 36 at most, with depth 9
  int count_ = 0;
  Pass last_;  // where the walk leaves the glyph
};

}  // namespace mojikit
