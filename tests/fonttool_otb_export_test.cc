// The OTB that `export` writes, read back by FreeType from memory: the strike,
// the Unicode cmap and every glyph's dots.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include "fonttool/export_otb.h"
#include "fonttool/glyph_codes.h"
#include "tests/fonttool_text_support.h"
#include "tests/freetype_face.h"

namespace mojikit::test {
namespace {

class OtbExport : public WithFreeTypeFace {
 protected:
  // Opens the bytes and their one strike.
  void Open(std::vector<uint8_t> bytes) {
    ASSERT_NO_FATAL_FAILURE(OpenFace(std::move(bytes)));
    ASSERT_EQ(face_->num_fixed_sizes, 1);
    ASSERT_EQ(FT_Select_Size(face_, 0), 0);
  }
};

// The glyph FreeType draws for `c`, as rows of '#' and '.' in a box of `width`
// placed by its bitmap offsets; "" when the character is not mapped.
std::vector<std::string> Drawn(FT_Face face, char32_t c, uint16_t width) {
  const FT_UInt index = FT_Get_Char_Index(face, c);
  if (index == 0) return {};
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME) != 0) return {"load"};
  const FT_GlyphSlot slot = face->glyph;
  std::vector<std::string> rows(width, std::string(width, '.'));
  const int top = width - width / 8 - slot->bitmap_top;
  for (unsigned r = 0; r < slot->bitmap.rows; ++r) {
    for (unsigned col = 0; col < slot->bitmap.width; ++col) {
      const uint8_t* line = slot->bitmap.buffer + static_cast<ptrdiff_t>(r) * slot->bitmap.pitch;
      if (!(line[col / 8] & (0x80 >> (col % 8)))) continue;
      const int y = top + static_cast<int>(r);
      const int x = slot->bitmap_left + static_cast<int>(col);
      if (y < 0 || x < 0 || y >= width || x >= width) return {"outside the box"};
      rows[y][x] = '#';
    }
  }
  return rows;
}

TEST_F(OtbExport, OneStrikeWhoseGlyphsHaveTheFontsDots) {
  const std::u32string chars = U"亜日本語の文章、ー";
  for (const uint16_t width : {8, 16, 24, 48, 80}) {
    SCOPED_TRACE(width);
    const FontImage font = SpeckledFont(*jis_, width, chars);
    const OtbFont otb = MakeOtb(font, *jis_, "K16X16");
    Open(otb.bytes);
    EXPECT_FALSE(FT_IS_SCALABLE(face_));
    EXPECT_STREQ(face_->family_name, "K16X16");
    EXPECT_STREQ(face_->style_name, "Regular");
    EXPECT_EQ(face_->available_sizes[0].y_ppem, width * 64);
    EXPECT_EQ(face_->available_sizes[0].height, width);
    ASSERT_EQ(FT_Select_Charmap(face_, FT_ENCODING_UNICODE), 0);
    EXPECT_EQ(face_->size->metrics.ascender, (width - width / 8) * 64);
    EXPECT_EQ(face_->size->metrics.descender, -(width / 8) * 64);
    EXPECT_EQ(face_->size->metrics.height, width * 64);
    for (const char32_t c : chars) {
      SCOPED_TRACE(static_cast<uint32_t>(c));
      EXPECT_EQ(Drawn(face_, c, width), Picture(font, GlyphNumberOf(*jis_, c)));
      EXPECT_EQ(face_->glyph->advance.x, width * 64);
    }
    FT_Done_Face(std::exchange(face_, nullptr));
  }
}

TEST_F(OtbExport, EveryGlyphOfAFullFontIsMappedToItsCharacter) {
  // Ink in every glyph: a dot whose place depends on the glyph number.
  FontImage font = MakeFontImage(16, true, kFullLayoutRows * kCellsPerRow);
  for (uint32_t n = 1; n <= font.GlyphCount(); ++n) SetDot(font, n, n % 16, n / 16 % 16);
  const OtbFont otb = MakeOtb(font, *jis_, "Full");
  Open(otb.bytes);
  ASSERT_EQ(FT_Select_Charmap(face_, FT_ENCODING_UNICODE), 0);
  uint32_t mapped = 0;
  for (uint32_t n = 1; n <= font.GlyphCount(); ++n) {
    const char32_t c = jis_->ToUnicode(*JisOfGlyphNumber(true, n));
    if (c == 0) continue;
    ++mapped;
    ASSERT_EQ(Drawn(face_, c, 16), Picture(font, n)) << "glyph " << n;
  }
  EXPECT_EQ(otb.glyphs, mapped);
  EXPECT_EQ(otb.leftOut, font.GlyphCount() - mapped);  // inked cells without a character
  EXPECT_GT(otb.verticalForms, 0u);  // made for vertical writing, after the mapped glyphs
  EXPECT_EQ(static_cast<uint32_t>(face_->num_glyphs), mapped + 1 + otb.verticalForms);
}

TEST_F(OtbExport, PaperGlyphsAreLeftOutButTheIdeographicSpace) {
  FontImage font = SpeckledFont(*jis_, 16, U"亜");
  const OtbFont otb = MakeOtb(font, *jis_, "F");
  Open(otb.bytes);
  ASSERT_EQ(FT_Select_Charmap(face_, FT_ENCODING_UNICODE), 0);
  EXPECT_EQ(otb.glyphs, 2u);        // 亜 and the space
  EXPECT_EQ(otb.paperCells, 523u);  // the other characters up to 亜
  EXPECT_EQ(Drawn(face_, U'\u3000', 16), Picture(font, 1));
  EXPECT_EQ(FT_Get_Char_Index(face_, U'、'), 0u);
  // .notdef is a box outline, for programs that draw it.
  ASSERT_EQ(FT_Load_Glyph(face_, 0, FT_LOAD_RENDER | FT_LOAD_MONOCHROME), 0);
  EXPECT_EQ(face_->glyph->bitmap.rows, 16u);
  EXPECT_EQ(face_->glyph->bitmap.buffer[face_->glyph->bitmap.pitch], 0x7F);
}

}  // namespace
}  // namespace mojikit::test
