// Placing a source glyph in the box by baseline and advance, bitmap fonts
// whose line is taller than their pixel size, the source's rights in the
// report, and gzip input.
#include <gtest/gtest.h>

#include <sstream>

#include "fonttool/import.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

// A source glyph drawn as rows of '#' in one byte a pixel.
struct DrawnSource {
  // The bytes that glyph.buffer points into. A copied DrawnSource would have a glyph that still
  // points at the first one's bytes, so the tests build each in place and keep it alive while its
  // glyph is in use.
  std::vector<uint8_t> pixels;
  SourceGlyph glyph;

  // Needs at least one row, since the width is read from the first, and rows of equal length,
  // since the pitch equals the width and a shorter row would shift all the dots after it. The
  // first row's upper edge lies top rows above the baseline.
  DrawnSource(std::vector<std::string> rows, int left, int top, int advance) {
    glyph.width = static_cast<uint32_t>(rows.front().size());
    glyph.rows = static_cast<uint32_t>(rows.size());
    for (const std::string& row : rows) {
      for (const char c : row) pixels.push_back(c == '#' ? 255 : 0);
    }
    glyph.pitch = static_cast<int>(glyph.width);
    // Taken only once the loop has filled the vector: a push_back after this could move the bytes
    // and leave the pointer dangling.
    glyph.buffer = pixels.data();
    glyph.mono = false;
    glyph.left = left;
    glyph.top = top;
    glyph.advance = advance;
  }
};

// The first source row lands on baseline - top, which is 6 - 2 = row 4 in the first case. The
// first column is left plus half of what the advance leaves free in the box: 0 + (8 - 4) / 2 = 2
// for the half width glyph, 3 + 0 for the one with a bearing. Dots that fall outside the box are
// dropped, and the return value reports it.
TEST(PlaceGlyph, BaselineAndAdvanceDecideWhereTheDotsGo) {
  const struct {
    const char* label;
    int left;
    int top;
    int advance;
    int baseline;
    // In the clipped cases one of the two dots survives, which shows what was cut: with left 7 the
    // lower dot would fall on column 8, outside columns 0 to 7, so only the upper one is drawn.
    std::vector<std::string> expected;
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
    // A fresh image for each case, so that no dots of the case before show in the picture.
    FontImage font = MakeFontImage(8, true, 1);
    const bool clipped = PlaceGlyph(source.glyph, c.baseline, font.Geometry(), font.Glyph(1));
    EXPECT_EQ(Picture(font, 1), c.expected) << c.label;
    EXPECT_EQ(clipped, c.clipped) << c.label;
  }
}

// The move is the smaller of two counts: the ink rows below the box and the free rows above the
// ink. Nine rows with top 5 and baseline 6 fill rows 1 to 9, two of them past row 7, but only row
// 0 is free, so the answer is 1. With baseline 5 they start at row 0 and there is no room to move.
TEST(PlaceGlyph, RowsToMoveUpKeepInkInTheBoxWhereThereIsRoom) {
  const struct {
    const char* label;
    std::vector<std::string> rows;
    int top;
    int baseline;
    // Counted from the ink, not from the bitmap: in the third case the bitmap starts at row 8 - 2
    // = 6, but its ink covers rows 7 and 8, so one row hangs below.
    int up;
  } cases[] = {
      {"fits", {"#", "#"}, 2, 6, 0},
      {"one row below, room above", {"#", "#"}, 1, 8, 1},
      {"paper rows of the bitmap are no ink", {".", "#", "#"}, 2, 8, 1},
      {"taller than the box: up to the top", std::vector<std::string>(9, "#"), 5, 6, 1},
      {"taller than the box, at the top", std::vector<std::string>(9, "#"), 5, 5, 0},
      {"above the top only", {"#"}, 3, 1, 0},
      {"no ink", {"."}, 1, 9, 0},
  };
  for (const auto& c : cases) {
    const DrawnSource source(c.rows, 0, c.top, 8);
    EXPECT_EQ(RowsToMoveUp(source.glyph, c.baseline, GlyphGeometry::ForWidth(8)), c.up) << c.label;
  }
}

