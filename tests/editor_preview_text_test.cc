// The preview's own text (Ctrl-T): the glyphs of the characters typed or
// pasted, the edited one live, in two lines of three; a key of the terminal
// only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor_test_support.h"

namespace mojikit {
namespace {

using namespace editor_test;

constexpr KeyWord kPreviewText = Ctrl('T');
// Full-width A and B of JIS row 3 (typed as ASCII), and the last glyph of
// the test font, which has no full-width z (glyph 278).
constexpr uint32_t kGlyphOfA = 2 * 94 + ('A' - '!') + 1;
constexpr uint32_t kFontGlyphs = 260;

std::vector<KeyWord> SetText(std::string_view text) {
  return Join({{kPreviewText}, Typed(text), {kEnter}});
}

// The half blocks of glyph `index` of the preview read back as dots: 16-dot
// glyphs, three to a line of eight rows.
Picture Decoded(const std::vector<std::string>& side, size_t index) {
  Picture dots(16, std::string(16, '.'));
  const size_t top = index / 3 * 8;
  for (size_t r = 0; r < 8; ++r) {
    for (size_t c = 0; c < 16; ++c) {
      const auto block = static_cast<uint8_t>(side.at(top + r).at(17 * (index % 3) + c));
      if (block == 0xDF || block == 0xDB) dots[2 * r][c] = '#';
      if (block == 0xDC || block == 0xDB) dots[2 * r + 1][c] = '#';
    }
  }
  return dots;
}

TEST(PreviewText, GlyphsOfTheTextTheEditedOneLive) {
  const Bytes font = PatternFont(16, kFontGlyphs);
  const auto glyph = [&](uint32_t n) { return PictureOf(16, GlyphAt(font, 16, n)); };
  TypedRun r(font);
  ASSERT_EQ(r.Go(SetText("BA A")), 1);
  ASSERT_EQ(r.Side().size(), 2u * 8);  // two lines, as high as the grid
  EXPECT_EQ(Decoded(r.Side(), 0), glyph(kGlyphOfA + 1));
  EXPECT_EQ(Decoded(r.Side(), 1), glyph(kGlyphOfA));
  EXPECT_EQ(Decoded(r.Side(), 2), glyph(1));  // a blank is the ideographic space
  EXPECT_EQ(Decoded(r.Side(), 3), glyph(kGlyphOfA));

  // At glyph A, an edit not yet captured shows wherever A stands.
  TypedRun edited(font);
  const std::vector<KeyWord> goToA = Join({{kGoTo, Chr('#')}, Typed("221"), {kEnter}});
  ASSERT_EQ(edited.Go(Join({goToA, SetText("AB A"), {kDown, kIns}})), 1);
  Picture dots = glyph(kGlyphOfA);
  dots[1][0] = '#';
  EXPECT_EQ(Decoded(edited.Side(), 0), dots);
  EXPECT_EQ(Decoded(edited.Side(), 3), dots);
  EXPECT_EQ(Decoded(edited.Side(), 1), glyph(kGlyphOfA + 1));
}

TEST(PreviewText, CharactersTheFontLacksAreEmptyBoxesAndSaidSo) {
  const Bytes font = PatternFont(16, kFontGlyphs);
  TypedRun r(font);
  ASSERT_EQ(r.Go(SetText("zA")), 1);
  EXPECT_TRUE(r.Says("This font has no glyph for z.")) << r.platform.view.info;
  EXPECT_EQ(Decoded(r.Side(), 0), PictureOf(16, PaperGlyph(16)));
  EXPECT_EQ(Decoded(r.Side(), 1), PictureOf(16, GlyphAt(font, 16, kGlyphOfA)));
}

TEST(PreviewText, EnterAloneBringsTheNeighboursBackEscKeepsTheText) {
  const Bytes font = PatternFont(16, kFontGlyphs);
  const size_t neighbours = 2u * 16 + 1;  // glyph 1 and glyph 2
  struct Case {
    const char* name;
    std::vector<KeyWord> keys;
    size_t rows, width;
  };
  for (const Case& c :
       {Case{"Set", SetText("A"), 8, 16},
        Case{"EnterAlone", Join({SetText("A"), {kPreviewText, kEnter}}), 8, neighbours},
        Case{"Esc", Join({SetText("A"), {kPreviewText, Chr('B'), kEsc}}), 8, 16},
        Case{"SixAtMost", SetText("ABCDEFGH"), 2 * 8, 3 * 17 - 1}}) {
    SCOPED_TRACE(c.name);
    TypedRun r(font);
    ASSERT_EQ(r.Go(c.keys), 1);
    ASSERT_EQ(r.Side().size(), c.rows);
    EXPECT_EQ(r.Side()[0].size(), c.width);
  }
  TypedRun cut(font);
  ASSERT_EQ(cut.Go(SetText("ABCDEFGH")), 1);
  EXPECT_TRUE(cut.Says("The preview shows the first 6 characters."));
  EXPECT_EQ(Decoded(cut.Side(), 5), PictureOf(16, GlyphAt(font, 16, kGlyphOfA + 5)));
}

// Neither Ctrl-T nor the text typed for it goes into a macro recording; under
// /M the byte means nothing, as on the PC.
TEST(PreviewText, NeverRecordedAndNothingUnderM) {
  const Bytes font = PatternFont(16, kFontGlyphs);
  TypedRun r(font);
  ASSERT_EQ(r.Go(Join({{kAltL, kRight}, SetText("A"), {kAltL, kAltK, Chr('Z')}})), 1);
  EXPECT_EQ(r.platform.files.at("tanukiZ"), (Bytes{0, kScanRight, 0, 0}));
  ToolRun headless(font);
  ASSERT_EQ(headless.Go(Join({SetText("A"), {kF10}})), 0);
  EXPECT_EQ(headless.Font(), font);
  EXPECT_TRUE(headless.platform.view.side.empty());
}

}  // namespace
}  // namespace mojikit
