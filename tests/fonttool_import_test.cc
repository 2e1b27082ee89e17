// Placing a source glyph in the box by baseline and advance, and gzip input.
#include <gtest/gtest.h>

#include "fonttool/import.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

// A source glyph drawn as rows of '#' in one byte a pixel.
struct DrawnSource {
  // Owns the bytes that glyph.buffer points at, so a DrawnSource must outlive each use of its
  // glyph. A copy would leave the copied glyph pointing into the first object's vector.
  std::vector<uint8_t> pixels;
  SourceGlyph glyph;

  // Needs at least one row, and rows of equal length: the width comes from the first row alone,
  // and the pixels are read back in strides of that width.
  DrawnSource(std::vector<std::string> rows, int left, int top, int advance) {
    glyph.width = static_cast<uint32_t>(rows.front().size());
    glyph.rows = static_cast<uint32_t>(rows.size());
    for (const std::string& row : rows) {
      for (const char c : row) pixels.push_back(c == '#' ? 255 : 0);
    }
    glyph.pitch = static_cast<int>(glyph.width);
    // Taken after the last push_back, because a growing vector moves its storage and would leave
    // an earlier pointer dangling.
    glyph.buffer = pixels.data();
    glyph.mono = false;
    glyph.left = left;
    glyph.top = top;
    glyph.advance = advance;
  }
};

// The source's top row lands on box row baseline - top, and its left column on (8 - advance) / 2 +
// left. With baseline 6, top 2, advance 4 and left 0, that is row 4 and column 2.
TEST(PlaceGlyph, BaselineAndAdvanceDecideWhereTheDotsGo) {
  const struct {
    const char* label;
    int left;
    int top;
    int advance;
    int baseline;
    std::vector<std::string> expected;
    // True when ink falls outside the box. With baseline 1 and top 2 the first source row would be
    // row -1, so its dot is lost and the second row's dot still appears on row 0.
    bool clipped;
  } cases[] = {
      {"full width on the baseline",
       0,
       2,
       8,
       6,
       {"........", "........", "........", "........", "#.......", ".#......", "........",
        "........"},
       false},
      {"half width is centred",
       0,
       2,
       4,
       6,
       {"........", "........", "........", "........", "..#.....", "...#....", "........",
        "........"},
       false},
      {"bearing and a lower baseline",
       3,
       1,
       8,
       7,
       {"........", "........", "........", "........", "........", "........", "...#....",
        "....#..."},
       false},
      {"above the top is clipped",
       0,
       2,
       8,
       1,
       {".#......", "........", "........", "........", "........", "........", "........",
        "........"},
       true},
      {"past the right edge is clipped",
       7,
       2,
       8,
       2,
       {".......#", "........", "........", "........", "........", "........", "........",
        "........"},
       true},
      {"left of the box is clipped",
       -1,
       2,
       8,
       2,
       {"........", "#.......", "........", "........", "........", "........", "........",
        "........"},
       true},
      {"below the bottom is clipped",
       0,
       1,
       8,
       8,
       {"........", "........", "........", "........", "........", "........", "........",
        "#......."},
       true},
  };
  for (const auto& c : cases) {
    const DrawnSource source({"#.", ".#"}, c.left, c.top, c.advance);
    // Made anew for each case, so dots placed by one case cannot show up in the next picture.
    // Glyph numbers start at 1.
    FontImage font = MakeFontImage(8, true, 1);
    const bool clipped = PlaceGlyph(source.glyph, c.baseline, font.Geometry(), font.Glyph(1));
    EXPECT_EQ(Picture(font, 1), c.expected) << c.label;
    EXPECT_EQ(clipped, c.clipped) << c.label;
  }
}

// The highest bit is the leftmost pixel. In the first row 0x80 sets column 0, and 0x10 in the
// second byte sets column 8 + 3 = 11. In the third row 0x01 sets column 7, the last of its byte.
TEST(PlaceGlyph, MonoBitmapsSkipNoInk) {
  // 12 pixels wide: two bytes a row, the second only half used.
  const std::vector<uint8_t> bits = {0x80, 0x10, 0x00, 0x00, 0x01, 0x00};
  // The mono flag is not set here, so the test relies on the default of SourceGlyph meaning one
  // bit a pixel.
  SourceGlyph glyph;
  glyph.width = 12;
  glyph.rows = 3;
  glyph.pitch = 2;
  glyph.buffer = bits.data();
  glyph.left = 0;
  glyph.top = 3;
  glyph.advance = 16;
  FontImage font = MakeFontImage(16, true, 1);
  EXPECT_FALSE(PlaceGlyph(glyph, 3, font.Geometry(), font.Glyph(1)));
  const std::vector<std::string> picture = Picture(font, 1);
  EXPECT_EQ(picture[0], "#..........#....");
  EXPECT_EQ(picture[1], "................");
  EXPECT_EQ(picture[2], ".......#........");
}

TEST(Gunzip, PlainBytesPassAndDamagedDataFail) {
  const std::string text(5000, 'k');
  // Input without the gzip signature comes back unchanged and is no error, so a caller can pass a
  // file's bytes without knowing whether they are packed.
  const Expected<std::vector<uint8_t>> plain = Gunzip({'S', 'T', 'A'});
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(plain.value(), (std::vector<uint8_t>{'S', 'T', 'A'}));

  const Expected<std::vector<uint8_t>> unpacked = Gunzip(Gzip(text));
  ASSERT_TRUE(unpacked.ok()) << unpacked.error();
  EXPECT_EQ(unpacked.value(), std::vector<uint8_t>(text.begin(), text.end()));

  // Half of the stream lacks its end and the checksum after it. The result must be an error, not
  // the part of the text that could be unpacked.
  std::vector<uint8_t> cut = Gzip(text);
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(Gunzip(cut).ok());
  // Begins with the gzip signature 1F 8B, so it cannot pass as plain bytes and has to fail in
  // unpacking.
  std::vector<uint8_t> garbage = {0x1F, 0x8B, 0x08, 0x00, 0xDE, 0xAD, 0xBE,
                                  0xEF, 0x00, 0x03, 0x55, 0x55, 0x55, 0x55};
  EXPECT_FALSE(Gunzip(garbage).ok());
}

}  // namespace
}  // namespace mojikit::test
