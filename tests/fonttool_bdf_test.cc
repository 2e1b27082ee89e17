// The BDF text that `export` writes, read back by FreeType.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include "fonttool/export_bdf.h"
#include "tests/fonttool_text_support.h"

namespace mojikit::test {
namespace {

class BdfExport : public WithJisTable {};

// Glyph 1 (JIS 2121, a character) paper, glyph 109 (JIS 222F, no character)
// paper, glyph 110 (JIS 2230, no character) inked, glyph 1411 (亜) inked.
FontImage SampleFont() {
  // 1411 glyphs are just enough to reach 亜: 15 full rows of 94 cells make 1410, and the next glyph
  // is row 16 cell 1, JIS 3021.
  FontImage font = MakeFontImage(16, true, 1411);
  SetDot(font, 110, 0, 0);
  SetDot(font, 1411, 0, 0);
  SetDot(font, 1411, 15, 15);
  // SetDot takes the row before the column. A dot off the diagonal tells the two apart: row 3,
  // column 9 must come out as 0040 in the fourth bitmap line.
  SetDot(font, 1411, 3, 9);
  return font;
}

// Without Unicode encoding the numbers are JIS codes in decimal: 12321 is 0x3021 and the default
// 8481 is 0x2121. The glyph name still carries the Unicode value. The box starts 2 below the
// baseline, so 16 rows split into ascent 14 and descent 2.
TEST_F(BdfExport, HeaderPropertiesAndOneGlyph) {
  const BdfFont bdf = MakeBdf(SampleFont(), *jis_, false, "K16X16");
  const std::string& t = bdf.text;
  EXPECT_EQ(t.rfind("STARTFONT 2.1\n", 0), 0u);
  for (const char* line :
       {"FONT -MojiKit-K16X16-Medium-R-Normal--16-160-72-72-C-160-JISX0208.1983-0\n",
        "SIZE 16 72 72\n", "FONTBOUNDINGBOX 16 16 0 -2\n", "CHARSET_REGISTRY \"JISX0208.1983\"\n",
        "CHARSET_ENCODING \"0\"\n", "FONT_ASCENT 14\n", "FONT_DESCENT 2\n", "DEFAULT_CHAR 8481\n",
        "SPACING \"C\"\n"}) {
    EXPECT_NE(t.find(line), std::string::npos) << line;
  }
  const std::string glyph =
      "STARTCHAR uni4E9C\nENCODING 12321\nSWIDTH 1000 0\nDWIDTH 16 0\nBBX 16 16 0 -2\nBITMAP\n"
      "8000\n0000\n0000\n0040\n0000\n0000\n0000\n0000\n"
      "0000\n0000\n0000\n0000\n0000\n0000\n0000\n0001\nENDCHAR\n";
  EXPECT_NE(t.find(glyph), std::string::npos) << t.substr(t.size() - 400);
  EXPECT_EQ(t.substr(t.size() - 8), "ENDFONT\n");
}

// A cell is written if it has a character, even when blank, or if it has ink. That keeps 2230 and
// drops 222F, which has neither.
TEST_F(BdfExport, EmptyCellsWithoutACharacterAreLeftOut) {
  const BdfFont jisBdf = MakeBdf(SampleFont(), *jis_, false, "F");
  // The 525 cells with a character up to 亜 (as in the compact layout), and 2230 for its ink.
  EXPECT_EQ(jisBdf.glyphs, 526u);
  EXPECT_EQ(jisBdf.leftOut, 0u);
  EXPECT_NE(jisBdf.text.find("CHARS 526\n"), std::string::npos);
  EXPECT_NE(jisBdf.text.find("STARTCHAR jis2230\nENCODING 8752\n"), std::string::npos);
  EXPECT_EQ(jisBdf.text.find("STARTCHAR jis222F"), std::string::npos);

  // With Unicode encoding a glyph needs a character to get a number, so the inked 2230 cannot be
  // written and is counted in leftOut. 亜 is now 20124, which is 0x4E9C, and the default is 12288,
  // 0x3000.
  const BdfFont uniBdf = MakeBdf(SampleFont(), *jis_, true, "F");
  EXPECT_EQ(uniBdf.leftOut, 1u);  // 2230 has ink but no Unicode character
  EXPECT_NE(uniBdf.text.find("STARTCHAR uni4E9C\nENCODING 20124\n"), std::string::npos);
  EXPECT_NE(uniBdf.text.find("CHARSET_REGISTRY \"ISO10646\"\n"), std::string::npos);
  EXPECT_NE(uniBdf.text.find("DEFAULT_CHAR 12288\n"), std::string::npos);
}

TEST_F(BdfExport, FreeTypeReadsTheFontAndItsDots) {
  TempFolder dir;
  ASSERT_EQ(WriteFileAtomically(dir.Path("f.bdf"), MakeBdf(SampleFont(), *jis_, false, "F").text),
            "");
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(library, dir.Path("f.bdf").c_str(), 0, &face), 0);
  const char* encoding = nullptr;
  const char* registry = nullptr;
  ASSERT_EQ(FT_Get_BDF_Charset_ID(face, &encoding, &registry), 0);
  EXPECT_STREQ(registry, "JISX0208.1983");
  EXPECT_STREQ(encoding, "0");
  ASSERT_EQ(face->num_fixed_sizes, 1);
  EXPECT_EQ(face->available_sizes[0].height, 16);
  // FreeType selects a charmap by itself only for Unicode, and this font is encoded by JIS code.
  // The charmap must be set before the look-up of 0x3021.
  ASSERT_EQ(FT_Set_Charmap(face, face->charmaps[0]), 0);
  const FT_UInt index = FT_Get_Char_Index(face, 0x3021);
  ASSERT_NE(index, 0u);
  ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_RENDER), 0);
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  ASSERT_EQ(bitmap.rows, 16u);
  ASSERT_EQ(bitmap.width, 16u);
  // The top row lies 14 above the baseline: the box starts at -2 and is 16 high.
  EXPECT_EQ(face->glyph->bitmap_top, 14);
  EXPECT_EQ(bitmap.buffer[0], 0x80);
  // One bit per dot, the leftmost in the high bit, and pitch bytes from row to row. Row 3, column
  // 9 is therefore the second byte of that row, with bit 0x80 >> 1 = 0x40.
  EXPECT_EQ(bitmap.buffer[3 * bitmap.pitch + 1], 0x40);
  EXPECT_EQ(bitmap.buffer[15 * bitmap.pitch + 1], 0x01);
  // The face belongs to the library, so it has to be released first.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

}  // namespace
}  // namespace mojikit::test
