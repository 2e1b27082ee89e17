// JIS X 0208 and Unicode as iconv's EUC-JP maps them, and UTF-8 output.
#include <gtest/gtest.h>

#include <map>

#include "font/font_header.h"
#include "font/jis_char.h"
#include "font/jis_grid.h"
#include "fonttool/glyph_codes.h"
#include "fonttool/jis_unicode.h"

namespace mojikit {
namespace {

TEST(JisUnicode, KnownCharactersBothWays) {
  const Expected<JisUnicode> table = JisUnicode::Load();
  ASSERT_TRUE(table.ok()) << table.error();
  const struct {
    uint16_t jis;
    char32_t unicode;
  } cases[] = {
      {0x2121, 0x3000},  // ideographic space
      {0x2122, 0x3001},  // 、
      {0x2330, 0xFF10},  // fullwidth 0
      {0x2341, 0xFF21},  // fullwidth A
      {0x2422, 0x3042},  // あ
      {0x2521, 0x30A1},  // ァ
      {0x2621, 0x0391},  // Α
      {0x2721, 0x0410},  // А
      {0x2821, 0x2500},  // ─
      {0x3021, 0x4E9C},  // 亜
      {0x3F37, 0x65B0},  // 新
      {0x4F53, 0x8155},  // 腕, the last of row 47
      {0x7425, 0x51DC},  // 凜, in row 84
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table.value().ToUnicode(c.jis), c.unicode) << std::hex << c.jis;
    EXPECT_EQ(table.value().ToJis(c.unicode), c.jis) << std::hex << uint32_t{c.unicode};
  }
}

TEST(JisUnicode, CellsWithoutACharacter) {
  const Expected<JisUnicode> table = JisUnicode::Load();
  ASSERT_TRUE(table.ok()) << table.error();
  for (const uint16_t jis : {0x222F, 0x2A21, 0x2D21, 0x4F7E, 0x2020, 0x7F7F}) {
    EXPECT_EQ(table.value().ToUnicode(jis), 0u) << std::hex << jis;
  }
  EXPECT_FALSE(table.value().ToJis(U'A'));  // JIS X 0208 has only the fullwidth A
  EXPECT_FALSE(table.value().ToJis(0x1F600));
}

// The table is made when the program is built: this system's iconv must
// still map every cell the same way, both ways, the first cell of a
// character that two cells share winning.
TEST(JisUnicode, TheBuiltInTableIsWhatIconvSaysNow) {
  const Expected<JisUnicode> table = JisUnicode::Load();
  ASSERT_TRUE(table.ok()) << table.error();
  JisCharConverter converter;
  ASSERT_TRUE(converter.ok());
  std::map<char32_t, uint16_t> firstCell;
  uint32_t characters = 0;
  for (uint32_t n = 1; n <= uint32_t{kGridRows} * kCellsPerRow; ++n) {
    const uint16_t jis = JisOfCell(*CellOfFullNumber(n));
    const char32_t c = converter.Convert(jis);
    ASSERT_EQ(table.value().ToUnicode(jis), c) << std::hex << jis;
    if (c == 0) continue;
    ++characters;
    firstCell.emplace(c, jis);
  }
  EXPECT_GT(characters, 6800u);  // JIS X 0208 has 6879 characters
  for (const auto& [c, jis] : firstCell) {
    EXPECT_EQ(table.value().ToJis(c), jis) << std::hex << uint32_t{c};
    EXPECT_FALSE(table.value().ToJis(c + 1) && !firstCell.contains(c + 1)) << std::hex << c + 1;
  }
}

TEST(JisUnicode, Utf8OfEachLength) {
  EXPECT_EQ(Utf8(U'A'), "A");
  EXPECT_EQ(Utf8(0x00E9), "\xC3\xA9");
  EXPECT_EQ(Utf8(0x4E9C), "\xE4\xBA\x9C");
  EXPECT_EQ(Utf8(0x20B9F), "\xF0\xA0\xAE\x9F");
}

}  // namespace
}  // namespace mojikit

namespace mojikit {
namespace {

// The editor's status row names a glyph's character through this converter.
TEST(JisCharConverter, OneCharacterOrNone) {
  JisCharConverter converter;
  ASSERT_TRUE(converter.ok());
  EXPECT_EQ(converter.Convert(0x3021), U'\u4E9C');
  EXPECT_EQ(converter.Convert(0x2922), 0u);  // a cell without a character
}

}  // namespace
}  // namespace mojikit
