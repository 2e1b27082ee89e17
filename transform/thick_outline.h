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
BatchResult ThickOutlineFont(GlyphStream& stream, const ThickSettings& settings);
// The outline of the current glyph into the work glyph (moves the current one).
void OutlineGlyph(const GlyphGeometry& g, GlyphBuffers& buffers, const ThickSettings& settings);

// The outline of boxes up to 64 dots, planned once for the settings: one pass
// per distinct place the walk puts the glyph, each with the part of the glyph
// still inside the box there, computed straight from the glyph as read.
// Passes whose parts are the same rectangle share one clipped copy of the
// glyph; passes along the walk's diagonals are paired into copies that hold
// two of them, and two passes a vector of rows apart share their loads. Each
// block of output rows gathers every pass in registers.
class OutlineKernel {
 public:
  static bool Serves(const GlyphGeometry& g) { return g.width <= 64; }
  OutlineKernel(const GlyphGeometry& g, const ThickSettings& settings);

  // The outline of `in` (and `overlay`, or none) into `out`; `moved`, unless
  // null, gets the glyph as the walk leaves it. Each is one glyph of the box.
  void operator()(const uint8_t* in, const uint8_t* overlay, uint8_t* out, uint8_t* moved,
                  VectorIsa isa) const;

  // Rows of paper above and below each clipped copy: above for the largest
  // move down (14 dots), below for a vector of rows past the box.
  static constexpr int kTop = 16, kBottom = 16;
  static constexpr int kMaxClips = 8, kMaxPasses = 48;  // 6 and 36 at most
  static constexpr int kMaxPairs = 8, kMaxCopies = kMaxClips + kMaxPairs;

  // A clipped copy moved sideways: its source rows start at row `from` of the
  // copies (which holds the move up or down), shifted `shift` dots.
  struct Step {
    uint16_t from = 0;
    uint8_t shift = 0;
  };

  // Two passes over one copy, the second a vector of rows further down:
  // `from` and `shift` are the first's.
  struct Twin {
    uint16_t from = 0;
    uint8_t shift = 0, shift2 = 0;
  };

  struct Plan {
    // Per clip, per source row: the columns still inside, 0 for a row outside;
    // also as the top 32 and 16 bits, for the lanes of narrower rows.
    alignas(32) uint64_t clipMasks[kMaxClips][64] = {};
    alignas(32) uint32_t clipMasks32[kMaxClips][64] = {};
    alignas(32) uint16_t clipMasks16[kMaxClips][64] = {};
    int clips = 0;
    int stride = 0;  // rows per copy
    // A copy that holds two passes of copy `source` at once: it, and it moved
    // `down` rows and `shift` dots further. Copy clips + i is pair i.
    struct Pair {
      uint8_t source = 0, down = 0, shift = 0;
      bool left = false;
    };
    Pair pair[kMaxPairs];
    int pairs = 0;
    uint8_t above[kMaxCopies] = {};  // paper rows read above each copy
    Step right[kMaxPasses], left[kMaxPasses];
    int rights = 0, lefts = 0;
    Twin rightTwin[kMaxPasses / 2], leftTwin[kMaxPasses / 2];
    int rightTwins = 0, leftTwins = 0;
    Step last;  // where the walk leaves the glyph
    bool lastLeft = false;
  };

 private:
  uint16_t width_;
  Plan plan_;
};

}  // namespace mojikit
