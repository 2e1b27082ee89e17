// The contact sheet: its size, where glyphs land, and the PNG written.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

#include "fonttool/render.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

// Width and height as the sheet's geometry gives them (see render.h).
std::pair<uint32_t, uint32_t> ExpectedSize(uint32_t width, uint32_t scale, uint32_t lines) {
  const uint32_t cell = width * scale;
  const uint32_t unit = std::max(1u, cell / 8);
  return {17 * unit + 2 + 94 * (cell + 2), 2 + lines * (cell + 2)};
}

TEST(RenderSheet, SizeFollowsFromBoxScaleAndRows) {
  const struct {
    uint16_t width;
    uint16_t scale;
    uint32_t first;
    uint32_t last;
    uint32_t lines;
    uint32_t pixelsWide;  // worked out by hand
  } cases[] = {
      {16, 1, 1, 94, 1, 34 + 2 + 94 * 18},
      {16, 2, 1, 95, 2, 68 + 2 + 94 * 34},
      {8, 1, 1, 188, 2, 17 + 2 + 94 * 10},
      {24, 3, 100, 300, 3, 17 * 9 + 2 + 94 * 74},
  };
  for (const auto& c : cases) {
    const FontImage font = MakeFontImage(c.width, true, c.last);
    const Expected<Sheet> sheet = BuildSheet(font, c.first, c.last, c.scale);
    ASSERT_TRUE(sheet.ok()) << sheet.error();
    EXPECT_EQ(sheet.value().width, c.pixelsWide) << c.width << " " << c.scale;
    EXPECT_EQ(std::make_pair(sheet.value().width, sheet.value().height),
              ExpectedSize(c.width, c.scale, c.lines));
  }
}

TEST(RenderSheet, InkPaperAndEmptyCells) {
  FontImage font = MakeFontImage(8, true, 100);
  SetDot(font, 96, 2, 5);  // row 2 cell 2
  const Expected<Sheet> sheet = BuildSheet(font, 96, 97, 2);
  ASSERT_TRUE(sheet.ok()) << sheet.error();
  const Sheet& s = sheet.value();
  EXPECT_EQ(s.height, ExpectedSize(8, 2, 1).second);  // only code row 2
  const SheetPoint cell = CellOrigin(s, 8, 2, 2, 2);
  EXPECT_EQ(s.At(cell.x + 10, cell.y + 4), kSheetInk);  // dot (2, 5) at scale 2
  EXPECT_EQ(s.At(cell.x + 11, cell.y + 5), kSheetInk);
  EXPECT_EQ(s.At(cell.x + 12, cell.y + 4), kSheetPaper);
  EXPECT_EQ(s.At(cell.x - 1, cell.y), kSheetGrid);
  const SheetPoint outside = CellOrigin(s, 8, 2, 2, 1);  // glyph 95, not in the range
  EXPECT_EQ(s.At(outside.x + 3, outside.y + 3), kSheetEmptyCell);
  const SheetPoint next = CellOrigin(s, 8, 2, 2, 3);  // glyph 97: paper
  EXPECT_EQ(s.At(next.x + 3, next.y + 3), kSheetPaper);
}

TEST(RenderSheet, LinesAreLabelledWithTheJisCodeOfTheirFirstCell) {
  const FontImage font = MakeFontImage(8, true, 95 * 94);
  const Expected<Sheet> sheet = BuildSheet(font, 94 * 94, 94 * 94, 1);  // code row 94: 7E21
  ASSERT_TRUE(sheet.ok()) << sheet.error();
  // Digits of 3 x 5 dots at scale 1, from x = 1, centred in the 8 rows of the line.
  std::string label;
  for (uint32_t r = 0; r < 5; ++r) {
    for (uint32_t c = 0; c < 15; ++c) {
      label += sheet.value().At(1 + c, 3 + r) == kSheetInk ? '#' : '.';
    }
    label += '\n';
  }
  EXPECT_EQ(label,
            "###.###.###..#.\n"
            "..#.#.....#.##.\n"
            "..#.###.###..#.\n"
            "..#.#...#....#.\n"
            "..#.###.###.###\n");
}

TEST(RenderSheet, CompactFontsShowTheirHolesEmpty) {
  FontImage font = MakeFontImage(8, false, 120);
  SetDot(font, 109, 0, 0);  // compact 109 is row 2 cell 26
  const Expected<Sheet> sheet = BuildSheet(font, 1, 120, 1);
  ASSERT_TRUE(sheet.ok()) << sheet.error();
  const Sheet& s = sheet.value();
  const SheetPoint inked = CellOrigin(s, 8, 1, 2, 26);
  EXPECT_EQ(s.At(inked.x, inked.y), kSheetInk);
  const SheetPoint hole = CellOrigin(s, 8, 1, 2, 15);
  EXPECT_EQ(s.At(hole.x + 1, hole.y + 1), kSheetEmptyCell);
  EXPECT_FALSE(BuildSheet(font, 5, 4, 1).ok());
}

TEST(RenderSheet, PngHoldsTheSheet) {
  TempFolder dir;
  FontImage font = MakeFontImage(8, true, 94);
  SetDot(font, 1, 0, 0);
  const Expected<Sheet> sheet = BuildSheet(font, 1, 94, 1);
  ASSERT_TRUE(sheet.ok());
  ASSERT_EQ(WritePng(dir.Path("s.png"), sheet.value()), "");

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, dir.Path("s.png").c_str()));
  image.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  ASSERT_EQ(image.width, sheet.value().width);
  ASSERT_EQ(image.height, sheet.value().height);
  EXPECT_EQ(pixels, sheet.value().pixels);  // two bits a pixel come back as the four levels
  const SheetPoint dot = CellOrigin(sheet.value(), 8, 1, 1, 1);
  EXPECT_EQ(pixels[dot.y * image.width + dot.x], 0);
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"s.png"});
}

// Written a code row at a time, the PNG is the whole sheet pixel for pixel,
// for ranges within a row, across rows, and in a compact font with holes.
TEST(RenderSheet, PngWrittenByRowsIsTheWholeSheet) {
  struct Case {
    bool full;
    uint32_t glyphs, first, last;
    uint16_t scale;
  };
  for (const Case c : {Case{true, 300, 1, 300, 1}, Case{true, 300, 50, 200, 2},
                       Case{true, 94, 3, 5, 3}, Case{false, 1000, 1, 1000, 1}}) {
    TempFolder dir;
    FontImage font = MakeFontImage(16, c.full, c.glyphs);
    for (uint32_t n = 1; n <= c.glyphs; n += 7) SetDot(font, n, n % 16, (n / 3) % 16);
    const Expected<Sheet> sheet = BuildSheet(font, c.first, c.last, c.scale);
    ASSERT_TRUE(sheet.ok());
    const Expected<SheetSize> size =
        RenderSheetPng(dir.Path("s.png"), font, c.first, c.last, c.scale);
    ASSERT_TRUE(size.ok()) << size.error();
    EXPECT_EQ(size.value().width, sheet.value().width);
    EXPECT_EQ(size.value().height, sheet.value().height);
    const GreyPng png = ReadGreyPng(dir.Path("s.png"));
    EXPECT_EQ(png.width, sheet.value().width);
    EXPECT_EQ(png.height, sheet.value().height);
    EXPECT_TRUE(png.pixels == sheet.value().pixels) << c.first << " to " << c.last;
  }
}

}  // namespace
}  // namespace mojikit::test
