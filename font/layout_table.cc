#include "font/layout_table.h"

#include "font/font_header.h"
#include "font/jis_grid.h"

namespace mojikit {

const std::array<LayoutRun, 18> kLayoutTable = {{
    {108, 11},   // row 1 cell 1 to row 2 cell 14; row 2 cells 15-25
    {8, 8},      // row 2 cells 26-33; 34-41
    {7, 11},     // row 2 cells 42-48; 49-59
    {15, 7},     // row 2 cells 60-74; 75-81
    {8, 4},      // row 2 cells 82-89; 90-93
    {1, 15},     // row 2 cell 94; row 3 cells 1-15
    {10, 7},     // row 3 cells 16-25; 26-32
    {26, 6},     // row 3 cells 33-58; 59-64
    {26, 4},     // row 3 cells 65-90; 91-94
    {83, 11},    // row 4 cells 1-83; 84-94
    {86, 8},     // row 5 cells 1-86; 87-94
    {24, 8},     // row 6 cells 1-24; 25-32
    {24, 38},    // row 6 cells 33-56; 57-94
    {33, 15},    // row 7 cells 1-33; 34-48
    {33, 13},    // row 7 cells 49-81; 82-94
    {32, 720},   // row 8 cells 1-32; row 8 cell 33 to row 15 cell 94
    {2966, 42},  // row 16 cell 1 to row 47 cell 52; row 47 cells 53-94
    {3384, 0},   // row 48 cell 1 to row 83 cell 94; end
}};

uint32_t LayoutGlyphs(bool fullLayout) {
  return fullLayout ? kFullLayoutGlyphs : kCompactLayoutGlyphs;
}

std::optional<uint32_t> CompactToFull(uint32_t compact) {
  if (compact == 0) return std::nullopt;
  uint32_t before = 0;  // compact glyphs in the runs passed
  uint32_t full = 0;    // full cells in the runs passed
  for (const LayoutRun& run : kLayoutTable) {
    if (compact <= before + run.copy) return full + (compact - before);
    before += run.copy;
    full += run.copy + run.hole;
  }
  return std::nullopt;
}

std::optional<uint32_t> FullToCompact(uint32_t full) {
  if (full == 0) return std::nullopt;
  uint32_t compact = 0;
  uint32_t start = 0;  // full cells before the current run
  for (const LayoutRun& run : kLayoutTable) {
    if (full <= start + run.copy) return compact + (full - start);
    if (full <= start + run.copy + run.hole) return std::nullopt;
    compact += run.copy;
    start += run.copy + run.hole;
  }
  return std::nullopt;
}

std::optional<uint32_t> GlyphNumberOfJis(bool fullLayout, uint16_t jis) {
  const std::optional<GridCell> cell = CellOfJis(jis);
  if (!cell) return std::nullopt;
  const uint32_t full = FullNumberOfCell(*cell);
  return fullLayout ? std::optional<uint32_t>(full) : FullToCompact(full);
}

std::optional<uint16_t> JisOfGlyphNumber(bool fullLayout, uint32_t n) {
  const std::optional<uint32_t> full = fullLayout ? std::optional<uint32_t>(n) : CompactToFull(n);
  if (!full) return std::nullopt;
  const std::optional<GridCell> cell = CellOfFullNumber(*full);
  if (!cell) return std::nullopt;
  return JisOfCell(*cell);
}

std::vector<uint32_t> LayoutCells(bool fullLayout) {
  std::vector<uint32_t> cells;
  const uint32_t glyphs = LayoutGlyphs(fullLayout);
  cells.reserve(glyphs);
  for (uint32_t n = 1; n <= glyphs; ++n) cells.push_back(fullLayout ? n : *CompactToFull(n));
  return cells;
}

}  // namespace mojikit
