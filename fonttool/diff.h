// `diff`: the glyphs that differ between two fonts of the same box.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "fonttool/command_line.h"
#include "fonttool/font_file.h"
#include "fonttool/outcome.h"

namespace mojikit {

struct GlyphDifference {
  uint32_t numberA = 0;
  uint32_t numberB = 0;
  uint32_t dots = 0;  // dots that are ink in one and paper in the other
};

// Glyphs are paired by number, or by JIS cell when the layouts differ.
struct FontDifference {
  uint32_t compared = 0;
  uint32_t onlyInA = 0;
  uint32_t onlyInB = 0;
  std::vector<GlyphDifference> glyphs;

  bool Equal() const { return glyphs.empty() && onlyInA == 0 && onlyInB == 0; }
};

FontDifference CompareFonts(const FontImage& a, const FontImage& b);

Outcome RunDiff(const Invocation& call, std::ostream& out);

}  // namespace mojikit
