// The map from the compact layout (unassigned cells left out) to the full
// layout (every cell of code rows 1 to 83): alternating copy and hole runs in
// glyph order. The last hole count is 0, which ends the table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace mojikit {

struct LayoutRun {
  uint16_t copy;  // glyphs present in both layouts
  uint16_t hole;  // cells present only in the full layout; 0 ends the table
};

inline constexpr uint16_t kNoHole = 0xFFFF;  // a copy run with no hole after it

extern const std::array<LayoutRun, 18> kLayoutTable;

// Glyphs in a font of the layout.
uint32_t LayoutGlyphs(bool fullLayout);

// Between the two layouts' glyph numbers; nothing for a hole or past the end
// of the layout.
std::optional<uint32_t> CompactToFull(uint32_t compact);
std::optional<uint32_t> FullToCompact(uint32_t full);

// Glyph number in a font of the given layout, and back.
std::optional<uint32_t> GlyphNumberOfJis(bool fullLayout, uint16_t jis);
std::optional<uint16_t> JisOfGlyphNumber(bool fullLayout, uint32_t n);

// The full-layout numbers of the cells that a layout holds, in file order.
std::vector<uint32_t> LayoutCells(bool fullLayout);

}  // namespace mojikit
