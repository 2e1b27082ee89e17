// The names of a glyph on the command line.
#include <gtest/gtest.h>

#include "fonttool/glyph_codes.h"

namespace mojikit {
namespace {

// Checks how glyph names and ranges typed by the user are parsed, with no value returned for text
// that is not wholly valid.
TEST(GlyphCodes, GlyphNamesAndRanges) {
  using K = GlyphRef::Kind;
  const struct {
    const char* text;
    std::optional<GlyphRef> ref;
  } cases[] = {
      {"1410", GlyphRef{K::Number, 1410}},
      {"0x3021", GlyphRef{K::Jis, 0x3021}},
      {"0X7e7e", GlyphRef{K::Jis, 0x7E7E}},
      {"U+4E9C", GlyphRef{K::Unicode, 0x4E9C}},
      {"u+20000", GlyphRef{K::Unicode, 0x20000}},
      {"0", std::nullopt},
      {"", std::nullopt},
      {"12a", std::nullopt},
      {"-3", std::nullopt},
      {"0x2020", std::nullopt},
      {"0x13021", std::nullopt},
      {"U+110000", std::nullopt},
      {"0x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseGlyphRef(c.text), c.ref) << c.text;

  // The two ends may be of different kinds, and a single name gives a range whose ends are equal.
  EXPECT_EQ(ParseGlyphRange("5-0x2221"), (GlyphRange{{K::Number, 5}, {K::Jis, 0x2221}}));
  EXPECT_EQ(ParseGlyphRange("7"), (GlyphRange{{K::Number, 7}, {K::Number, 7}}));
  EXPECT_FALSE(ParseGlyphRange("5-"));
  EXPECT_FALSE(ParseGlyphRange("-5"));
  // Row and cell are the code's bytes less 0x20: 0x30 gives 16.
  EXPECT_EQ(DescribeJis(0x3021), "JIS 3021 (row 16 cell 1)");
}

}  // namespace
}  // namespace mojikit
