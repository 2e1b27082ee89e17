// mojikit-font on Debian's fonts: import, export and back, and mojikit on the result.
#include <gtest/gtest.h>

#include <cstring>

#include "font/bitmap_ops.h"
#include "fonttool/glyph_codes.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

// Used for exports too. ASSERT needs a void function and leaves only this one, so after a failure
// the calling test goes on. Standard output must stay empty, as the summary of an import goes to
// the error output.
void ImportOrFail(const TempFolder& dir, const std::vector<std::string>& args) {
  const Outcome o = RunFontTool(dir, args);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, "");
}

// The expected picture for JIS 306C, in the form Picture() returns: one string per row, '#' for
// ink and '.' for paper.
const std::vector<std::string> kOne = {
    "................", "................", "................", "................",
    "................", "................", "..............#.", ".###############",
    "................", "................", "................", "................",
    "................", "................", "................", "................",
};
// The expected picture for JIS 3B33. Together with the one above it shows a shifted cell, a
// swapped row or a mirrored glyph at once.
const std::vector<std::string> kMountain = {
    "........#.......", "........#.......", "........#.......", "........#.......",
    "........#.......", "..#.....#.....#.", "..#.....#.....#.", "..#.....#.....#.",
    "..#.....#.....#.", "..#.....#.....#.", "..#.....#.....#.", "..#.....#.....#.",
    "..#.....#.....#.", "..#.....#.....#.", "..#############.", "................",
};

