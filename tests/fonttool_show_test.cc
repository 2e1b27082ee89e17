// Glyphs drawn with block characters.
#include <gtest/gtest.h>

#include "fonttool/show.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

// Row r lands in text line r / 2, in the upper half when r is even, so 8 rows give 4 lines of 8
// columns inside the frame.
TEST(ShowGlyph, HalfBlocksPairTheRows) {
  FontImage font = MakeFontImage(8, true, 1);
  SetDot(font, 1, 0, 0);  // top half only
  SetDot(font, 1, 1, 1);  // bottom half only
  SetDot(font, 1, 2, 7);  // both halves
  SetDot(font, 1, 3, 7);
  // Row 7 pairs with the blank row 6, so the fourth line shows a lower half at column 3.
  SetDot(font, 1, 7, 3);  // the last row
  const std::string expected =
      "┌────────┐\n"
      "│▀▄      │\n"
      "│       █│\n"
      "│        │\n"
      "│   ▄    │\n"
      "└────────┘\n";
  EXPECT_EQ(DrawGlyph(font.Geometry(), font.Glyph(1), DotForm::HalfBlocks), expected);
}

TEST(ShowGlyph, FullBlocksTakeTwoColumnsADot) {
  FontImage font = MakeFontImage(8, true, 1);
  SetDot(font, 1, 0, 0);
  // Opposite corners pin both directions: column 7 fills text columns 14 and 15 of the eighth
  // line, so a flipped or mirrored drawing would not match.
  SetDot(font, 1, 7, 7);
  const std::string expected =
      "┌────────────────┐\n"
      "│██              │\n"
      "│                │\n"
      "│                │\n"
      "│                │\n"
      "│                │\n"
      "│                │\n"
      "│                │\n"
      "│              ██│\n"
      "└────────────────┘\n";
  EXPECT_EQ(DrawGlyph(font.Geometry(), font.Glyph(1), DotForm::FullBlocks), expected);
}

}  // namespace
}  // namespace mojikit::test
