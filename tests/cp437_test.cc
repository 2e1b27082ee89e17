/*
 * Checks the code page 437 table and the UTF-8 conversion built on it, in both directions.
 * Parameterized cases pin single bytes and single code points to exact UTF-8, while loops over
 * kCp437Unicode check properties of the whole table. The reverse lookup is tested against that
 * same table, so it relies on the glyph cases to catch a wrong entry.
 */
#include "platform/terminal/cp437.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace mojikit {
namespace {

// Upper-case hex of at least `digits` digits, for test names.
std::string Hex(uint32_t value, int digits) {
  // Eight hex digits and the terminator are the most a 32-bit value needs at the widths used here,
  // 2 and 4.
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

struct GlyphCase {
  uint8_t byte;
  const char* utf8;
};

class Cp437GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437GlyphTest, ByteShowsAsItsCharacter) {
  const GlyphCase& c = GetParam();
  // Built by length, so that byte 0x00 makes a string of one character and not an empty one.
  EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
}

// The byte forms the test name, so each may be listed once only: gtest rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Cp437GlyphTest,
    ::testing::Values(GlyphCase{0xC9, "╔"}, GlyphCase{0xCD, "═"}, GlyphCase{0xBB, "╗"},
                      GlyphCase{0xBA, "║"}, GlyphCase{0xC8, "╚"}, GlyphCase{0xBC, "╝"},
                      GlyphCase{0xB2, "▓"}, GlyphCase{0xDB, "█"}, GlyphCase{0xB0, "░"},
                      GlyphCase{0x01, "☺"}, GlyphCase{0x07, "•"}, GlyphCase{0x0D, "♪"},
                      GlyphCase{0x1B, "←"}, GlyphCase{0x1F, "▼"}, GlyphCase{0x7F, "⌂"},
                      GlyphCase{0x41, "A"}, GlyphCase{0x7E, "~"}, GlyphCase{0x80, "Ç"},
                      GlyphCase{0x9E, "₧"}, GlyphCase{0xE1, "ß"}, GlyphCase{0xFE, "■"},
                      GlyphCase{0x00, " "}, GlyphCase{0xFF, "\xC2\xA0"}),
    [](const auto& info) { return "Byte" + Hex(info.param.byte, 2); });

TEST(Cp437Table, EveryByteButZeroHasItsOwnCharacter) {
  // 0x00 shows as a blank, like 0x20.
  EXPECT_EQ(kCp437Unicode[0x00], U' ');
  // Entry 0 is skipped because its blank repeats that of 0x20; the other 255 fill the set only if
  // none repeats.
  std::set<char32_t> seen(kCp437Unicode.begin() + 1, kCp437Unicode.end());
  EXPECT_EQ(seen.size(), 255u);
}

TEST(Cp437Table, NoByteShowsAsATerminalControl) {
  for (size_t byte = 0; byte < kCp437Unicode.size(); ++byte) {
    char32_t cp = kCp437Unicode[byte];
    // The second range is DEL and the C1 controls; it stops before 0xA0, the no-break space that
    // 0xFF shows as.
    EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << "byte " << byte;
  }
}

TEST(Cp437Text, EveryByteIsShownEvenControls) {
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
  EXPECT_EQ(Cp437ToUtf8("ok\r\n\a"), "ok♪◙•");
  EXPECT_EQ(Cp437ToUtf8(""), "");
}

struct Utf8Case {
  char32_t cp;
  const char* bytes;
};

class Utf8EncodingTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8EncodingTest, AppendsTheEncoding) {
  // The leading x shows that the encoding is appended and earlier text kept.
  std::string out = "x";
  AppendUtf8(out, GetParam().cp);
  EXPECT_EQ(out, std::string("x") + GetParam().bytes);
}

// The cases sit on both sides of each change of length, such as 0x7FF with two bytes and 0x800
// with three.
INSTANTIATE_TEST_SUITE_P(
    Lengths, Utf8EncodingTest,
    ::testing::Values(Utf8Case{U'A', "A"}, Utf8Case{0x7F, "\x7F"}, Utf8Case{0x80, "\xC2\x80"},
                      Utf8Case{0xA0, "\xC2\xA0"}, Utf8Case{0x7FF, "\xDF\xBF"},
                      Utf8Case{0x800, "\xE0\xA0\x80"}, Utf8Case{0x2554, "\xE2\x95\x94"},
                      Utf8Case{0xFFFF, "\xEF\xBF\xBF"}, Utf8Case{0x10000, "\xF0\x90\x80\x80"},
                      Utf8Case{0x10FFFF, "\xF4\x8F\xBF\xBF"},
                      // Not code points: the replacement character.
                      Utf8Case{0xD800, "\xEF\xBF\xBD"}, Utf8Case{0x110000, "\xEF\xBF\xBD"}),
    [](const auto& info) { return "U" + Hex(info.param.cp, 4); });

TEST(Cp437HighByte, FindsEveryUpperByteBack) {
  // An int counter, since a uint8_t would wrap from 0xFF to 0 and never end the loop.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    EXPECT_EQ(Cp437HighByte(kCp437Unicode[byte]), byte);
  }
}

TEST(Cp437HighByte, HasNoByteForOtherCharacters) {
  // A is in the table at 0x41, but the lookup covers only 0x80 and up.
  EXPECT_EQ(Cp437HighByte(U'A'), std::nullopt);
  EXPECT_EQ(Cp437HighByte(U'☺'), std::nullopt);  // a control's picture is not typed
  EXPECT_EQ(Cp437HighByte(U'€'), std::nullopt);
  EXPECT_EQ(Cp437HighByte(U'漢'), std::nullopt);
}

}  // namespace
}  // namespace mojikit
