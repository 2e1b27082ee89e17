// The page's status row as the square view gets it: the glyph's status, the
// compare view's and the message printed last, each whole, while the page
// itself keeps them as the editor drew them, one over another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor_test_support.h"

namespace mojikit {
namespace {

using namespace editor_test;

constexpr const char* kRecording = "Alt-L ends macro recording. Alt-P plays it.";
constexpr const char* kPrompt = "Shift A-Z mem->disk, ^A-^Z disk->mem.";

struct StatusCase {
  const char* name;
  std::vector<KeyWord> keys;
  std::string status;
  std::string message;
  std::string compareStatus;
};

class StatusRowTexts : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusRowTexts, EachWholeUntilThePageClearsIt) {
  const StatusCase& c = GetParam();
  const Bytes font = PatternFont(16, 3);
  TypedRun typed(font);
  ASSERT_EQ(typed.Go(c.keys), 1);
  const DotView& view = typed.platform.view;
  EXPECT_EQ(view.status, c.status);
  EXPECT_EQ(view.message, c.message);
  EXPECT_EQ(view.compareStatus, c.compareStatus);
  // The page is drawn as under /M, texts over texts.
  ToolRun headless(font);
  ASSERT_EQ(headless.Go(c.keys), 0);
  EXPECT_EQ(typed.platform.ScreenRow(16), headless.platform.ScreenRow(16));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, StatusRowTexts,
    testing::Values(
        StatusCase{"Start", {kRight}, "    1 r", "", ""},
        // The message clears the row, the glyph's status with it, until a draw.
        StatusCase{"RecordingStarted", {kAltL}, "", kRecording, ""},
        StatusCase{"CompareStatusAfterTheMessage", {kAltL, kAltC}, "", kRecording, "    1 r"},
        StatusCase{"NewGlyphNumberBesideTheMessage",
                   {kAltL, kAltC, kPgDn},
                   "    2 r",
                   kRecording,
                   "    1 r"},
        StatusCase{"MessageClearsTheCompareStatus", {kAltC, kAltL}, "", kRecording, ""},
        StatusCase{"NothingRecorded", {kAltL, kAltL}, "", "No Macro recorded.", ""},
        StatusCase{"Recorded", {kAltL, kRight, kAltL, kPgDn}, "    2 r", "Macro recorded.", ""},
        StatusCase{"ModeNameOverTheLetter", {kAltS}, "    1 Ins", "", ""},
        StatusCase{"ModeNameKeptByTheNextGlyph", {kAltS, kAltS, kPgDn}, "    2 Del", "", ""},
        StatusCase{"ModeNameClearsTheMessage", {kAltL, kAltS}, "      Ins", "", ""},
        StatusCase{"FilePromptStaysForAnotherKey", {kAltK, kF3}, "", kPrompt, ""},
        StatusCase{"FileSaved", {kAltL, kRight, kAltL, kAltK, Chr('Z')}, "", "OK.", ""},
        StatusCase{"FileError", {kAltK, Ctrl('B')}, "", "Disk error B", ""},
        StatusCase{"GlyphNumberNeverOverTheMessage",
                   {kAltK, Ctrl('B'), kPgDn, kPgDn},
                   "    3 r",
                   "Disk error B",
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The help drawn on the page (the page view) covers the row, texts and all.
TEST(StatusRowTexts, HelpOnThePageCoversThem) {
  TypedRun typed(PatternFont(16, 3));
  typed.platform.squareView = false;
  ASSERT_EQ(typed.Go({kAltL, kAltC, kF1, kRight}), 1);
  const DotView& view = typed.platform.view;
  EXPECT_EQ(view.status, "    1 r");  // drawn again as the help closed
  EXPECT_EQ(view.message, "");
  EXPECT_EQ(view.compareStatus, "");
}

}  // namespace
}  // namespace mojikit
