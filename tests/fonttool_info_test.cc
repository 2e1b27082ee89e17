// The header as `info` shows it: the name with the tool's marks, and the report.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "fonttool/info.h"
#include "tests/e2e_support.h"
#include "tests/font_fixture.h"

namespace mojikit::test {
namespace {

// Writes the codes as consecutive words from byte 0, two bytes each. The rest of the header stays
// zero, and a zero word ends the name for DecodeName.
FontHeader NameHeader(std::initializer_list<uint16_t> codes) {
  FontHeader h{};
  size_t offset = 0;
  for (const uint16_t code : codes) {
    SetHeaderWord(h, offset, code);
    offset += 2;
  }
  return h;
}

// Where a mark stands decides how it shows. At byte 18 it lies past the zero that ends these short
// names, so only DescribeMarks tells of it. At byte 8, right after four characters in bytes 0 to
// 7, DecodeName reaches it and prints it in brackets.
TEST(FontInfo, NamesWithTheMarksTheToolWrites) {
  const Expected<JisUnicode> jis = JisUnicode::Load();
  ASSERT_TRUE(jis.ok()) << jis.error();

  FontHeader replaced{};
  ReplaceName(replaced, {0x3F37, 0x424E, 0x3273});
  FontHeader stamped = NameHeader({0x3F37, 0x424E, 0x3273, 0x3021, 0x3021, 0x3021});
  StampOperation(stamped, 0x483F);  // the third character, then the mark over characters 5 to 8
  FontHeader noMark = stamped;
  // Code 0 clears the third character, and the name ends there: the fourth still holds 3021, but
  // DecodeName gives two characters. The mark at byte 8 stays.
  StampOperation(noMark, 0);
  FontHeader appended = NameHeader({0x3F37, 0x424E});
  // Gives the same name as ReplaceName above, but a different mark at the same byte.
  AppendName(appended, {0x3273});
  // Codes without a character in the table are shown in hex, so they stay visible in the name.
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

// The 208 bytes less the 64 of the header hold two glyphs of 24 * 24 / 8 = 72 bytes. The layout
// line gives the count that belongs to the layout, the glyphs line what the file holds; having 2
// of 6874 is no ground for refusal.
TEST(FontInfo, ReportOfAGoodFont) {
  const Expected<JisUnicode> jis = JisUnicode::Load();
  ASSERT_TRUE(jis.ok()) << jis.error();
  const FontHead font{MakeHeader(24, 0), 64 + 2 * 72};  // compact, gaps 3 and 4, name 新
  const std::string expected =
      "file      F.F00, 208 bytes\n"
      "name      新\n"
      "marks     none\n"
      "box       24 x 24 dots, 72 bytes per glyph\n"
      "layout    compact (layout byte 0), 6874 glyphs\n"
      "gaps      horizontal 3, vertical 4\n"
      "glyphs    2 whole glyphs, no partial glyph at the end\n"
      "mojikit   takes this font\n";
  EXPECT_EQ(DescribeFont("F.F00", font, jis.value()), expected);
}

TEST(FontInfo, ReportOfAFontMojikitRefuses) {
  const Expected<JisUnicode> jis = JisUnicode::Load();
  ASSERT_TRUE(jis.ok()) << jis.error();
  FontHead font{MakeHeader(16), 64 + 32 + 5};  // a glyph and 5 bytes
  // Only the height changes, and the glyph count still goes by 32 bytes a glyph: the 37 bytes
  // after the header are reported as one glyph and 5 bytes, where 16 x 24 dots would need 48 for
  // one.
  SetHeaderWord(font.header, kHeightOffset, 24);
  SetHeaderWord(font.header, kGapHorizontalOffset, 300);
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

// `info` takes the header and the size, reading no glyph: a regular file by
// its size, a pipe by reading it through; the faults say what they are.
TEST(FontInfo, ReadsTheHeadOfAFile) {
  TempFolder dir;
  const FontHeader header = MakeHeader(16);
  std::vector<uint8_t> bytes(header.begin(), header.end());
  // Three glyphs and 7 bytes over, 167 in all, so a fileBytes rounded to whole glyphs would not
  // match.
  bytes.resize(64 + 3 * 32 + 7, 0xAA);
  dir.Write("F.F00", bytes);
  dir.Write("short.F00", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10));
  ASSERT_EQ(mkdir(dir.Path("folder").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.Path("pipe").c_str(), 0600), 0);
  // Opening a FIFO blocks until its other end is opened too, so the writer needs its own thread.
  // mkfifo must come first, or ofstream would create a regular file of that name.
  std::thread feeder([&] {
    std::ofstream(dir.Path("pipe"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  });
  const Expected<FontHead> piped = ReadFontHead(dir.Path("pipe"));
  // Joined before the next ASSERT, which returns from the test when it fails: destroying a thread
  // that is still joinable ends the whole program.
  feeder.join();
  const Expected<FontHead> file = ReadFontHead(dir.Path("F.F00"));
  for (const Expected<FontHead>* head : {&file, &piped}) {
    ASSERT_TRUE(head->ok()) << head->error();
    EXPECT_EQ(head->value().header, header);
    EXPECT_EQ(head->value().fileBytes, bytes.size());
  }
  const struct {
    const char* name;
    std::string error;
  } faults[] = {
      {"none.F00", "cannot open '" + dir.Path("none.F00") + "': No such file or directory"},
      {"short.F00",
       "'" + dir.Path("short.F00") + "' is not a font: 10 bytes, less than the 64-byte header"},
      {"folder", "'" + dir.Path("folder") + "' is a folder, not a file"},
  };
  for (const auto& f : faults) {
    const Expected<FontHead> head = ReadFontHead(dir.Path(f.name));
    ASSERT_FALSE(head.ok()) << f.name;
    EXPECT_EQ(head.error(), f.error);
  }
}

}  // namespace
}  // namespace mojikit::test
