// Vertical writing and the Windows code points in the sfnt exports: the
// turned and moved forms made from the font's own glyphs, reached through the
// vertical presentation forms (read back by FreeType) and through vert and
// vrt2 (HarfBuzz's hb-shape, horizontal and vertical); CP932's code points on
// the glyphs of EUC-JP's.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <regex>
#include <string>
#include <vector>

#include "fonttool/export_sfnt.h"
#include "tests/fonttool_text_support.h"
#include "tests/freetype_face.h"

namespace mojikit::test {
namespace {

constexpr const char* kHbShape = "/usr/bin/hb-shape";
const std::u32string kChars = U"亜「」、ー\u301C（。";

std::vector<std::string> Turned(const std::vector<std::string>& rows) {
  const size_t w = rows.size();
  std::vector<std::string> out(w, std::string(w, '.'));
  for (size_t y = 0; y < w; ++y) {
    for (size_t x = 0; x < w; ++x) out[y][x] = rows[w - 1 - x][y];
  }
  return out;
}

class SfntVertical : public WithFreeTypeFace {
 protected:
  void SetUp() override {
    WithFreeTypeFace::SetUp();
    font_ = SpeckledFont(*jis_, 16, kChars);
    // 、 as a blot in the lower left, where a horizontal font has it.
    const uint32_t comma = GlyphNumberOf(*jis_, U'、');
    std::fill_n(font_.Glyph(comma), font_.BytesPerGlyph(), 0xFF);
    for (int r = 12; r <= 14; ++r) {
      for (int c = 2; c <= 4; ++c) SetDot(font_, comma, r, c);
    }
  }
  void Open(bool outlines) {
    SfntSettings settings;
    settings.outlines = outlines;
    settings.names.family = "Speckle";
    Expected<std::vector<WindowsCode>> windows = LoadWindowsCodes(*jis_);
    ASSERT_TRUE(windows.ok()) << windows.error();
    settings.windowsCodes = windows.value();
    build_ = BuildSfnt({&font_}, *jis_, settings);
    ASSERT_NO_FATAL_FAILURE(OpenFace(build_.file.Bytes()));
    ASSERT_EQ(FT_Select_Charmap(face_, FT_ENCODING_UNICODE), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face_, 0, 16), 0);
  }
  // The glyph of `c` drawn from the strike, in the box.
  std::vector<std::string> Drawn(char32_t c) {
    const FT_UInt index = FT_Get_Char_Index(face_, c);
    if (index == 0) return {"not mapped"};
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return {"load"};
    const FT_GlyphSlot slot = face_->glyph;
    std::vector<std::string> rows(16, std::string(16, '.'));
    for (unsigned r = 0; r < slot->bitmap.rows; ++r) {
      for (unsigned col = 0; col < slot->bitmap.width; ++col) {
        const uint8_t* line = slot->bitmap.buffer + static_cast<ptrdiff_t>(r) * slot->bitmap.pitch;
        if (!(line[col / 8] & (0x80 >> (col % 8)))) continue;
        const int y = 14 - slot->bitmap_top + static_cast<int>(r);
        const int x = slot->bitmap_left + static_cast<int>(col);
        if (y < 0 || x < 0 || y >= 16 || x >= 16) return {"outside the box"};
        rows[y][x] = '#';
      }
    }
    return rows;
  }

