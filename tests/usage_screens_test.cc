/*
 * Checks the two usage screens and the banner byte for byte, box-drawing borders included.
 * SplitLines cuts each text at CR LF, so index 0 is the top border and text lines count from 1.
 * One parameterized suite checks the frame of a whole screen, the other compares sample lines that
 * Framed pads and borders again; the banner has line breaks around its box, which are taken off
 * before splitting.
 */
#include "cli/usage_screens.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace mojikit {
namespace {

// Text after the last CR LF becomes a line too, even when empty: "a\r\n" gives "a" and "". A
// trailing break therefore shows up as an extra line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::string Repeat(char c, size_t n) { return std::string(n, c); }

const std::string kUsageTop =
    "\xC9" + Repeat('\xCD', 28) + "MOJIKIT\xCDhelp\xCDlist" + Repeat('\xCD', 27) + "\xBB";
// The literal is split before "2.0" because a hex escape takes in every hex digit that follows, so
// \xCD2 would be read as one escape. Width: 1 + 3 + 3 + 66 + 1 = 74.
const std::string kUsageBottom =
    "\xC8v.\xCD"
    "2.0" +
    Repeat('\xCD', 66) + "\xBC";

struct ScreenCase {
  const char* label;
  std::string (*screen)();
  size_t textLines;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.label; }

class UsageScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(UsageScreen, IsFramedBoxOf74Columns) {
  const std::string text = GetParam().screen();
  const std::vector<std::string> lines = SplitLines(text);
  ASSERT_EQ(lines.size(), GetParam().textLines + 2);
  EXPECT_EQ(lines.front(), kUsageTop);
  EXPECT_EQ(lines.back(), kUsageBottom);  // and no line break after it
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // Must be an ASSERT: front() and back() need a line that is not empty.
    ASSERT_EQ(lines[i].size(), 74u);
    EXPECT_EQ(lines[i].front(), '\xBA');
    EXPECT_EQ(lines[i].back(), '\xBA');
    // A lone CR or LF would survive SplitLines, which cuts at the pair.
    EXPECT_EQ(lines[i].find_first_of("\xC9\xBB\xC8\xBC\xCD\r\n"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Both, UsageScreen,
                         testing::Values(ScreenCase{"First", UsageScreen1, 22},
                                         ScreenCase{"Second", UsageScreen2, 20}),
                         [](const auto& info) { return std::string(info.param.label); });

// Takes at most 72 characters, since the unsigned subtraction would wrap beyond that. The
// QuotesFillTheWidth sample has exactly 72 and gets no padding.
std::string Framed(const std::string& text) {
  return "\xBA" + text + Repeat(' ', 72 - text.size()) + "\xBA";
}

struct LineCase {
  const char* label;
  std::string (*screen)();
  size_t line;  // 1 is the first text line
  std::string text;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.label; }

class UsageLine : public testing::TestWithParam<LineCase> {};

TEST_P(UsageLine, ReadsExactly) {
  const std::vector<std::string> lines = SplitLines(GetParam().screen());
  // Keeps the index below in range; a screen of 22 text lines splits into 24.
  ASSERT_LT(GetParam().line, lines.size());
  EXPECT_EQ(lines[GetParam().line], Framed(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, UsageLine,
    testing::Values(
        LineCase{"QuotesFillTheWidth", UsageScreen1, 2,
                 "MOJIKIT K16X16.F00 /N<ntr>  will make a negative font called \"k16x16.f0\""},
        LineCase{"LeadingBlanksKept", UsageScreen1, 4,
                 "           /R0<ntr> will not rotate chr #(2,3)28,33,36,37,44-59,104-107."},
        LineCase{"Backslashes", UsageScreen1, 16,
                 "  If the file name you type is C:\\KZ\\k16x16.f00, then the corresponding"},
        LineCase{"LastOfFirst", UsageScreen1, 22,
                 "          Type MOJIKIT /H<ntr> for additional features."},
        LineCase{"FirstOfSecond", UsageScreen2, 1,
                 "MOJIKIT K16X16.F00 /E /G?<ntr> tells you the current hori./verti. gaps"},
        LineCase{"BlankInSecond", UsageScreen2, 5, ""},
        LineCase{"QuotedOptionInSecond", UsageScreen2, 8,
                 " You must type \"/E\"   To find the hex code needed, in KAZ.EXE, type a"},
        LineCase{"BlankAtEndOfSecond", UsageScreen2, 20, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Banner, IsFramedNoticeBetweenTwoLineBreaks) {
  const std::string text = BannerText();
  // With fewer than 8 bytes the two pairs of breaks could overlap and size() - 8 would wrap.
  ASSERT_GE(text.size(), 8u);
  EXPECT_EQ(text.substr(0, 4), "\r\n\r\n");
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");

  const std::vector<std::string> all = SplitLines(text.substr(4, text.size() - 8));
  ASSERT_EQ(all.size(), 11u);
  EXPECT_EQ(all.front(), "\xC9" + Repeat('\xCD', 60) + "\xBB");
  EXPECT_EQ(all.back(), "\xC8" + Repeat('\xCD', 60) + "\xBC");
  for (size_t i = 1; i + 1 < all.size(); ++i) {
    SCOPED_TRACE(all[i]);
    ASSERT_EQ(all[i].size(), 62u);
    EXPECT_EQ(all[i].front(), '\xBA');
    EXPECT_EQ(all[i].back(), '\xBA');
  }
}

TEST(Banner, NamesProgramAndVersion) {
  const std::string text = BannerText();
  EXPECT_NE(text.find("MOJIKIT"), std::string::npos);
  EXPECT_NE(text.find("2.0"), std::string::npos);
}

}  // namespace
}  // namespace mojikit
