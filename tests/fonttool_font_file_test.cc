// Reading whole fonts, the checks mojikit makes, and writes that leave no partial file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "fonttool/font_file.h"
#include "tests/font_fixture.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

// Checks how a font file becomes a FontImage, which headers are refused, and how output reaches
// its final name. The cases that touch files work in their own TempFolder, so folder listings
// there are exact. ReadFontImage and LoadFont carry an error text when they fail, while the write
// calls return an empty string for success and the reason otherwise.
TEST(FontFile, PartialLastGlyphIsPaddedWithPaper) {
  TempFolder dir;
  std::vector<uint8_t> bytes = MakeFont(16, 3);
  bytes.resize(bytes.size() - 20);  // 12 bytes of the third glyph remain
  dir.Write("F.F00", bytes);
  const Expected<FontImage> font = ReadFontImage(dir.Path("F.F00"));
  ASSERT_TRUE(font.ok()) << font.error();
  EXPECT_EQ(font.value().GlyphCount(), 3u);
  EXPECT_EQ(font.value().WholeGlyphs(), 2u);
  EXPECT_EQ(font.value().partialBytes, 12u);
  // Glyph numbers start at 1, so glyph 3 begins after the 64-byte header and two glyphs of 32
  // bytes.
  const uint8_t* third = font.value().Glyph(3);
  EXPECT_EQ(0, std::memcmp(third, bytes.data() + 64 + 64, 12));
  // The 20 bytes the file lacks must read as set bits, which are paper; zeros would show as ink.
  for (int i = 12; i < 32; ++i) EXPECT_EQ(third[i], 0xFF) << i;
}

TEST(FontFile, FilesThatAreNoFont) {
  TempFolder dir;
  dir.Write("short", std::vector<uint8_t>(63, 0));
  mkdir(dir.Path("folder").c_str(), 0755);
  const struct {
    std::string name;
    std::string expected;
  } cases[] = {
      {"short", "63 bytes, less than the 64-byte header"},
      {"missing", "cannot open '" + dir.Path("missing") + "': No such file or directory"},
      {"folder", "is a folder, not a file"},
  };
  for (const auto& c : cases) {
    const Expected<FontImage> font = ReadFontImage(dir.Path(c.name));
    ASSERT_FALSE(font.ok()) << c.name;
    EXPECT_NE(font.error().find(c.expected), std::string::npos) << font.error();
  }
}

// Most refused rows keep the byte count consistent, as in 12 x 12 / 8 = 18, so only the rule named
// can refuse them. The 16 x 24 row also has the wrong byte count, which fixes the order:
// squareness is reported first.
TEST(FontFile, RefusalReasonsMatchWhatMojikitRefuses) {
  auto header = [](uint16_t width, uint16_t height, uint16_t bytes) {
    FontHeader h = MakeHeader(width);
    SetHeaderWord(h, kHeightOffset, height);
    SetHeaderWord(h, kBytesPerGlyphOffset, bytes);
    return h;
  };
  const struct {
    FontHeader header;
    std::optional<std::string> reason;
  } cases[] = {
      {header(16, 16, 32), std::nullopt},
      {header(80, 80, 800), std::nullopt},
      {header(16, 24, 32), "the box is 16 x 24 dots, not square"},
      {header(0, 0, 0), "the box width is 0"},
      {header(12, 12, 18), "the box width 12 is not a multiple of 8"},
      {header(88, 88, 968), "the box width 88 is above 80 dots"},
      {header(16, 16, 30), "the bytes per glyph, 30, are not 16 x 16 / 8 = 32"},
  };
  for (const auto& c : cases) EXPECT_EQ(RefusalReason(c.header), c.reason);
}

TEST(FontFile, LoadFontRefusesWhatMojikitRefuses) {
  TempFolder dir;
  std::vector<uint8_t> bytes = MakeFont(16, 2);
  // One byte is enough to turn the height from 16 into 24, as the low byte of the word comes
  // first.
  bytes[kHeightOffset] = 24;
  dir.Write("F.F00", bytes);
  const Expected<FontImage> font = LoadFont(dir.Path("F.F00"));
  ASSERT_FALSE(font.ok());
  EXPECT_NE(font.error().find("cannot be used: the box is 16 x 24 dots"), std::string::npos);
}

TEST(AtomicFile, AppearsOnlyWhenCommitted) {
  TempFolder dir;
  {
    Expected<AtomicFile> file = AtomicFile::Create(dir.Path("out.bin"));
    ASSERT_TRUE(file.ok()) << file.error();
    std::fputs("half", file.value().stream());
  }  // dropped without Commit
  // An empty listing proves that the temporary file is gone too, not just that out.bin is absent.
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{});

  Expected<AtomicFile> file = AtomicFile::Create(dir.Path("out.bin"));
  ASSERT_TRUE(file.ok()) << file.error();
  std::fputs("whole", file.value().stream());
  EXPECT_FALSE(dir.Exists("out.bin"));  // not before Commit
  EXPECT_EQ(file.value().Commit(), "");
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"out.bin"});
  const std::vector<uint8_t> expected = {'w', 'h', 'o', 'l', 'e'};
  EXPECT_EQ(dir.Read("out.bin"), expected);
}

TEST(AtomicFile, ReplacesAnOldFileWhole) {
  TempFolder dir;
  // The old file is longer than the new text, so a write over it in place would leave a tail of
  // sevens.
  dir.Write("out.bin", std::vector<uint8_t>(100, 7));
  EXPECT_EQ(WriteFileAtomically(dir.Path("out.bin"), "new"), "");
  EXPECT_EQ(dir.Read("out.bin"), (std::vector<uint8_t>{'n', 'e', 'w'}));
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"out.bin"});
}

TEST(AtomicFile, FailuresSayWhyAndLeaveNothing) {
  TempFolder dir;
  const Status noFolder = WriteFileAtomically(dir.Path("none/out.bin"), "x");
  EXPECT_NE(noFolder.find("cannot create '" + dir.Path("none/out.bin") + "'"), std::string::npos)
      << noFolder;
  // Here the temporary file can be created and the failure comes at the last step, so this covers
  // its removal after a failed replacement.
  mkdir(dir.Path("taken").c_str(), 0755);  // a folder where the file should go
  const Status overFolder = WriteFileAtomically(dir.Path("taken"), "x");
  EXPECT_NE(overFolder.find("cannot put in place"), std::string::npos) << overFolder;
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace mojikit::test