TEST(ImportShinonome, KnownGlyphsLandAtTheirCellsInBothLayouts) {
  SKIP_UNLESS_INSTALLED(kShinonome16, "xfonts-shinonome");
  TempFolder dir;
  const Outcome full = RunFontTool(dir, {"import", kShinonome16, "-o", "F.F00", "--name", "3F37"});
  ASSERT_EQ(full.exitCode, 0) << full.err;
  // The two counts add up to the layout: 6873 + 929 = 7802 = 83 rows of 94 cells.
  EXPECT_NE(full.err.find("6873 of 7802 cells found, 929 left as paper"), std::string::npos)
      << full.err;
  EXPECT_NE(full.err.find("6 glyphs of the source have JIS codes outside the layout"),
            std::string::npos);
  EXPECT_NE(full.err.find("0 glyphs clipped"), std::string::npos);
  ImportOrFail(dir, {"import", kShinonome16, "-o", "C.F00", "--layout", "compact"});

  for (const char* name : {"F.F00", "C.F00"}) {
    const FontImage font = FontIn(dir, name);
    const bool isFull = std::string(name) == "F.F00";
    EXPECT_EQ(font.Width(), 16);
    EXPECT_EQ(font.FullLayout(), isFull);
    EXPECT_EQ(font.GlyphCount(), isFull ? kFullLayoutGlyphs : kCompactLayoutGlyphs);
    EXPECT_EQ(font.partialBytes, 0u);
    // GlyphOfJis looks the code up in the layout of the given font, so one code can lead to
    // different numbers in F.F00 and C.F00 and must still give the same picture.
    EXPECT_EQ(Picture(font, GlyphOfJis(font, 0x306C)), kOne) << name;
    EXPECT_EQ(Picture(font, GlyphOfJis(font, 0x3B33)), kMountain) << name;
    // 2121 is row 1 cell 1, the ideographic space, so all 16 rows are paper.
    EXPECT_EQ(Picture(font, GlyphOfJis(font, 0x2121)),
              std::vector<std::string>(16, std::string(16, '.')));
  }
  const Outcome info = RunFontTool(dir, {"info", "F.F00"});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  // 3F37, passed to --name above, comes back as the character it stands for.
  EXPECT_NE(info.out.find("name      新\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("mojikit   takes this font"), std::string::npos) << info.out;
}

// Two passes prove this: the compact glyphs must equal their partners in the full font, then the
// full glyphs without a partner must be blank.
TEST(ImportShinonome, CompactFontIsTheFullOneLessTheHoles) {
  SKIP_UNLESS_INSTALLED(kShinonome16, "xfonts-shinonome");
  TempFolder dir;
  ImportOrFail(dir, {"import", kShinonome16, "-o", "F.F00"});
  ImportOrFail(dir, {"import", kShinonome16, "-o", "C.F00", "--layout=compact"});
  const FontImage full = FontIn(dir, "F.F00");
  const FontImage compact = FontIn(dir, "C.F00");
  ASSERT_EQ(compact.GlyphCount(), kCompactLayoutGlyphs);
  // Glyph numbers start at 1, so the vector has one element more and index 0 stays unused.
  std::vector<bool> kept(kFullLayoutGlyphs + 1, false);
  for (uint32_t n = 1; n <= kCompactLayoutGlyphs; ++n) {
    // The result is dereferenced unchecked, which relies on CompactToFull having an answer for all
    // numbers from 1 to kCompactLayoutGlyphs.
    const uint32_t m = *CompactToFull(n);
    kept[m] = true;
    // 32 bytes are one glyph of this box: 16 rows of 2 bytes.
    ASSERT_EQ(0, std::memcmp(compact.Glyph(n), full.Glyph(m), 32)) << "compact glyph " << n;
  }
  for (uint32_t m = 1; m <= kFullLayoutGlyphs; ++m) {
    if (kept[m]) continue;
    const uint8_t* glyph = full.Glyph(m);
    // A set bit is paper, so a blank glyph consists of FF bytes, not zeros.
    ASSERT_TRUE(std::all_of(glyph, glyph + 32, [](uint8_t b) { return b == 0xFF; }))
        << "the hole at full glyph " << m << " has ink";
  }
}

// The export writes 6873 glyphs, as many as the import found, and the remaining cells have to come
// back as paper. Whole files are compared, so the headers must agree as well, whatever the file is
// called.
TEST(ExportBdf, ImportingTheExportGivesTheSameBytes) {
  SKIP_UNLESS_INSTALLED(kShinonome16, "xfonts-shinonome");
  TempFolder dir;
  ImportOrFail(dir, {"import", kShinonome16, "-o", "F.F00"});
  const Outcome jis = RunFontTool(dir, {"export", "F.F00", "-o", "jis.bdf"});
  ASSERT_EQ(jis.exitCode, 0) << jis.err;
  EXPECT_NE(jis.err.find("jis.bdf: 6873 glyphs, JIS X 0208 codes"), std::string::npos) << jis.err;
  ImportOrFail(dir, {"export", "F.F00", "-o", "uni.bdf", "--encoding", "unicode"});
  ImportOrFail(dir, {"import", "jis.bdf", "-o", "J.F00"});
  ImportOrFail(dir, {"import", "uni.bdf", "-o", "U.F00"});
  EXPECT_EQ(dir.Read("J.F00"), dir.Read("F.F00"));
  EXPECT_EQ(dir.Read("U.F00"), dir.Read("F.F00"));
}

TEST(ExportBdf, BdfToPcfTakesTheExport) {
  SKIP_UNLESS_INSTALLED(kShinonome16, "xfonts-shinonome");
  SKIP_UNLESS_INSTALLED(kBdfToPcf, "xfonts-utils");
  TempFolder dir;
  ImportOrFail(dir, {"import", kShinonome16, "-o", "F.F00"});
  // The second round writes over f.bdf, f.pcf and P.F00 from the first, so existing outputs have
  // to be replaced.
  for (const char* encoding : {"jisx0208", "unicode"}) {
    ImportOrFail(dir, {"export", "F.F00", "-o", "f.bdf", "--encoding", encoding});
    const Outcome pcf = RunProgram(dir, kBdfToPcf, {"-o", "f.pcf", "f.bdf"});
    ASSERT_EQ(pcf.exitCode, 0) << encoding << ": " << pcf.err;
    // The converter can warn and still exit with 0, so its error output has to be empty too.
    EXPECT_EQ(pcf.err, "") << encoding;
    ImportOrFail(dir, {"import", "f.pcf", "-o", "P.F00"});
    EXPECT_EQ(dir.Read("P.F00"), dir.Read("F.F00")) << encoding;
  }
}

// The parameter is the box size in dots, given to --size.
class ImportOutline : public ::testing::TestWithParam<uint16_t> {};

// The glyph of 亜: ink inside the box, none in the outermost rows and columns.
void ExpectAFramedGlyph(const FontImage& font) {
  const std::vector<std::string> p = Picture(font, GlyphOfJis(font, 0x3021));
  int ink = 0;
  for (const std::string& row : p) ink += static_cast<int>(std::count(row.begin(), row.end(), '#'));
  // A loose lower bound that tells a drawn character from a blank or nearly blank cell: more than
  // 72 dots at 24, more than 144 at 48.
  EXPECT_GT(ink, font.Width() * 3);
  EXPECT_EQ(p.front(), std::string(font.Width(), '.'));
  EXPECT_EQ(p.back(), std::string(font.Width(), '.'));
}

TEST_P(ImportOutline, MojikitRotatesThickensAndEnlargesTheResult) {
  SKIP_UNLESS_INSTALLED(kIpaGothic, "fonts-ipafont-gothic");
  const uint16_t size = GetParam();
  // The target box has to be larger than the source: 24 goes to 48 and 48 to 64.
  const uint16_t larger = size == 24 ? 48 : 64;
  const std::string name = "K" + std::to_string(size) + "X" + std::to_string(size) + ".F00";
  // mojikit writes to the input name less its last character, so K24X24.F00 gives K24X24.F0.
  const std::string output = name.substr(0, name.size() - 1);
  TempFolder dir;
  const Outcome o =
      RunFontTool(dir, {"import", kIpaGothic, "-o", name, "--size", std::to_string(size)});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.err.find("outlines at " + std::to_string(size) + " dots"), std::string::npos);
  EXPECT_NE(o.err.find("6873 of 7802 cells found"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("glyphs clipped to fit the box"), std::string::npos);
  const FontImage font = FontIn(dir, name);
  ASSERT_EQ(font.GlyphCount(), kFullLayoutGlyphs);
  ExpectAFramedGlyph(font);
  const GlyphGeometry g = font.Geometry();

  const Outcome rotate = RunTool(dir, {name, "/R"});
  ASSERT_EQ(rotate.exitCode, 0) << rotate.err;
  const FontImage rotated = FontIn(dir, output);
  ASSERT_EQ(rotated.GlyphCount(), kFullLayoutGlyphs);
  // Three sample glyphs are rotated here with RotateLeft and compared with what the binary wrote,
  // which ties the tool to the library function.
  for (const uint16_t jis : {0x3021, 0x2422, 0x3B33}) {
    GlyphBuffer from{};
    GlyphBuffer to{};
    // Only bytesPerGlyph bytes are copied and compared, for 24 dots 24 rows of 3 = 72; the buffers
    // start zeroed.
    std::memcpy(from.bytes, font.Glyph(GlyphOfJis(font, jis)), g.bytesPerGlyph);
    RotateLeft(g, from, to);
    EXPECT_EQ(0, std::memcmp(to.bytes, rotated.Glyph(GlyphOfJis(font, jis)), g.bytesPerGlyph))
        << std::hex << jis;
  }
  // /T writes to the same name as /R. With the rotated font gone, the file read next can only come
  // from the /T run.
  std::remove(dir.Path(output).c_str());

  const Outcome thick = RunTool(dir, {name, "/T"});
  ASSERT_EQ(thick.exitCode, 0) << thick.err;
  const FontImage outlined = FontIn(dir, output);
  EXPECT_EQ(outlined.GlyphCount(), kFullLayoutGlyphs);
  // 1411 is JIS 3021 in the full layout, 15 * 94 + 1. The test asks only that thickening changed
  // the glyph, not how.
  EXPECT_NE(Picture(outlined, 1411), Picture(font, 1411));

  const Outcome enlarge = RunTool(dir, {name, "/I", std::to_string(larger), "/X"});
  ASSERT_EQ(enlarge.exitCode, 0) << enlarge.err;
  // With /I and /X the enlarged font lands in KAZ, not in the shortened input name.
  const FontImage big = FontIn(dir, "KAZ");
  ASSERT_EQ(big.Width(), larger);
  ASSERT_EQ(big.GlyphCount(), kFullLayoutGlyphs);
  const std::vector<std::string> small = Picture(font, 1411);
  const std::vector<std::string> placed = Picture(big, 1411);
  // The glyph keeps its size and sits in the upper left corner of the larger box, so the first
  // size columns of the first size rows must match the source; the rest of the box is not checked.
  for (uint16_t r = 0; r < size; ++r) EXPECT_EQ(placed[r].substr(0, size), small[r]) << r;
}

// The suffix turns the parameter into a readable test name, Box24 or Box48.
INSTANTIATE_TEST_SUITE_P(Sizes, ImportOutline, ::testing::Values(24, 48),
                         [](const auto& info) { return "Box" + std::to_string(info.param); });

}  // namespace
}  // namespace mojikit::test
