// Glyph by glyph comparison of two fonts.
#include <gtest/gtest.h>

#include "fonttool/diff.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

// b starts as a copy of a, so the dots set afterwards are the only differences: two in glyph 2 of
// b and one in glyph 4 of a.
TEST(CompareFonts, CountsTheDotsApartInEachGlyph) {
  FontImage a = MakeFontImage(16, true, 5);
  FontImage b = a;
  SetDot(b, 2, 0, 0);
  SetDot(b, 2, 15, 15);
  SetDot(a, 4, 7, 7);
  const FontDifference d = CompareFonts(a, b);
  // Equal glyphs count as compared, but only those that differ are listed.
  EXPECT_EQ(d.compared, 5u);
  ASSERT_EQ(d.glyphs.size(), 2u);
  EXPECT_EQ(d.glyphs[0].numberA, 2u);
  EXPECT_EQ(d.glyphs[0].dots, 2u);
  EXPECT_EQ(d.glyphs[1].numberA, 4u);
  EXPECT_EQ(d.glyphs[1].dots, 1u);
  EXPECT_FALSE(d.Equal());
  EXPECT_TRUE(CompareFonts(a, a).Equal());
}

// The five shared glyphs are equal, so the list stays empty; the 7 - 5 = 2 left over in b alone
// must make Equal() false.
TEST(CompareFonts, ExtraGlyphsCountAsDifferences) {
  const FontImage a = MakeFontImage(16, true, 5);
  const FontImage b = MakeFontImage(16, true, 7);
  const FontDifference d = CompareFonts(a, b);
  EXPECT_TRUE(d.glyphs.empty());
  EXPECT_EQ(d.onlyInA, 0u);
  EXPECT_EQ(d.onlyInB, 2u);
  EXPECT_FALSE(d.Equal());
}

TEST(CompareFonts, DifferentLayoutsArePairedByCell) {
  // Compact glyph 109 and full glyph 120 are both row 2 cell 26.
  FontImage compact = MakeFontImage(16, false, kCompactLayoutGlyphs);
  FontImage full = MakeFontImage(16, true, kFullLayoutGlyphs);
  // The same dot at 109 and 120 cancels out only if the two are paired by cell; pairing by number
  // would report both.
  SetDot(compact, 109, 1, 1);
  SetDot(full, 120, 1, 1);
  SetDot(full, 7802, 2, 2);
  SetDot(full, 110, 3, 3);  // a hole of the compact layout: not compared
  const FontDifference d = CompareFonts(compact, full);
  EXPECT_EQ(d.compared, kCompactLayoutGlyphs);
  EXPECT_EQ(d.onlyInB, uint32_t{kFullLayoutGlyphs - kCompactLayoutGlyphs});
  ASSERT_EQ(d.glyphs.size(), 1u);
  // Full glyph 7802 is row 83 cell 94 (83 * 94), whose number in the compact layout is 6874.
  EXPECT_EQ(d.glyphs[0].numberA, 6874u);
  EXPECT_EQ(d.glyphs[0].numberB, 7802u);
}

}  // namespace
}  // namespace mojikit::test
