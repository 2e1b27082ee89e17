// Text drawn with a font: the layout of `preview` (horizontal and vertical,
// gaps, scale, margin), the empty boxes of missing characters, `show --text`,
// and the command line of both.
#include <gtest/gtest.h>

#include "font/font_header.h"
#include "fonttool/command_line.h"
#include "fonttool/preview.h"
#include "fonttool/show.h"
#include "tests/fonttool_text_support.h"

namespace mojikit::test {
namespace {

class Preview : public WithJisTable {};

// What a cell of `width` dots at `scale` should hold: the glyph's dots, or
// for a missing character a grey outline one dot in from the edges.
uint8_t WantedPixel(const FontImage& font, std::optional<uint32_t> glyph, uint32_t dx, uint32_t dy,
                    uint16_t scale) {
  const uint32_t c = dx / scale;
  const uint32_t r = dy / scale;
  const uint32_t w = font.Width();
  if (glyph) return DotIsInk(font, *glyph, static_cast<int>(r), static_cast<int>(c)) ? 0 : 255;
  const bool inside = r >= 1 && c >= 1 && r <= w - 2 && c <= w - 2;
  const bool edge = r == 1 || c == 1 || r == w - 2 || c == w - 2;
  return inside && edge ? kSheetGrid : 255;
}

struct Placed {
  uint32_t x;
  uint32_t y;
  std::optional<uint32_t> glyph;
};

// Compares every pixel: the placed cells as above, paper everywhere else.
void ExpectPicture(const Sheet& s, const FontImage& font, uint16_t scale,
                   const std::vector<Placed>& cells) {
  const uint32_t cell = font.Width() * scale;
  for (uint32_t y = 0; y < s.height; ++y) {
    for (uint32_t x = 0; x < s.width; ++x) {
      uint8_t want = 255;
      for (const Placed& p : cells) {
        if (x >= p.x && x < p.x + cell && y >= p.y && y < p.y + cell) {
          want = WantedPixel(font, p.glyph, x - p.x, y - p.y, scale);
        }
      }
      ASSERT_EQ(s.At(x, y), want) << "pixel " << x << ", " << y;
    }
  }
}

TEST_F(Preview, LinesAndColumnsWithTheFontsGaps) {
  // 8 dots, 2 dots between characters, 3 between lines; 'X' stands for its
  // full-width form, which this font lacks, and 𠮷 is in no JIS font.
  FontImage font = SpeckledFont(*jis_, 8, U"日本語　");
  SetHeaderWord(font.header, kGapHorizontalOffset, 2);
  SetHeaderWord(font.header, kGapVerticalOffset, 3);
  const uint32_t hi = GlyphNumberOf(*jis_, U'日');
  const uint32_t hon = GlyphNumberOf(*jis_, U'本');
  const uint32_t go = GlyphNumberOf(*jis_, U'語');
  const uint32_t space = GlyphNumberOf(*jis_, U'　');
  const std::u32string text = U"日本 𠮷\r\n語X";
  struct Case {
    bool vertical;
    uint16_t scale;
    uint32_t margin;
    uint32_t width;
    uint32_t height;
    std::vector<Placed> cells;
  };
  const Case cases[] = {
      // Horizontal: a cell and a gap of 10 along, a cell and a gap of 11 down.
      {false,
       1,
       0,
       38,
       19,
       {{0, 0, hi}, {10, 0, hon}, {20, 0, space}, {30, 0, {}}, {0, 11, go}, {10, 11, {}}}},
      // Vertical: the first line is the right column.
      {true,
       1,
       0,
       19,
       38,
       {{11, 0, hi}, {11, 10, hon}, {11, 20, space}, {11, 30, {}}, {0, 0, go}, {0, 10, {}}}},
      // Twice the scale doubles cells and gaps; the margin comes on top.
      {true,
       2,
       5,
       48,
       86,
       {{27, 5, hi}, {27, 25, hon}, {27, 45, space}, {27, 65, {}}, {5, 5, go}, {5, 25, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "vertical " << c.vertical << " scale " << c.scale);
    const Expected<TextPicture> picture =
        DrawText(font, *jis_, text, {c.vertical, c.scale, c.margin});
    ASSERT_TRUE(picture.ok()) << picture.error();
    const TextPicture& p = picture.value();
    ASSERT_EQ(p.sheet.width, c.width);
    ASSERT_EQ(p.sheet.height, c.height);
    ExpectPicture(p.sheet, font, c.scale, c.cells);
    EXPECT_EQ(p.characters, 6u);
    EXPECT_EQ(p.lacking, 2u);
    EXPECT_EQ(LackingMessage(p),
              "2 characters the font lacks are drawn as empty boxes: U+20BB7 𠮷, U+0058 X");
  }
}

TEST_F(Preview, CharactersTheFontLacks) {
  // 亜 is paper (a cell without ink), 腕 past the end of this short font,
  // 熙 in a code row the layouts do not hold, the tab in no JIS cell; the
  // ideographic space is paper but not lacking.
  const FontImage font = SpeckledFont(*jis_, 16, U"日");
  ASSERT_LT(font.GlyphCount(), GlyphNumberOf(*jis_, U'腕'));
  const Expected<TextPicture> picture = DrawText(font, *jis_, U"亜腕日亜\u3000\t熙", {});
  ASSERT_TRUE(picture.ok());
  EXPECT_EQ(picture.value().lacking, 5u);
  EXPECT_EQ(LackingMessage(picture.value()),
            "5 characters the font lacks are drawn as empty boxes: U+4E9C 亜, U+8155 腕, U+0009, "
            "U+7199 熙");
  const Expected<TextPicture> one = DrawText(font, *jis_, U"日亜", {});
  EXPECT_EQ(LackingMessage(one.value()),
            "1 character the font lacks is drawn as an empty box: U+4E9C 亜");
  EXPECT_EQ(LackingMessage(DrawText(font, *jis_, U"日\u3000", {}).value()), "");
}

TEST_F(Preview, TooLargeAPictureIsRefused) {
  const FontImage font = SpeckledFont(*jis_, 80, U"日");
  const Expected<TextPicture> picture =
      DrawText(font, *jis_, std::u32string(1000, U'日'), {false, 16, 0});
  ASSERT_FALSE(picture.ok());
  EXPECT_NE(picture.error().find("1280000 x 1280 pixels, too large"), std::string::npos);
}

TEST(PreviewText, Utf8IsDecodedStrictly) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE6\x97\xA5\xF0\xA0\xAE\xB7"), std::u32string(U"aé日𠮷"));
  EXPECT_EQ(DecodeUtf8(""), std::u32string());
  for (const char* bad : {"\x80", "\xC3", "\xE6\x97", "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80",
                          "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\xC3\x28"}) {
    EXPECT_FALSE(DecodeUtf8(bad)) << bad;
  }
}

TEST(PreviewText, DrawPictureUsesBlocksAndCountsGreyAsInk) {
  Sheet s;
  s.width = 3;
  s.height = 3;
  s.pixels = {0,   255, kSheetGrid,  //
              255, 0,   255,         //
              0,   255, 255};
  EXPECT_EQ(DrawPicture(s, DotForm::HalfBlocks), "┌───┐\n│▀▄▀│\n│▀  │\n└───┘\n");
  EXPECT_EQ(DrawPicture(s, DotForm::FullBlocks),
            "┌──────┐\n│██  ██│\n│  ██  │\n│██    │\n└──────┘\n");
}

TEST(PreviewText, CommandLines) {
  using Kind = ParsedCall::Kind;
  const ParsedCall preview =
      ParseCall({"preview", "F", "日本", "-o", "p.png", "--vertical", "--scale", "3"});
  ASSERT_EQ(preview.kind, Kind::Run) << preview.text;
  EXPECT_EQ(preview.invocation.subcommand, "preview");
  EXPECT_EQ(preview.invocation.operands, std::vector<std::string>{"F"});
  EXPECT_EQ(preview.invocation.text, "日本");
  EXPECT_TRUE(preview.invocation.vertical);
  EXPECT_EQ(preview.invocation.scale, 3);
  const ParsedCall show = ParseCall({"show", "F", "--text", "日本", "--blocks"});
  ASSERT_EQ(show.kind, Kind::Run) << show.text;
  EXPECT_EQ(show.invocation.text, "日本");
  EXPECT_TRUE(show.invocation.glyphs.empty());
  const ParsedCall exported =
      ParseCall({"export", "F", "-o", "f", "--format", "pcf", "--encoding", "jis"});
  ASSERT_EQ(exported.kind, Kind::Run) << exported.text;
  EXPECT_EQ(exported.invocation.format, "pcf");
  EXPECT_TRUE(exported.invocation.encodingGiven);
  EXPECT_FALSE(exported.invocation.unicodeEncoding);

  struct Wrong {
    std::vector<std::string> args;
    const char* message;
  };
  for (const Wrong& w : std::vector<Wrong>{
           {{"preview", "F", "-o", "p.png"}, "preview needs a font and a text"},
           {{"preview", "F", "日本"}, "preview needs an output file"},
           {{"preview", "F", "日本", "-o", "p.png", "--scale", "17"}, "--scale must be"},
           {{"show", "F", "0x3021", "--text", "日"}, "show takes glyphs or --text, not both"},
           {{"show", "F", "0x3021", "--vertical"}, "--vertical goes with --text"},
           {{"show", "F"}, "show needs a font and glyphs"},
       }) {
    const ParsedCall call = ParseCall(w.args);
    EXPECT_EQ(call.kind, Kind::Wrong) << w.args.back();
    EXPECT_NE(call.text.find(w.message), std::string::npos) << call.text;
  }
}

TEST_F(Preview, EndToEnd) {
  TempFolder dir;
  const FontImage font = SpeckledFont(*jis_, 16, U"日本");
  dir.Write("F.F00", FontBytes(font));

  Outcome run = RunFontTool(dir, {"preview", "F.F00", "日本é", "-o", "p.png", "--scale", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            "p.png: 112 x 48 pixels, 3 characters\n"
            "mojikit-font: 1 character the font lacks is drawn as an empty box: U+00E9 é\n");
  const GreyPng png = ReadGreyPng(dir.Path("p.png"));
  ASSERT_EQ(png.width, 112u);  // three cells of 32 pixels and margins of 4 dots at scale 2
  const uint32_t hon = GlyphNumberOf(*jis_, U'本');
  for (uint32_t y = 0; y < 32; ++y) {
    for (uint32_t x = 0; x < 32; ++x) {
      ASSERT_EQ(png.At(8 + 32 + x, 8 + y), WantedPixel(font, hon, x, y, 2)) << x << ", " << y;
    }
  }

  run = RunFontTool(dir, {"show", "F.F00", "--text", "本é"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string rule;
  for (int i = 0; i < 32; ++i) rule += "─";
  // Two cells of 16 columns, 8 lines of half blocks in a frame.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "┌" + rule + "┐");
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 10);
  EXPECT_NE(run.err.find("1 character the font lacks"), std::string::npos);

  struct Failure {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  };
  for (const Failure& f : std::vector<Failure>{
           {{"preview", "F.F00", "日", "-o", "F.F00"}, 1, "is the font being drawn"},
           {{"preview", "F.F00", "\xE6\x97", "-o", "q.png"}, 2, "the text is not UTF-8"},
           {{"preview", "F.F00", "", "-o", "q.png"}, 2, "needs some text"},
           {{"preview", "F.F00", std::string(70000, 'a'), "-o", "q.png", "--scale", "16"},
            1,
            "too large"},
           {{"show", "F.F00", "--text", "\xFF"}, 2, "the text is not UTF-8"},
       }) {
    run = RunFontTool(dir, f.args);
    EXPECT_EQ(run.exitCode, f.exitCode) << f.message;
    EXPECT_NE(run.err.find(f.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"F.F00", "p.png"}));
  EXPECT_EQ(dir.Read("F.F00"), FontBytes(font));
}

}  // namespace
}  // namespace mojikit::test
