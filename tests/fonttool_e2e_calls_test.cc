// mojikit-font through the binary: sheets, comparisons, and every way a call can fail.
#include <gtest/gtest.h>

#include "font/font_header.h"
#include "tests/font_fixture.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

// A well-formed font whose only glyph is a Latin A, so an import reads it without trouble and then
// finds nothing for a JIS cell. The counts must agree with the content when it is edited: four
// properties, one character, and eight bitmap rows for a box 8 dots high.
constexpr const char* kLatinBdf =
    "STARTFONT 2.1\nFONT -Test-Latin-Medium-R-Normal--8-80-75-75-C-80-ISO8859-1\n"
    "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 4\nCHARSET_REGISTRY \"ISO8859\"\n"
    "CHARSET_ENCODING \"1\"\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\n"
    "STARTCHAR A\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n"
    "18\n24\n42\n7E\n42\n42\n42\n00\nENDCHAR\nENDFONT\n";

// The two iterators select the range constructor, which converts each char to a byte; no
// terminating zero is added.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A 16-dot font of the full layout in which glyph 1411 (JIS 3021) has ink at
// (0, 0) and (5, 9) and every other glyph is paper.
std::vector<uint8_t> SmallFont(uint32_t glyphs = 1500) {
  // A 0 bit is ink and a 1 bit is paper. The callback counts glyphs from 0 while glyph numbers
  // start at 1, hence g + 1. Row 16 cell 1 gives 15 * 94 + 1 = 1411. A row takes two bytes, so
  // 0x7F in byte 0 inks dot 0 of row 0, and 0xBF in byte 11 inks the second dot of the right half
  // of row 5.
  return MakeFont(16, glyphs, kFullLayout, [](uint32_t g, uint32_t b) -> uint8_t {
    if (g + 1 != 1411) return 0xFF;
    if (b == 0) return 0x7F;
    if (b == 5 * 2 + 1) return 0xBF;  // dot 9 of row 5
    return 0xFF;
  });
}

