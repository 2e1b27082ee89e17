// JIS codes, grid cells and glyph numbers in both layouts.
#include "font/jis_grid.h"

#include <gtest/gtest.h>

#include <vector>

#include "font/font_header.h"
#include "font/layout_table.h"

namespace mojikit {
namespace {

// The expected numbers follow from the code: each byte less 0x20 gives row and cell, and the full
// number is (row - 1) * 94 + cell. For 0x3021 that is row 16, cell 1, so 15 * 94 + 1 = 1411.
TEST(JisGrid, JisCodesAndCells) {
  const struct {
    uint16_t jis;
    GridCell cell;
    uint32_t full;
  } cases[] = {
      {0x2121, {1, 1}, 1},      {0x217E, {1, 94}, 94},    {0x2221, {2, 1}, 95},
      {0x3021, {16, 1}, 1411},  {0x4F54, {47, 52}, 4376}, {0x7421, {84, 1}, 7803},
      {0x7E7E, {94, 94}, 8836},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellOfJis(c.jis), c.cell) << std::hex << c.jis;
    EXPECT_EQ(JisOfCell(c.cell), c.jis);
    EXPECT_EQ(FullNumberOfCell(c.cell), c.full);
    EXPECT_EQ(CellOfFullNumber(c.full), c.cell);
  }
  // Each code breaks a bound of 0x21 to 0x7E in the high byte, the low byte or both. 0xA1A1 would
  // be cell (1, 1) if the top bits were masked off.
  for (const uint16_t outside : {0x2021, 0x2120, 0x217F, 0x7F21, 0x0000, 0xA1A1}) {
    EXPECT_FALSE(CellOfJis(outside)) << std::hex << outside;
  }
  EXPECT_FALSE(CellOfFullNumber(0));
  EXPECT_FALSE(CellOfFullNumber(8837));
}

TEST(Layout, CompactAndFullAtTheEdgesOfTheRuns) {
  const struct {
    uint32_t compact;
    uint32_t full;
  } cases[] = {
      {1, 1},     {108, 108}, {109, 120},  {116, 127},   {117, 136},   {147, 188},
      {148, 204}, {524, 690}, {525, 1411}, {3490, 4376}, {3491, 4419}, {6874, 7802},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompactToFull(c.compact), c.full) << c.compact;
    EXPECT_EQ(FullToCompact(c.full), c.compact) << c.full;
  }
  // The holes sit right beside the runs tested above: 109 and 119 are the two ends of the gap
  // between 108 and 120, and 187 and 189 enclose the lone 188.
  for (const uint32_t hole : {109u, 119u, 128u, 187u, 189u, 691u, 1410u, 4377u, 4418u}) {
    EXPECT_FALSE(FullToCompact(hole)) << hole;
  }
  EXPECT_FALSE(CompactToFull(0));
  EXPECT_FALSE(CompactToFull(6875));
  // 7803 is a valid full number, cell (84, 1), but lies one past 7802, the last that the compact
  // layout holds.
  EXPECT_FALSE(FullToCompact(7803));
}

TEST(Layout, LayoutCellsAreTheCellsInFileOrder) {
  const std::vector<uint32_t> compact = LayoutCells(false);
  ASSERT_EQ(compact.size(), kCompactLayoutGlyphs);
  for (uint32_t n = 1; n <= compact.size(); ++n) {
    // The vector counts from 0 and glyph numbers from 1, hence n - 1.
    ASSERT_EQ(FullToCompact(compact[n - 1]), n);
    if (n > 1) {
      ASSERT_LT(compact[n - 2], compact[n - 1]);
    }
  }
  const std::vector<uint32_t> full = LayoutCells(true);
  ASSERT_EQ(full.size(), kFullLayoutGlyphs);
  EXPECT_EQ(full.back(), kFullLayoutGlyphs);
}

TEST(Layout, GlyphNumbersDependOnTheLayout) {
  EXPECT_EQ(GlyphNumberOfJis(true, 0x3021), 1411u);
  EXPECT_EQ(GlyphNumberOfJis(false, 0x3021), 525u);
  // Row 2, cell 15 gives 94 + 15 = 109, the first full number after the opening run.
  EXPECT_FALSE(GlyphNumberOfJis(false, 0x222F));  // a hole
  EXPECT_EQ(GlyphNumberOfJis(true, 0x222F), 109u);
  EXPECT_EQ(JisOfGlyphNumber(true, 1411), 0x3021);
  EXPECT_EQ(JisOfGlyphNumber(false, 525), 0x3021);
  EXPECT_FALSE(JisOfGlyphNumber(false, 6875));
  EXPECT_FALSE(JisOfGlyphNumber(true, 8837));
}

}  // namespace
}  // namespace mojikit