// An 8-dot font whose line (ascent 7 + descent 3) is taller than its pixel
// size, as fonts made from outlines are: a glyph that fits, one that reaches
// a row below the box, one taller than the box. Its copyright holds a
// terminal escape.
constexpr const char* kTallLineBdf =
    "STARTFONT 2.1\nFONT -Test-Tall-Medium-R-Normal--8-80-75-75-C-80-JISX0208.1983-0\n"
    "SIZE 8 75 75\nFONTBOUNDINGBOX 8 10 0 -3\nSTARTPROPERTIES 7\n"
    "CHARSET_REGISTRY \"JISX0208.1983\"\nCHARSET_ENCODING \"0\"\nPIXEL_SIZE 8\n"
    "FONT_ASCENT 7\nFONT_DESCENT 3\nCOPYRIGHT \"Copyright 2026 Tanuki\x1b[2J  Works\"\n"
    "NOTICE \"Free to use.\"\nENDPROPERTIES\nCHARS 3\n"
    "STARTCHAR fits\nENCODING 9008\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 2 6 0 0\nBITMAP\n"
    "C0\n00\n00\n00\n00\n40\nENDCHAR\n"
    "STARTCHAR below\nENCODING 9009\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 2 6 0 -3\nBITMAP\n"
    "C0\n00\n00\n00\n00\n40\nENDCHAR\n"
    "STARTCHAR tall\nENCODING 9010\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 1 10 0 -3\nBITMAP\n"
    "80\n80\n80\n80\n80\n80\n80\n80\n80\n80\nENDCHAR\nENDFONT\n";

