/*
 * Checks how the header functions read and write single bytes, and how the runs of kLayoutTable
 * fall on rows and cells. The header tests start from Filled: zeroes where fields are set and read
 * back, 0xEE where text is written, so that a byte that was touched stands out from one that was
 * kept. The name and stamp tests then compare what was written as well as what was left alone. The
 * table tests need no header: they walk the runs in order, first adding up lengths, then turning
 * running glyph numbers into cells.
 */
#include "font/font_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "font/layout_table.h"

namespace mojikit {
namespace {

FontHeader Filled(uint8_t value) {
  FontHeader h;
  h.fill(value);
  return h;
}

// The range is half open, so 18 to 26 gives eight bytes. Zero bytes stay in the string, which lets
// it be compared with a run of '\0'.
std::string Bytes(const FontHeader& h, size_t from, size_t to) {
  return std::string(h.begin() + from, h.begin() + to);
}

TEST(HeaderWordTest, LittleEndian) {
  FontHeader h = Filled(0);
  SetHeaderWord(h, kWidthOffset, 0x1234);
  EXPECT_EQ(h[0x28], 0x34);
  EXPECT_EQ(h[0x29], 0x12);
  EXPECT_EQ(HeaderWord(h, kWidthOffset), 0x1234);
}

TEST(HeaderLayoutTest, OnlyOneIsFull) {
  for (int layout : {0, 1, 2, 0xFF}) {
    FontHeader h = Filled(0);
    h[kLayoutOffset] = static_cast<uint8_t>(layout);
    EXPECT_EQ(IsFullLayout(h), layout == 1) << layout;
  }
}

// Glyphs count from 1 and follow the 64-byte header: glyph 7802 starts at 64 + 7801 * 72 = 561736.
TEST(GlyphOffsetTest, TwentyFourDotFont) {
  EXPECT_EQ(GlyphOffset(1, 72), 64u);
  EXPECT_EQ(GlyphOffset(2, 72), 136u);
  EXPECT_EQ(GlyphOffset(7802, 72), 561736u);
}

TEST(CheckGeometryTest, FaultsOfTheHeader) {
  struct Case {
    uint16_t width, bytesPerGlyph;
    GeometryFault fault;
  };
  // Each faulty row breaks one rule and keeps the size rule where it can: 12 * 12 / 8 is 18 and 88
  // * 88 / 8 is 968, so those two fail for their width alone. A width of 24 needs 72 bytes, not
  // 32.
  const Case cases[] = {
      {16, 32, GeometryFault::None},
      {8, 8, GeometryFault::None},
      {80, 800, GeometryFault::None},
      {0, 0, GeometryFault::ZeroWidth},
      {12, 18, GeometryFault::NotMultipleOf8},
      {88, 968, GeometryFault::TooWide},
      {24, 32, GeometryFault::BadBytesPerGlyph},
      {16, 0, GeometryFault::BadBytesPerGlyph},
  };
  for (const Case& c : cases) {
    FontHeader h = Filled(0);
    SetHeaderWord(h, kWidthOffset, c.width);
    // The height must equal the width here, or NotSquare would hide the fault under test.
    SetHeaderWord(h, kHeightOffset, c.width);
    SetHeaderWord(h, kBytesPerGlyphOffset, c.bytesPerGlyph);
    EXPECT_EQ(CheckGeometry(h), c.fault) << c.width << " " << c.bytesPerGlyph;
  }
}

// A box that is not square is told first, whatever else is wrong.
TEST(CheckGeometryTest, NotSquareComesFirst) {
  // Widths 12, 0 and 88 each have a fault of their own as well; 16 is faulty only by its height of
  // 24.
  for (const uint16_t width : {16, 12, 0, 88}) {
    FontHeader h = Filled(0);
    SetHeaderWord(h, kWidthOffset, width);
    SetHeaderWord(h, kHeightOffset, 24);
    SetHeaderWord(h, kBytesPerGlyphOffset, width * width / 8);
    EXPECT_EQ(CheckGeometry(h), GeometryFault::NotSquare) << width;
  }
}

TEST(ReplaceNameTest, ThreeCodes) {
  // Three codes fill bytes 0 to 5, low byte first, and zeroes fill the name up to byte 18, where
  // the text starts.
  FontHeader h = Filled(0xEE);
  ReplaceName(h, {0x3F37, 0x424E, 0x3273});
  EXPECT_EQ(Bytes(h, 0, 6), std::string("\x37\x3F\x4E\x42\x73\x32"));
  EXPECT_EQ(Bytes(h, 6, 18), std::string(12, '\0'));
  EXPECT_EQ(Bytes(h, 18, 26), "K.Tanuki");
  EXPECT_EQ(Bytes(h, 26, 64), std::string(38, '\xEE'));
}

// The first zero word, here at byte 4, is where the new codes go. The text lands 14 bytes after
// that word, at 18, whatever the number of codes.
TEST(AppendNameTest, AfterTwoCharacters) {
  FontHeader h = Filled(0xEE);
  SetHeaderWord(h, 0, 0x3021);
  SetHeaderWord(h, 2, 0x3022);
  SetHeaderWord(h, 4, 0);
  AppendName(h, {0x3273});
  EXPECT_EQ(HeaderWord(h, 0), 0x3021);
  EXPECT_EQ(HeaderWord(h, 4), 0x3273);
  EXPECT_EQ(Bytes(h, 6, 18), std::string(12, '\0'));
  EXPECT_EQ(Bytes(h, 18, 22), "Kumo");
  EXPECT_EQ(Bytes(h, 22, 64), std::string(42, '\xEE'));
}

// Six codes take bytes 0 to 11 and a zero word closes them at 12; the seventh and eighth are
// dropped, so the text still starts at 0 + 14.
TEST(AppendNameTest, EightCodesAppendSix) {
  FontHeader h = Filled(0xEE);
  SetHeaderWord(h, 0, 0);
  AppendName(h, {1, 2, 3, 4, 5, 6, 7, 8});
  for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(HeaderWord(h, 2 * i), i + 1);
  EXPECT_EQ(HeaderWord(h, 12), 0);
  EXPECT_EQ(Bytes(h, 14, 18), "Kumo");
  EXPECT_EQ(h[18], 0xEE);
}

// The tenth word is the last one searched for the end. It lies at byte 18, so the text starts at
// 18 + 14 = 32 and bytes 32 to 35 are the furthest that are written.
TEST(AppendNameTest, EndAtTheTenthWordReachesByte35) {
  FontHeader h = Filled(0xEE);
  SetHeaderWord(h, 18, 0);
  AppendName(h, {0x2121});
  EXPECT_EQ(HeaderWord(h, 16), 0xEEEE);
  EXPECT_EQ(HeaderWord(h, 18), 0x2121);
  EXPECT_EQ(Bytes(h, 32, 36), "Kumo");
  EXPECT_EQ(h[36], 0xEE);
}

TEST(AppendNameTest, NoEndAmongTenWordsChangesNothing) {
  FontHeader h = Filled(0xEE);
  SetHeaderWord(h, 20, 0);  // the eleventh word does not count
  const FontHeader before = h;
  AppendName(h, {0x3273});
  EXPECT_EQ(h, before);
}

TEST(StampOperationTest, MarkAndMakersMark) {
  for (uint16_t mark : {uint16_t{0x483F}, uint16_t{0}}) {
    FontHeader h = Filled(0xEE);
    // Bytes 6 and 7 lie between the mark and the text. Values other than the filler show that they
    // are kept and not just refilled.
    h[6] = 0x12;
    h[7] = 0x34;
    StampOperation(h, mark);
    EXPECT_EQ(HeaderWord(h, 4), mark);
    EXPECT_EQ(h[6], 0x12);
    EXPECT_EQ(h[7], 0x34);
    EXPECT_EQ(Bytes(h, 8, 16), "K.Tanuki");
    EXPECT_EQ(Bytes(h, 0, 4), std::string(4, '\xEE'));
    EXPECT_EQ(Bytes(h, 16, 64), std::string(48, '\xEE'));
  }
}

TEST(LayoutTableTest, RunsAddUpAndEndOnce) {
  uint32_t copies = 0, holes = 0;
  for (size_t i = 0; i < kLayoutTable.size(); ++i) {
    const LayoutRun& run = kLayoutTable[i];
    EXPECT_NE(run.copy, 0) << i;
    // A hole of 0 marks the last run and may stand nowhere else. A run with no hole before the
    // next one carries kNoHole instead, which must not be added as a length.
    EXPECT_EQ(run.hole == 0, i + 1 == kLayoutTable.size()) << i;
    copies += run.copy;
    if (run.hole != kNoHole) holes += run.hole;
  }
  EXPECT_EQ(copies, kCompactLayoutGlyphs);
  EXPECT_EQ(holes, 928u);
  EXPECT_EQ(copies + holes, 83u * kGlyphsPerCodeRow);
}

// Row and cell of a full-layout glyph number.
struct Cell {
  int row, cell;
  bool operator==(const Cell&) const = default;
};
void PrintTo(const Cell& c, std::ostream* os) { *os << "row " << c.row << " cell " << c.cell; }
// Glyph numbers start at 1, hence the step down before dividing and up again after: 94 is row 1
// cell 94, and 95 is row 2 cell 1.
Cell CellOf(uint32_t glyph) {
  return {static_cast<int>((glyph - 1) / 94 + 1), static_cast<int>((glyph - 1) % 94 + 1)};
}

TEST(LayoutTableTest, RunsCoverTheirCells) {
  struct Case {
    size_t run;
    bool hole;
    Cell first, last;
  };
  const Case cases[] = {
      {0, false, {1, 1}, {2, 14}},    {0, true, {2, 15}, {2, 25}},
      {1, false, {2, 26}, {2, 33}},   {5, false, {2, 94}, {2, 94}},
      {5, true, {3, 1}, {3, 15}},     {12, true, {6, 57}, {6, 94}},
      {15, true, {8, 33}, {15, 94}},  {16, false, {16, 1}, {47, 52}},
      {16, true, {47, 53}, {47, 94}}, {17, false, {48, 1}, {83, 94}},
  };
  // First full-layout glyph of each copy run and each hole run.
  std::vector<uint32_t> copyStart, holeStart;
  // Holes use up glyph numbers too. Run 0 copies glyphs 1 to 108 and its hole takes 109 to 119, so
  // run 1 starts at 120, which is row 2 cell 26.
  uint32_t next = 1;
  for (const LayoutRun& run : kLayoutTable) {
    copyStart.push_back(next);
    next += run.copy;
    holeStart.push_back(next);
    if (run.hole != kNoHole) next += run.hole;
  }
  for (const Case& c : cases) {
    const LayoutRun& run = kLayoutTable[c.run];
    const uint32_t first = c.hole ? holeStart[c.run] : copyStart[c.run];
    const uint32_t length = c.hole ? run.hole : run.copy;
    EXPECT_EQ(CellOf(first), c.first) << "run " << c.run << (c.hole ? " hole" : " copy");
    EXPECT_EQ(CellOf(first + length - 1), c.last)
        << "run " << c.run << (c.hole ? " hole" : " copy");
  }
}

}  // namespace
}  // namespace mojikit
