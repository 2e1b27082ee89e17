// The map from the compact layout (unassigned cells left out) to the full
// layout (every cell of code rows 1 to 83): alternating copy and hole runs in
// glyph order. The last hole count is 0, which ends the table.
#pragma once

#include <array>
#include <cstdint>

namespace mojikit {

struct LayoutRun {
  uint16_t copy;  // glyphs present in both layouts
  uint16_t hole;  // cells present only in the full layout; 0 ends the table
};

inline constexpr uint16_t kNoHole = 0xFFFF;  // a copy run with no hole after it

extern const std::array<LayoutRun, 18> kLayoutTable;

}  // namespace mojikit