  FontImage font_;
  SfntBuild build_;
};

TEST_F(SfntVertical, PresentationFormsAreTheTurnedAndMovedGlyphs) {
  std::vector<std::string> moved(16, std::string(16, '.'));
  for (int r = 1; r <= 3; ++r) {
    for (int c = 11; c <= 13; ++c) moved[r][c] = '#';
  }
  for (const bool outlines : {false, true}) {
    SCOPED_TRACE(outlines ? "TrueType" : "OTB");
    Open(outlines);
    // 「」（ー〜 turned, 、 moved; the speckles of 。 reach every edge, so moved it
    // stays as it is; 亜 has no vertical form.
    EXPECT_EQ(build_.counts.verticalForms, 6u);
    EXPECT_EQ(Drawn(U'\uFE41'), Turned(Picture(font_, GlyphNumberOf(*jis_, U'「'))));
    EXPECT_EQ(Drawn(U'\uFE42'), Turned(Picture(font_, GlyphNumberOf(*jis_, U'」'))));
    EXPECT_EQ(Drawn(U'\uFE35'), Turned(Picture(font_, GlyphNumberOf(*jis_, U'（'))));
    EXPECT_EQ(Drawn(U'\uFE11'), moved);
    EXPECT_EQ(Drawn(U'\uFE12'), Picture(font_, GlyphNumberOf(*jis_, U'。')));
    EXPECT_EQ(Drawn(U'、'), Picture(font_, GlyphNumberOf(*jis_, U'、')));
  }
}

TEST_F(SfntVertical, WindowsCodePointsReachTheSameGlyphs) {
  Open(true);
  struct Pair {
    char32_t windows;
    char32_t euc;
  };
  for (const Pair& p : {Pair{0xFF5E, 0x301C}, Pair{0x2225, 0x2016}, Pair{0xFF0D, 0x2212},
                        Pair{0xFFE0, 0x00A2}, Pair{0xFFE1, 0x00A3}, Pair{0xFFE2, 0x00AC}}) {
    SCOPED_TRACE(static_cast<uint32_t>(p.windows));
    EXPECT_EQ(FT_Get_Char_Index(face_, p.windows), FT_Get_Char_Index(face_, p.euc));
  }
  EXPECT_NE(FT_Get_Char_Index(face_, 0xFF5E), 0u);  // 〜 has ink in the fixture
  EXPECT_EQ(FT_Get_Char_Index(face_, 0x2225), 0u);  // ‖ is paper: left to other fonts
}

// The glyph ids hb-shape gives the text.
std::vector<std::string> Shaped(const TempFolder& dir, const std::string& font,
                                const std::string& text, bool vertical) {
  std::vector<std::string> args = {"--no-positions", "--no-clusters", "--no-glyph-names"};
  if (vertical) args.push_back("--direction=ttb");
  args.insert(args.end(), {font, text});
  const Outcome o = RunProgram(dir, kHbShape, args);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  std::vector<std::string> ids;
  const std::regex id(R"((\d+))");
  for (std::sregex_iterator m(o.out.begin(), o.out.end(), id), end; m != end; ++m) {
    ids.push_back((*m)[1]);
  }
  return ids;
}

TEST_F(SfntVertical, HarfBuzzTakesTheVerticalFormsInVerticalText) {
  SKIP_UNLESS_INSTALLED(kHbShape, "libharfbuzz-bin");
  TempFolder dir;
  dir.Write("F.F00", FontBytes(font_));
  for (const char* name : {"f.ttf", "f.otb"}) {
    SCOPED_TRACE(name);
    const Outcome exported = RunFontTool(dir, {"export", "F.F00", "-o", name});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_NE(exported.err.find("6 glyphs made for vertical writing"), std::string::npos)
        << exported.err;
    const std::string file = dir.Path(name);
    const std::vector<std::string> across = Shaped(dir, file, "亜「、」ー", false);
    const std::vector<std::string> down = Shaped(dir, file, "亜「、」ー", true);
    const std::vector<std::string> forms = Shaped(dir, file, "亜\uFE41\uFE11\uFE42", false);
    ASSERT_EQ(across.size(), 5u);
    ASSERT_EQ(down.size(), 5u);
    ASSERT_EQ(forms.size(), 4u);
    EXPECT_EQ(down[0], across[0]);  // upright
    for (size_t i = 1; i < 4; ++i) {
      EXPECT_NE(down[i], across[i]) << i;
      EXPECT_EQ(down[i], forms[i]) << i;
    }
    EXPECT_NE(down[4], across[4]);  // ー turned, with no presentation form
  }
}

}  // namespace
}  // namespace mojikit::test
