// TrueType outlines (glyf and loca) traced from the dots of one strike.
#pragma once

#include <cstdint>
#include <vector>

#include "fonttool/sfnt_strike.h"

namespace mojikit {

struct GlyphBox {
  int xMin = 0;
  int yMin = 0;
  int xMax = 0;
  int yMax = 0;
  bool empty = true;
};

struct GlyfTables {
  std::vector<uint8_t> glyf;
  std::vector<uint8_t> loca;  // long offsets
  std::vector<GlyphBox> boxes;
  GlyphBox all;  // around every glyph
  uint16_t maxPoints = 0;
  uint16_t maxContours = 0;
};

// Every glyph of `source` as contours along its dot edges, `unitsPerDot`
// font units to a dot, the baseline `source.descent` rows above the bottom.
GlyfTables MakeGlyfTables(const StrikeImages& source, int unitsPerDot);

}  // namespace mojikit