TEST(RenderCall, SheetSizeFollowsFromTheFontAndTheOptions) {
  TempFolder dir;
  dir.Write("F.F00", SmallFont());
  // Both ends of a range are included, so equal ends select one glyph. The sheet still has the
  // whole code row of 94 cells.
  const Outcome o = RunFontTool(
      dir, {"render", "F.F00", "-o", "s.png", "--glyphs", "0x3021-0x3021", "--scale", "2"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const GreyPng png = ReadGreyPng(dir.Path("s.png"));
  // Cells of 32 pixels, 2 between them, a label column of 17 * 4: one code row.
  ASSERT_EQ(png.width, 68u + 2 + 94 * 34);
  // A gap of 2 at the top, then one row of 32 pixels with its own gap of 2.
  ASSERT_EQ(png.height, 2u + 34);
  const uint32_t x0 = 68 + 2;  // row 16 cell 1
  const uint32_t y0 = 2;
  EXPECT_EQ(png.At(x0, y0), 0);
  EXPECT_EQ(png.At(x0 + 1, y0 + 1), 0);
  EXPECT_EQ(png.At(x0 + 2, y0), 255);
  // At scale 2 column 9 starts at pixel 18 and row 5 at pixel 10. Pixel 16 belongs to column 8,
  // which is paper.
  EXPECT_EQ(png.At(x0 + 18, y0 + 10), 0);  // dot (5, 9)
  EXPECT_EQ(png.At(x0 + 19, y0 + 11), 0);
  EXPECT_EQ(png.At(x0 + 16, y0 + 10), 255);
  // The next cell starts 34 pixels further on. Its grey must be neither ink nor paper, so both
  // bounds are strict.
  EXPECT_GT(png.At(x0 + 34 + 5, y0 + 5), 0);  // cell 2: not in the range, grey
  EXPECT_LT(png.At(x0 + 34 + 5, y0 + 5), 255);

  // Without options the scale is 1: a cell takes 16 + 2 pixels and the label column 34.
  ASSERT_EQ(RunFontTool(dir, {"render", "F.F00", "-o", "all.png"}).exitCode, 0);
  const GreyPng all = ReadGreyPng(dir.Path("all.png"));
  EXPECT_EQ(all.width, 34u + 2 + 94 * 18);
  // 15 full code rows hold 1410 glyphs; the remaining 90 begin row 16, which is drawn at full
  // height.
  EXPECT_EQ(all.height, 2u + 16 * 18);  // 1500 glyphs reach code row 16
}

TEST(DiffCall, AFontAndItsNegativeDifferInEveryGlyph) {
  TempFolder dir;
  dir.Write("K16X16.F00", MakeFont(16, kFullLayoutGlyphs));
  // The negative is written to K16X16.F0. It flips every dot, so each glyph differs in 16 * 16 =
  // 256 dots.
  ASSERT_EQ(RunTool(dir, {"K16X16.F00", "/N"}).exitCode, 0);
  const Outcome o = RunFontTool(dir, {"diff", "K16X16.F00", "K16X16.F0"});
  // Exit code 1 reports a difference, not a failure, so standard error stays empty.
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.err, "");
  size_t listed = 0;
  // The step past each hit keeps find from returning the same place again.
  for (size_t at = 0; (at = o.out.find(": 256 dots differ\n", at)) != std::string::npos; ++at) {
    ++listed;
  }
  EXPECT_EQ(listed, kFullLayoutGlyphs);
  EXPECT_NE(o.out.find("glyph 1, JIS 2121 (row 1 cell 1): 256 dots differ\n"), std::string::npos);
  // The last glyph checks the arithmetic at its upper end: 83 * 94 = 7802, and adding 0x20 to row
  // 83 and cell 94 gives 73 and 7E.
  EXPECT_NE(o.out.find("glyph 7802, JIS 737E (row 83 cell 94): 256"), std::string::npos);
  EXPECT_NE(o.out.find("headers differ in: name\n"), std::string::npos);
  EXPECT_NE(o.out.find("7802 of 7802 glyphs compared differ\n"), std::string::npos);

  const Outcome same = RunFontTool(dir, {"diff", "K16X16.F00", "K16X16.F00"});
  EXPECT_EQ(same.exitCode, 0);
  // Compares the whole output, so equal fonts must not add a line about headers.
  EXPECT_EQ(same.out, "the glyph data is equal (7802 glyphs)\n");
}

TEST(ShowCall, GlyphsByNumberJisCodeAndCharacter) {
  TempFolder dir;
  dir.Write("F.F00", SmallFont());
  // Three notations for one glyph, so the same heading must come three times.
  const Outcome o = RunFontTool(dir, {"show", "F.F00", "1411", "0x3021", "U+4E9C"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const std::string heading = "glyph 1411, JIS 3021 (row 16 cell 1)  亜\n┌";
  size_t count = 0;
  for (size_t at = 0; (at = o.out.find(heading, at)) != std::string::npos; ++at) ++count;
  EXPECT_EQ(count, 3u) << o.out;
  // One line of text carries two rows of dots. Dot 0 is ink in row 0 and paper in row 1, which
  // gives the upper half block.
  EXPECT_NE(o.out.find("│▀               │\n"), std::string::npos) << o.out;
}

// The fixture holds nothing itself; the parameter brings the label, the arguments, the exit code
// and the expected piece of the message.
class FailingCalls : public ::testing::TestWithParam<FailingCall> {};

// Every input here is made by the test; none of them may leave an output behind.
TEST_P(FailingCalls, SayWhyAndLeaveNoOutput) {
  TempFolder dir;
  dir.Write("F.F00", SmallFont());
  // Layout 0 is the compact one, which the case about a hole needs.
  dir.Write("C.F00", MakeFont(16, 30, 0));
  dir.Write("K24.F00", MakeFont(24, 30));
  dir.Write("tiny.F00", std::vector<uint8_t>(10, 0x41));
  std::vector<uint8_t> wide = MakeFont(16, 4);
  // The header's words are little-endian, so offset + 1 is the high byte: 0x0010 becomes 0xFF10,
  // which is 65296. Width and height change together and the box stays square.
  wide[kWidthOffset + 1] = wide[kHeightOffset + 1] = 0xFF;  // 65296 x 65296 dots
  dir.Write("wide.F00", wide);
  dir.Write("latin.bdf", Bytes(kLatinBdf));
  dir.Write("junk.ttf", Bytes("this is not a font at all, only some words"));
  // A complete gzip header followed by bytes that are no deflate stream, so the file is taken for
  // gzip and fails in decompression.
  dir.Write("bad.pcf.gz", {0x1F, 0x8B, 0x08, 0x00, 0, 0, 0, 0, 0x00, 0x03, 0xDE, 0xAD, 0xBE});

  ExpectFailsCleanly(dir, GetParam());
}

// Exit code 2 stands for a wrong call and for any trouble in diff, where 1 already means a
// difference; other failures give 1. Glyph 1501 is the first one past the 1500 of F.F00. C.F00 has
// only 30 glyphs, yet 0x222F must be reported as a hole and not as past the end.
const FailingCall kFailingCalls[] = {
    {"no arguments", {}, 2, "no subcommand given"},
    {"no output", {"import", "latin.bdf"}, 2, "import needs an output file"},
    {"bad size", {"import", "latin.bdf", "-o", "O.F00", "--size", "12"}, 2, "--size must be"},
    {"unknown option", {"export", "F.F00", "-o", "o.bdf", "--fast"}, 2, "unknown option '--fast'"},
    {"missing font", {"info", "none.F00"}, 1, "cannot open 'none.F00': No such file"},
    {"missing source", {"import", "none.ttf", "-o", "O.F00"}, 1, "cannot open 'none.ttf'"},
    {"no usable glyphs",
     {"import", "latin.bdf", "-o", "O.F00"},
     1,
     "'latin.bdf' has no glyph for any cell of the full layout; nothing written"},
    {"not a font",
     {"import", "junk.ttf", "-o", "O.F00"},
     1,
     "'junk.ttf' is not a font that FreeType can read"},
    {"damaged gzip", {"import", "bad.pcf.gz", "-o", "O.F00"}, 1, "gzip data are damaged"},
    {"output folder missing",
     {"export", "F.F00", "-o", "none/o.bdf"},
     1,
     "cannot create 'none/o.bdf'"},
    {"tiny font: info", {"info", "tiny.F00"}, 1, "10 bytes, less than the 64-byte header"},
    {"tiny font: render", {"render", "tiny.F00", "-o", "s.png"}, 1, "10 bytes"},
    {"tiny font: export", {"export", "tiny.F00", "-o", "o.bdf"}, 1, "10 bytes"},
    {"tiny font: diff", {"diff", "F.F00", "tiny.F00"}, 2, "10 bytes"},  // diff's trouble, as cmp
    {"damaged header: show",
     {"show", "wide.F00", "1"},
     1,
     "'wide.F00' cannot be used: the box width 65296 is above 80 dots"},
    {"damaged header: render", {"render", "wide.F00", "-o", "s.png"}, 1, "cannot be used"},
    {"damaged header: export", {"export", "wide.F00", "-o", "o.bdf"}, 1, "cannot be used"},
    {"glyph past the end", {"show", "F.F00", "1501"}, 1, "glyph 1501 lies past the end"},
    {"glyph in a hole", {"show", "C.F00", "0x222F"}, 1, "is a hole of the compact layout"},
    {"no JIS code", {"show", "F.F00", "U+0041"}, 1, "U+0041 has no JIS X 0208 code"},
    {"range past the end",
     {"render", "F.F00", "-o", "s.png", "--glyphs", "1-2000"},
     1,
     "lies past the end"},
    {"boxes differ", {"diff", "F.F00", "K24.F00"}, 2, "the boxes differ (16 and 24 dots)"},
};

// GoogleTest takes only letters, digits and underscores in these names and needs them unique.
// "tiny font: info" becomes "tinyfontinfo", so two labels must differ in more than spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Calls, FailingCalls, ::testing::ValuesIn(kFailingCalls),
                         [](const ::testing::TestParamInfo<FailingCall>& info) {
                           std::string name;
                           for (const char* p = info.param.label; *p != '\0'; ++p) {
                             // isalnum is undefined for a negative char, hence the cast.
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

// Kept out of the table because it depends on an installed font and is skipped where that is
// absent.
TEST(FailingCalls, OutlineFontWithoutASize) {
  SKIP_UNLESS_INSTALLED(kIpaGothic, "fonts-ipafont-gothic");
  TempFolder dir;
  const Outcome o = RunFontTool(dir, {"import", kIpaGothic, "-o", "O.F00"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("is an outline font: give the box in dots with --size"), std::string::npos)
      << o.err;
  // The folder started empty, so this rules out a leftover temporary as well as an output.
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{});
}

TEST(HelpCall, GoesToStandardOutputWithExitCode0) {
  TempFolder dir;
  const Outcome o = RunFontTool(dir, {"import", "--help"});
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.err, "");
  // Searching backwards from position 0 can match only at the very start, so the usage line must
  // come first.
  EXPECT_EQ(o.out.rfind("Usage: mojikit-font import SOURCE -o FONT", 0), 0u) << o.out;
}

}  // namespace
}  // namespace mojikit::test
