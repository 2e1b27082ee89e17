// BDF fonts as other converters write them: otf2bdf's, whose line (ascent +
// descent) is not its pixel size, import in the box of that size, placed as
// the outline font they came from.
#include <gtest/gtest.h>

#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

constexpr const char* kOtf2Bdf = "/usr/bin/otf2bdf";
constexpr const char* kNotoSansCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

TEST(ImportOtf2Bdf, PlacedByPixelSizeAsTheOutlinesAre) {
  SKIP_UNLESS_INSTALLED(kOtf2Bdf, "otf2bdf");
  SKIP_UNLESS_INSTALLED(kNotoSansCjk, "fonts-noto-cjk");
  TempFolder dir;
  // otf2bdf 3.1 ends with a stray exit code even when it wrote the whole font.
  const Outcome bdf =
      RunProgram(dir, kOtf2Bdf, {"-p", "16", "-r", "72", "-o", "n.bdf", kNotoSansCjk});
  const std::vector<uint8_t> written = dir.Read("n.bdf");
  ASSERT_NE(std::string(written.begin(), written.end()).find("\nENDFONT"), std::string::npos)
      << bdf.err;
  const Outcome fromBdf = RunFontTool(dir, {"import", "n.bdf", "-o", "B.F00"});
  ASSERT_EQ(fromBdf.exitCode, 0) << fromBdf.err;
  EXPECT_NE(fromBdf.err.find("B.F00: 16 x 16 dots"), std::string::npos) << fromBdf.err;
  EXPECT_NE(fromBdf.err.find("the ink of its kanji centred on the box"), std::string::npos)
      << fromBdf.err;
  const Outcome fromOutlines =
      RunFontTool(dir, {"import", kNotoSansCjk, "-o", "O.F00", "--size", "16"});
  ASSERT_EQ(fromOutlines.exitCode, 0) << fromOutlines.err;

  // The two rasterizers differ in a dot here and there, not in where the
  // glyphs sit: nearly every kanji comes out the same.
  const FontImage b = FontIn(dir, "B.F00");
  const FontImage o = FontIn(dir, "O.F00");
  int kanji = 0;
  int same = 0;
  for (uint16_t jis = 0x3021; jis <= 0x4F53; ++jis) {
    if ((jis & 0xFF) < 0x21 || (jis & 0xFF) > 0x7E) continue;
    ++kanji;
    same += Picture(b, GlyphOfJis(b, jis)) == Picture(o, GlyphOfJis(o, jis));
  }
  EXPECT_GT(same, kanji * 9 / 10) << same << " of " << kanji << " kanji the same";
}

}  // namespace
}  // namespace mojikit::test