// Centring a line of 10 rows on a box of 8 puts its top at row -1 and its baseline at 7 - 1 = 6.
// The BDF writes its codes in decimal: 9008 to 9010 are JIS 2330 to 2332.
TEST(ImportTallLine, PlacedByPixelSizeAndRaisedWhereThereIsRoom) {
  TempFolder dir;
  const std::string bdf = kTallLineBdf;
  dir.Write("tall.bdf", {bdf.begin(), bdf.end()});
  // A size given by the caller must lead to the same report and dots as the font's own PIXEL_SIZE.
  // Both passes write T.F00, so the font has to be checked inside the loop.
  for (const bool sizeGiven : {false, true}) {
    Invocation call;
    call.subcommand = "import";
    call.operands = {dir.Path("tall.bdf")};
    call.output = dir.Path("T.F00");
    if (sizeGiven) call.size = 8;
    std::ostringstream report;
    const mojikit::Outcome o = RunImport(call, report);
    ASSERT_EQ(o.exitCode, kExitDone) << o.message;
    const std::string text = report.str();
    for (const char* line :
         {"8 x 8 dots",
          "its line (ascent + descent) of 10 dots is not its 8-dot pixel size: the line "
          "centred on the box\n",
          "  1 glyph reached below the box and moved up\n",
          "  1 glyphs clipped to fit the box: JIS 2332\n",
          "  copyright: Copyright 2026 Tanuki [2J Works\n", "  licence: Free to use.\n"}) {
      EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
    EXPECT_EQ(text.find("licence URL"), std::string::npos) << text;

    const FontImage font = FontIn(dir, "T.F00");
    ASSERT_EQ(font.Width(), 8);
    // The line's middle on the box's: the baseline 6 rows from the top.
    EXPECT_EQ(Picture(font, GlyphOfJis(font, 0x2330)),
              (std::vector<std::string>{"##......", "........", "........", "........", "........",
                                        ".#......", "........", "........"}));
    // Three rows of it lie below the baseline, so it would cover rows 3 to 8. Raised by one, its
    // two dots stand on rows 2 and 7.
    EXPECT_EQ(Picture(font, GlyphOfJis(font, 0x2331)),
              (std::vector<std::string>{"........", "........", "##......", "........", "........",
                                        "........", "........", ".#......"}));
    // Rows -1 and 8 of the ten are lost; the eight between them fill the box.
    EXPECT_EQ(Picture(font, GlyphOfJis(font, 0x2332)),
              (std::vector<std::string>{"#.......", "#.......", "#.......", "#.......", "#.......",
                                        "#.......", "#.......", "#......."}));
  }
}

// 8 dots with a line of 12 (ascent 9, descent 3) and 120 kanji whose ink
// spans 5 rows above the baseline to 2 below: their middle, 1.5 rows above
// it, goes on the box's, so the baseline lies 6 rows from the top (the line
// centred would give 7). JIS 2330 is one dot on the baseline.
std::string KanjiBdf() {
  std::string bdf =
      "STARTFONT 2.1\nFONT -Test-Kanji-Medium-R-Normal--8-80-75-75-C-80-JISX0208.1983-0\n"
      "SIZE 8 75 75\nFONTBOUNDINGBOX 8 12 0 -3\nSTARTPROPERTIES 5\n"
      "CHARSET_REGISTRY \"JISX0208.1983\"\nCHARSET_ENCODING \"0\"\nPIXEL_SIZE 8\n"
      "FONT_ASCENT 9\nFONT_DESCENT 3\nENDPROPERTIES\nCHARS 121\n"
      "STARTCHAR dot\nENCODING 9008\nDWIDTH 8 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n";
  // n counts glyphs while code jumps, so the gap costs none: 94 codes from 3021 to 307E, then 26
  // from 3121 to 313A. With the dot they make the 121 that CHARS announces.
  for (int n = 0, code = 0x3021; n < 120; ++n, ++code) {
    if ((code & 0xFF) > 0x7E) code += 0xA2;  // 307E is followed by 3121
    bdf += "STARTCHAR k\nENCODING " + std::to_string(code) +
           "\nDWIDTH 8 0\nBBX 8 7 0 -2\nBITMAP\nFF\n81\n81\n81\n81\n81\nFF\nENDCHAR\n";
  }
  return bdf + "ENDFONT\n";
}

// The box's middle is 4 rows down, and 4 + 1.5 = 5.5 is rounded to a baseline of 6.
TEST(ImportTallLine, TheInkOfManyKanjiPlacesTheEm) {
  TempFolder dir;
  const std::string bdf = KanjiBdf();
  dir.Write("kanji.bdf", {bdf.begin(), bdf.end()});
  Invocation call;
  call.subcommand = "import";
  call.operands = {dir.Path("kanji.bdf")};
  call.output = dir.Path("K.F00");
  std::ostringstream report;
  const mojikit::Outcome o = RunImport(call, report);
  ASSERT_EQ(o.exitCode, kExitDone) << o.message;
  EXPECT_NE(report.str().find("its line (ascent + descent) of 12 dots is not its 8-dot pixel "
                              "size: the ink of its kanji centred on the box\n"),
            std::string::npos)
      << report.str();
  // The kanji ink covers rows 1 to 7 as placed, so there is nothing to raise.
  EXPECT_EQ(report.str().find("moved up"), std::string::npos) << report.str();
  const FontImage font = FontIn(dir, "K.F00");
  // A dot on the baseline fills the row just above it: row 5 for baseline 6. Centring the line
  // instead would show it on row 6.
  EXPECT_EQ(Picture(font, GlyphOfJis(font, 0x2330))[5], "#.......");
  EXPECT_EQ(Picture(font, GlyphOfJis(font, 0x3021)),
            (std::vector<std::string>{"........", "########", "#......#", "#......#", "#......#",
                                      "#......#", "#......#", "########"}));
}

// The highest bit of a byte is its leftmost pixel: 0x80 is pixel 0, 0x10 in the second byte is
// pixel 8 + 3 = 11, and 0x01 is pixel 7. The dots sit at byte edges and in the half-used byte, and
// the last comes after an empty row.
TEST(PlaceGlyph, MonoBitmapsSkipNoInk) {
  // 12 pixels wide: two bytes a row, the second only half used.
  const std::vector<uint8_t> bits = {0x80, 0x10, 0x00, 0x00, 0x01, 0x00};
  SourceGlyph glyph;
  glyph.width = 12;
  glyph.rows = 3;
  glyph.pitch = 2;
  glyph.buffer = bits.data();
  glyph.left = 0;
  glyph.top = 3;
  // As wide as the box, so nothing is added for centring and the pixels keep their columns.
  glyph.advance = 16;
  FontImage font = MakeFontImage(16, true, 1);
  EXPECT_FALSE(PlaceGlyph(glyph, 3, font.Geometry(), font.Glyph(1)));
  const std::vector<std::string> picture = Picture(font, 1);
  EXPECT_EQ(picture[0], "#..........#....");
  EXPECT_EQ(picture[1], "................");
  EXPECT_EQ(picture[2], ".......#........");
}

// Input without the gzip mark 1F 8B comes back unchanged, so plain and packed fonts can take the
// same path.
TEST(Gunzip, PlainBytesPassAndDamagedDataFail) {
  const std::string text(5000, 'k');
  const Expected<std::vector<uint8_t>> plain = Gunzip({'S', 'T', 'A'});
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(plain.value(), (std::vector<uint8_t>{'S', 'T', 'A'}));

  const Expected<std::vector<uint8_t>> unpacked = Gunzip(Gzip(text));
  ASSERT_TRUE(unpacked.ok()) << unpacked.error();
  EXPECT_EQ(unpacked.value(), std::vector<uint8_t>(text.begin(), text.end()));

  std::vector<uint8_t> cut = Gzip(text);
  // The stream now breaks off before its end, which must give an error rather than a shortened
  // result.
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(Gunzip(cut).ok());
  // Begins with the gzip mark, so it must not pass as plain bytes.
  std::vector<uint8_t> garbage = {0x1F, 0x8B, 0x08, 0x00, 0xDE, 0xAD, 0xBE,
                                  0xEF, 0x00, 0x03, 0x55, 0x55, 0x55, 0x55};
  EXPECT_FALSE(Gunzip(garbage).ok());
}

}  // namespace
}  // namespace mojikit::test
