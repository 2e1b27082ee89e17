// Where a JIS X 0208 cell sits in a font of either layout, and the ways a
// person names a glyph on the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mojikit {

inline constexpr uint16_t kCellsPerRow = 94;
inline constexpr uint16_t kGridRows = 94;        // rows a JIS code can name
inline constexpr uint16_t kFullLayoutRows = 83;  // rows a font of the full layout holds
inline constexpr uint16_t kFirstJis = 0x2121;

// Row and cell from 1 to 94.
struct GridCell {
  uint16_t row = 0;
  uint16_t cell = 0;
  bool operator==(const GridCell&) const = default;
};

std::optional<GridCell> CellOfJis(uint16_t jis);
uint16_t JisOfCell(GridCell c);

// The full layout numbers every cell from 1: row by row, 94 cells each.
uint32_t FullNumberOfCell(GridCell c);
std::optional<GridCell> CellOfFullNumber(uint32_t n);

// Between the two layouts; nothing for a hole or past the end of the layout.
std::optional<uint32_t> CompactToFull(uint32_t compact);
std::optional<uint32_t> FullToCompact(uint32_t full);

// Glyph number in a font of the given layout, and back.
std::optional<uint32_t> GlyphNumberOfJis(bool fullLayout, uint16_t jis);
std::optional<uint16_t> JisOfGlyphNumber(bool fullLayout, uint32_t n);

// The full-layout numbers of the cells that a layout holds, in file order.
std::vector<uint32_t> LayoutCells(bool fullLayout);

// "1411" (glyph number), "0x3021" (JIS code), "U+4E9C" (Unicode): in a font of
// the full layout, three names of one glyph.
struct GlyphRef {
  enum class Kind { Number, Jis, Unicode };
  Kind kind = Kind::Number;
  uint32_t value = 0;
  bool operator==(const GlyphRef&) const = default;
};
std::optional<GlyphRef> ParseGlyphRef(std::string_view text);

// "FIRST-LAST" or one glyph.
struct GlyphRange {
  GlyphRef first;
  GlyphRef last;
  bool operator==(const GlyphRange&) const = default;
};
std::optional<GlyphRange> ParseGlyphRange(std::string_view text);

// "JIS 3021 (row 16 cell 1)".
std::string DescribeJis(uint16_t jis);

}  // namespace mojikit
