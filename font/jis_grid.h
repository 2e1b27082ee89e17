// The JIS X 0208 code grid: 94 rows of 94 cells, a code's two bytes from 0x21
// to 0x7E naming its row and cell. The full layout numbers every cell from 1,
// row by row.
#pragma once

#include <cstdint>
#include <optional>

#include "font/font_header.h"

namespace mojikit {

inline constexpr uint16_t kCellsPerRow = kGlyphsPerCodeRow;
inline constexpr uint16_t kGridRows = 94;        // rows a JIS code can name
inline constexpr uint16_t kFullLayoutRows = 83;  // rows a font of the full layout holds
inline constexpr uint16_t kFirstJis = 0x2121;
static_assert(kFullLayoutRows * kCellsPerRow == kFullLayoutGlyphs);

// Row and cell from 1 to 94.
struct GridCell {
  uint16_t row = 0;
  uint16_t cell = 0;
  bool operator==(const GridCell&) const = default;
};

std::optional<GridCell> CellOfJis(uint16_t jis);
uint16_t JisOfCell(GridCell c);

uint32_t FullNumberOfCell(GridCell c);
std::optional<GridCell> CellOfFullNumber(uint32_t n);

}  // namespace mojikit
