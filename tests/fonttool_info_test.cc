// The header as `info` shows it: the name with the tool's marks, and the report.
#include <gtest/gtest.h>

#include <cstring>

#include "fonttool/info.h"
#include "tests/font_fixture.h"

namespace mojikit::test {
namespace {

// Builds a header that is zero except for the name, which starts at byte 0 and takes two bytes a
// character. The zero word after the last code ends the name when it is decoded.
FontHeader NameHeader(std::initializer_list<uint16_t> codes) {
  FontHeader h{};
  size_t offset = 0;
  for (const uint16_t code : codes) {
    SetHeaderWord(h, offset, code);
    offset += 2;
  }
  return h;
}

TEST(FontInfo, NamesWithTheMarksTheToolWrites) {
  const Expected<JisUnicode> jis = JisUnicode::Load();
  ASSERT_TRUE(jis.ok()) << jis.error();

  FontHeader replaced{};
  ReplaceName(replaced, {0x3F37, 0x424E, 0x3273});
  // Six characters, so that the stamp has something to overwrite: the third becomes 反, the fourth
  // stays, and the mark at byte 8 = (5 - 1) * 2 covers the fifth and sixth.
  FontHeader stamped = NameHeader({0x3F37, 0x424E, 0x3273, 0x3021, 0x3021, 0x3021});
  StampOperation(stamped, 0x483F);  // the third character, then the mark over characters 5 to 8
  FontHeader noMark = stamped;
  // A zero as third character ends the name after 新体. The mark from the first stamp is still in
  // the bytes, so DescribeMarks finds it although DecodeName no longer reaches it.
  StampOperation(noMark, 0);
  FontHeader appended = NameHeader({0x3F37, 0x424E});
  AppendName(appended, {0x3273});
  // The last two codes have no Unicode character, so the name shows them as hex in angle brackets
  // instead of dropping them.
  FontHeader unknown = NameHeader({0x3F37, 0x2A2A, 0x222F});

  const struct {
    const char* label;
    FontHeader header;
    std::string name;
    std::string marks;
  } cases[] = {
      {"replaced", replaced, "新体回", "K.Tanuki at byte 18"},
      {"stamped", stamped, "新体反亜[K.Tanuki]", "K.Tanuki at byte 8"},
      {"no mark", noMark, "新体", "K.Tanuki at byte 8"},
      {"appended", appended, "新体回", "Kumo at byte 18"},
      {"unknown codes", unknown, "新<2A2A><222F>", "none"},
      {"empty", FontHeader{}, "", "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeName(c.header, jis.value()), c.name) << c.label;
    EXPECT_EQ(DescribeMarks(c.header), c.marks) << c.label;
  }
}

TEST(FontInfo, ReportOfAGoodFont) {
  const Expected<JisUnicode> jis = JisUnicode::Load();
  ASSERT_TRUE(jis.ok()) << jis.error();
  FontImage font;
  font.header = MakeHeader(24, 0);  // compact, gaps 3 and 4, name 新
  // Two glyphs of 24 * 24 / 8 = 72 bytes. With the 64 bytes of the header they make the 208 bytes
  // in the report.
  font.glyphData.assign(2 * 72, 0xFF);
  const std::string expected =
      "file      F.F00, 208 bytes\n"
      "name      新\n"
      "marks     none\n"
      "box       24 x 24 dots, 72 bytes per glyph\n"
      "layout    compact (layout byte 0), 6874 glyphs\n"
      "gaps      horizontal 3, vertical 4\n"
      "glyphs    2 whole glyphs, no partial glyph at the end\n"
      "mojikit   takes this font\n";
  // Compares the whole text, so a change to the wording, spacing or order of the report's lines
  // has to be made here too.
  EXPECT_EQ(DescribeFont("F.F00", font, jis.value()), expected);
}

TEST(FontInfo, ReportOfAFontMojikitRefuses) {
  const Expected<JisUnicode> jis = JisUnicode::Load();
  ASSERT_TRUE(jis.ok()) << jis.error();
  FontImage font;
  font.header = MakeHeader(16);
  // Changes only the height and leaves the width at 16, which makes the box not square.
  SetHeaderWord(font.header, kHeightOffset, 24);
  // Over the limit of 250. The report flags it on the gaps line, while the refusal below is
  // checked for the box.
  SetHeaderWord(font.header, kGapHorizontalOffset, 300);
  font.glyphData.assign(2 * 32, 0xFF);  // a glyph and 5 bytes, padded
  // Only 5 bytes of the second glyph count as read, so the file size is 64 + 32 + 5 = 101 and the
  // 27 bytes of padding are left out. The glyph size of 32 follows from the width of 16, although
  // the height says 24.
  font.partialBytes = 5;
  const std::string report = DescribeFont("F.F00", font, jis.value());
  EXPECT_NE(report.find("file      F.F00, 101 bytes\n"), std::string::npos) << report;
  EXPECT_NE(report.find("box       16 x 24 dots"), std::string::npos) << report;
  EXPECT_NE(report.find("layout    full (layout byte 1), 7802 glyphs"), std::string::npos);
  EXPECT_NE(report.find("horizontal 300 (above 250)"), std::string::npos) << report;
  EXPECT_NE(report.find("1 whole glyphs, then a partial glyph of 5 bytes"), std::string::npos)
      << report;
  EXPECT_NE(report.find("mojikit   refuses this font: the box is 16 x 24 dots, not square"),
            std::string::npos)
      << report;
}

}  // namespace
}  // namespace mojikit::test
