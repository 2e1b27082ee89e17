// Choosing the current glyph, reading and writing it in place, commits,
// bookmarks, the start glyph and the second font.
#include "editor/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "font/layout_table.h"
#include "tests/editor_test_support.h"

namespace mojikit {
namespace {

using namespace editor_test;

std::string ShownNumber(const ToolRun& r, uint16_t width) {
  return ScreenText(r.platform, width, 0, 5);
}

Bytes WithDot(Bytes glyph, uint16_t width, int row, int column) {
  test_support::SetInk(Geometry(width), glyph.data(), row, column);
  return glyph;
}

struct StepCase {
  const char* name;
  int start;
  std::vector<KeyWord> keys;
  const char* shown;  // the glyph number on the status row
  int beeps;
};

class EditorStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(EditorStepTest, EndsOnGlyph) {
  const StepCase& c = GetParam();
  const Bytes font = PatternFont(16, 200);
  ToolRun r(font);
  r.platform.shiftState = kScrollLock;
  ASSERT_EQ(r.Go(c.keys, " /S" + std::to_string(c.start)), 0);
  EXPECT_EQ(ShownNumber(r, 16), c.shown);
  EXPECT_EQ(r.platform.beeps, c.beeps);
  // The end-of-file step back switches Scroll Lock off; nothing else does.
  EXPECT_EQ((r.platform.shiftState & kScrollLock) == 0, c.beeps > 0);
  EXPECT_EQ(r.Screen(16), PictureOf(16, GlyphAt(font, 16, std::stoi(c.shown))));
  EXPECT_EQ(r.Font(), font);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorStepTest,
    ::testing::Values(StepCase{"PgDn", 1, {kPgDn}, "    2", 0},
                      StepCase{"PgDnOnLastGlyph", 200, {kPgDn}, "  200", 1},
                      StepCase{"PgUp", 3, {kPgUp}, "    2", 0},
                      StepCase{"PgUpOnFirstGlyph", 1, {kPgUp}, "    1", 0},
                      StepCase{"CtrlPgDn", 1, {kCtrlPgDn}, "   95", 0},
                      StepCase{"CtrlPgDnTooFewLeft", 107, {kCtrlPgDn}, "  107", 1},
                      StepCase{"CtrlPgUp", 95, {kCtrlPgUp}, "    1", 0},
                      StepCase{"CtrlPgUpOnGlyph94", 94, {kCtrlPgUp}, "   94", 0},
                      StepCase{"CtrlHome", 150, {kCtrlHome}, "    1", 0},
                      StepCase{"BackAfterBeep", 200, {kPgDn, kPgUp}, "  199", 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  int start;
  KeyWord key;
};

class EditorRefusedStepTest : public ::testing::TestWithParam<RefusedCase> {};

// A refused step neither commits nor redraws: the pending dot stays on screen only.
TEST_P(EditorRefusedStepTest, DoesNothingAtAll) {
  const Bytes font = FontOf(16, std::vector<Bytes>(100, PaperGlyph(16)));
  ToolRun r(font);
  ASSERT_EQ(r.Go({kIns, GetParam().key}, " /S" + std::to_string(GetParam().start)), 0);
  EXPECT_EQ(r.Font(), font);
  EXPECT_EQ(r.Screen(16)[0][0], '#');
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorRefusedStepTest,
                         ::testing::Values(RefusedCase{"PgUpOnGlyph1", 1, kPgUp},
                                           RefusedCase{"CtrlPgUpOnGlyph1", 1, kCtrlPgUp},
                                           RefusedCase{"CtrlPgUpOnGlyph94", 94, kCtrlPgUp}),
                         [](const auto& info) { return std::string(info.param.name); });

const Bytes kGlyph1 = GlyphOf(16, {"#...", ".#..", "..#."});

struct CommitCase {
  const char* name;
  std::vector<KeyWord> keys;
  bool dotWritten;  // glyph 1 in the file has the dot put at (0, 1)
  uint8_t shiftState = 0;
};

class EditorCommitTest : public ::testing::TestWithParam<CommitCase> {};

TEST_P(EditorCommitTest, WritesGlyphOneOrNot) {
  const CommitCase& c = GetParam();
  const Bytes font = FontOf(16, {kGlyph1, PaperGlyph(16), PaperGlyph(16)});
  ToolRun r(font);
  r.platform.shiftState = c.shiftState;
  ASSERT_EQ(r.Go(Join({{kRight, kIns}, c.keys})), 0);
  EXPECT_EQ(PictureOf(16, r.Glyph(16, 1)),
            PictureOf(16, c.dotWritten ? WithDot(kGlyph1, 16, 0, 1) : kGlyph1));
  EXPECT_EQ(r.Font().size(), font.size());
  for (int n = 2; n <= 3; ++n) EXPECT_EQ(r.Glyph(16, n), PaperGlyph(16)) << n;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorCommitTest,
    ::testing::Values(CommitCase{"F2Drops", {kF2}, false}, CommitCase{"F10Writes", {kF10}, true},
                      CommitCase{"EndOfInputDrops", {}, false},
                      CommitCase{"PgDnWrites", {kPgDn}, true},
                      CommitCase{"CtrlHomeWrites", {kCtrlHome}, true},
                      CommitCase{"UnsetBookmarkWrites", {Chr('7')}, true},
                      CommitCase{"StepThenF2Keeps", {kPgDn, kF2}, true},
                      CommitCase{"F9Writes", {kF9}, true},
                      CommitCase{"F8ShowsStoredAndCommitsIt", {kF8, kPgDn}, false},
                      // With Scroll and Num Lock on the redraw is skipped and the edit survives.
                      CommitCase{"F8SkippedUnderLocks", {kF8, kPgDn}, true, kScrollLock | kNumLock},
                      CommitCase{"BookmarkStoreDoesNotCommit", {Alt(2), kF2}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditorCommit, F9AfterDelWritesThatDotAsPaper) {
  const Bytes font = FontOf(16, {kGlyph1});
  ToolRun r(font);
  ASSERT_EQ(r.Go({kDel, kF9}), 0);
  EXPECT_EQ(PictureOf(16, r.Glyph(16, 1)), PictureOf(16, GlyphOf(16, {"....", ".#..", "..#."})));
}

// A glyph cut short by the end of the file is paper where the file ends,
// never the rest of the glyph read before; F9 writes it back whole.
TEST(EditorCommit, ShortLastGlyphIsPaperPastTheEndAndWrittenWhole) {
  const Bytes glyph1 = GlyphOf(16, {"################"});
  const Bytes glyph2 =
      GlyphOf(16, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "#"});
  Bytes font = FontOf(16, {glyph1, glyph2});
  const Bytes part(10, 0x00);  // the first five rows of glyph 3, all ink
  font.insert(font.end(), part.begin(), part.end());
  ToolRun r(font);
  ASSERT_EQ(r.Go({kPgDn, kPgDn, kF9}, " /S1"), 0);
  EXPECT_EQ(ShownNumber(r, 16), "    3");
  Bytes expected(32, kPaperByte);
  std::fill_n(expected.begin(), 10, 0x00);
  EXPECT_EQ(r.Glyph(16, 3), expected);
  EXPECT_EQ(r.Font().size(), kHeaderBytes + 3 * 32);
}

// A font of the layout, every glyph told apart from the others.
Bytes LayoutFont(uint8_t layout, uint32_t glyphs) {
  Bytes font = test::MakeFont(16, 0, layout);
  const Bytes body = test_support::PatternGlyphs(Geometry(16), glyphs);
  font.insert(font.end(), body.begin(), body.end());
  return font;
}

constexpr uint8_t kCompact = 0;

// The start glyph is the one shown, as the font holds it; nothing is written.
void ExpectStartsOn(const Bytes& font, const std::string& option, uint32_t n) {
  ToolRun r(font);
  const Bytes& before = font;
  ASSERT_EQ(r.Go({}, option), 0) << r.platform.errorText;
  EXPECT_EQ(r.platform.errorText, "");
  EXPECT_EQ(ShownNumber(r, 16), std::string(5 - std::to_string(n).size(), ' ') + std::to_string(n));
  EXPECT_EQ(r.Screen(16), PictureOf(16, GlyphAt(before, 16, n)));
  EXPECT_EQ(r.Font(), before);
}

// A font of the layout and its glyph count, the option, the glyph shown.
struct StartCase {
  const char* name;
  uint8_t layout;
  uint32_t glyphs;
  const char* option;
  uint32_t shown;
};

TEST(EditorStart, GlyphNumbersUpToTheFontsOwnCount) {
  for (const StartCase& c : {
           // Level-2 kanji past 6860 of a full-layout font.
           StartCase{"full, 7000", kFullLayout, kFullLayoutGlyphs, " /S 7000", 7000},
           StartCase{"full, its last", kFullLayout, kFullLayoutGlyphs, " /S 7802", 7802},
           StartCase{"compact, its last", kCompact, kCompactLayoutGlyphs, " /S 6,874", 6874},
       }) {
    SCOPED_TRACE(c.name);
    ExpectStartsOn(LayoutFont(c.layout, c.glyphs), c.option, c.shown);
  }
}

TEST(EditorStart, JisCodeInTheFontsLayout) {
  for (const StartCase& c : {
           // 漢 3441: row 20, cell 33.
           StartCase{"full", kFullLayout, kFullLayoutGlyphs, " /S 0x3441", 19 * 94 + 33},
           StartCase{"compact", kCompact, kCompactLayoutGlyphs, " /S 0x3441",
                     *FullToCompact(19 * 94 + 33)},
           StartCase{"first cell", kCompact, 1, " /S 0x2121", 1},
           // 蝮, the first level-2 kanji past glyph 6860.
           StartCase{"full, 697D", kFullLayout, kFullLayoutGlyphs, " /S 0x697d", 72 * 94 + 93},
       }) {
    SCOPED_TRACE(c.name);
    ExpectStartsOn(LayoutFont(c.layout, c.glyphs), c.option, c.shown);
  }
}

// Out of range, the run ends with the sentence and the font's real range,
// before the editor shows anything or writes a glyph.
TEST(EditorStart, GlyphTheFontLacksEndsTheRun) {
  struct Case {
    const char* name;
    Bytes font;
    const char* option;
    const char* said;
  };
  Bytes partial = PatternFont(16, 2);
  partial.insert(partial.end(), 5, 0xFF);  // what the file lacks of glyph 3 is paper
  for (const Case& c : {
           Case{"compact, 7000", LayoutFont(kCompact, kCompactLayoutGlyphs), " /S 7000",
                "The character number must be in the range 1 - 6874.\r\n"},
           Case{"full, one past", LayoutFont(kFullLayout, kFullLayoutGlyphs), " /S 7803",
                "The character number must be in the range 1 - 7802.\r\n"},
           Case{"short font", PatternFont(16, 2), " /S 40",
                "The character number must be in the range 1 - 2.\r\n"},
           Case{"partial last glyph", partial, " /S 4",
                "The character number must be in the range 1 - 3.\r\n"},
           Case{"largest number", PatternFont(16, 2), " /S 65535",
                "The character number must be in the range 1 - 2.\r\n"},
           // Row 84 lies past the full layout's 83 rows.
           Case{"code past the layout", LayoutFont(kFullLayout, kFullLayoutGlyphs), " /S 0x7421",
                "This font has no glyph for JIS 7421.\r\n"},
           // An unassigned cell of row 2, left out of the compact layout.
           Case{"code of a hole", LayoutFont(kCompact, kCompactLayoutGlyphs), " /S 0x2230",
                "This font has no glyph for JIS 2230.\r\n"},
           Case{"code past a short font", PatternFont(16, 2), " /S 0x3441",
                "This font has no glyph for JIS 3441.\r\n"},
           Case{"no glyphs", PatternFont(16, 0), " /S 0x2121",
                "This font file has no characters to edit.\r\n"},
       }) {
    SCOPED_TRACE(c.name);
    ToolRun r(c.font);
    EXPECT_EQ(r.Go({kF2}, c.option), 1);
    EXPECT_EQ(r.platform.errorText, c.said);
    EXPECT_EQ(r.Font(), c.font);
    EXPECT_EQ(r.platform.beeps, 0);
  }
}

TEST(EditorStart, HeaderEditsAreWrittenBeforeEditing) {
  const Bytes font = PatternFont(16, 2);
  ToolRun r(font);
  ASSERT_EQ(r.Go({kF2}, " /GH7 /GV9"), 0);
  Bytes expected = font;
  expected[0x36] = 7;
  expected[0x37] = 0;
  expected[0x38] = 9;
  expected[0x39] = 0;
  EXPECT_EQ(r.Font(), expected);
  EXPECT_EQ(r.platform.fullScreenEntries, 1);
  EXPECT_FALSE(r.platform.fullScreen);
  EXPECT_EQ(r.platform.normalText.substr(r.platform.normalText.size() - 6), "Bye.\r\n");
  EXPECT_EQ(r.platform.OpenHandles(), 0u);
}

TEST(EditorStart, FontWithoutGlyphsEndsWithAMessage) {
  const Bytes font = FontOf(16, {});
  ToolRun r(font);
  EXPECT_EQ(r.Go({kF10}, " /GH7"), 1);
  EXPECT_EQ(r.platform.errorText, "This font file has no characters to edit.\r\n");
  EXPECT_FALSE(r.platform.fullScreen);
  EXPECT_EQ(r.Font()[0x36], 7);
  EXPECT_EQ(r.Font().size(), kHeaderBytes);
}

TEST(EditorStart, ScreenFitsTheGlyphAndTheCompareView) {
  for (const auto& [width, rows, columns] :
       {std::tuple{16, 50, 80}, std::tuple{32, 50, 80}, std::tuple{40, 50, 81},
        std::tuple{48, 50, 97}, std::tuple{64, 65, 129}}) {
    ToolRun r(PatternFont(static_cast<uint16_t>(width), 1));
    ASSERT_EQ(r.Go({}), 0);
    EXPECT_EQ(r.platform.screen().rows(), rows);
    EXPECT_EQ(r.platform.screen().columns(), columns);
  }
}

TEST(EditorBookmarks, StoredGlyphAndUnstoredOne) {
  const Bytes font = PatternFont(16, 9);
  struct Case {
    std::vector<KeyWord> keys;
    const char* shown;
  };
  for (const Case& c :
       {Case{{Alt(3), kPgDn, kPgDn, Chr('3')}, "    5"}, Case{{Alt(3), kPgDn, Chr('7')}, "    1"},
        Case{{Alt(9), kCtrlHome, Chr('9')}, "    5"},
        Case{{Alt(1), kPgDn, Alt(1), kCtrlHome, Chr('1')}, "    6"}}) {
    ToolRun r(font);
    ASSERT_EQ(r.Go(c.keys, " /S5"), 0);
    EXPECT_EQ(ShownNumber(r, 16), c.shown);
  }
}

// Input 16 x 16 and a narrower second font of 8 x 8.
struct SecondFontRun : ToolRun {
  static inline const Bytes kCurrent =
      GlyphOf(16, {"################", "#..............#", "#..............#", "", "", "", "", "",
                   "#......#.......#", "#..............#"});
  static inline const Bytes kSecond2 = GlyphOf(8, {"..##", ".#..#", "#....#"});

  explicit SecondFontRun(const Bytes& second = FontOf(8, {PaperGlyph(8), kSecond2, PaperGlyph(8)}))
      : ToolRun(FontOf(16, {kCurrent, PaperGlyph(16)})) {
    platform.files["K8.F00"] = second;
  }
  int Run(const std::vector<KeyWord>& keys) { return Go(keys, " /OK8.F00"); }
};

TEST(EditorSecondFont, ShowsItsGlyphWithItsOwnGridAndNumber) {
  SecondFontRun r;
  ASSERT_EQ(r.Run({kCtrlRight}), 0);
  Picture expected = PictureOf(16, SecondFontRun::kCurrent);
  const Picture second = PictureOf(8, SecondFontRun::kSecond2);
  for (int row = 0; row < 8; ++row) expected[row].replace(0, 8, second[row]);
  expected[8].replace(0, 7, ".......");
  EXPECT_EQ(r.Screen(16), expected);
  EXPECT_EQ(ScreenText(r.platform, 8, 0, 7), "    2 r");
  EXPECT_EQ(ScreenText(r.platform, 5, 0, 9), "\xB3..``..\xB3\xB3");  // the second font's grid
  EXPECT_EQ(ScreenText(r.platform, 16, 0, 7), "    1 r");
}

TEST(EditorSecondFont, BecomesPartOfTheGlyphOnlyThroughACapture) {
  struct Case {
    std::vector<KeyWord> keys;
    bool composite;
  };
  for (const Case& c : {Case{{kCtrlRight, kPgDn}, false}, Case{{kCtrlRight, kF9}, true},
                        Case{{kCtrlRight, kEnd, kIns, kPgDn}, true}}) {
    SecondFontRun r;
    ASSERT_EQ(r.Run(c.keys), 0);
    Picture expected = PictureOf(16, SecondFontRun::kCurrent);
    if (c.composite) {
      const Picture second = PictureOf(8, SecondFontRun::kSecond2);
      for (int row = 0; row < 8; ++row) expected[row].replace(0, 8, second[row]);
      expected[8].replace(0, 7, ".......");  // the second font's status text is paper
      if (c.keys.size() == 4) expected[0][15] = '#';
    }
    EXPECT_EQ(PictureOf(16, r.Glyph(16, 1)), expected);
  }
}

TEST(EditorSecondFont, StepsStopAtBothEnds) {
  struct Case {
    std::vector<KeyWord> keys;
    const char* shown;  // on the second font's status row; nullptr: never drawn
    int beeps;
  };
  for (const Case& c : {Case{{kCtrlRight, kCtrlRight, kCtrlRight}, "    3", 1},
                        Case{{kCtrlRight, kCtrlLeft}, "    1", 0}, Case{{kCtrlLeft}, nullptr, 0}}) {
    SecondFontRun r;
    ASSERT_EQ(r.Run(c.keys), 0);
    if (c.shown == nullptr) {
      EXPECT_EQ(r.Screen(16), PictureOf(16, SecondFontRun::kCurrent));
    } else {
      EXPECT_EQ(ScreenText(r.platform, 8, 0, 5), c.shown);
    }
    EXPECT_EQ(r.platform.beeps, c.beeps);
  }
}

TEST(EditorSecondFont, WithoutGlyphsShowsPaper) {
  SecondFontRun r(FontOf(8, {}));
  ASSERT_EQ(r.Run({kCtrlRight}), 0);
  EXPECT_EQ(r.platform.beeps, 1);
  Picture expected = PictureOf(16, SecondFontRun::kCurrent);
  for (int row = 0; row < 8; ++row) expected[row].replace(0, 8, "........");
  expected[8].replace(0, 7, ".......");
  EXPECT_EQ(r.Screen(16), expected);
  EXPECT_EQ(ScreenText(r.platform, 8, 0, 7), "    1 r");
}

TEST(EditorSecondFont, KeysDoNothingWithoutOne) {
  const Bytes font = FontOf(16, {SecondFontRun::kCurrent});
  ToolRun r(font);
  ASSERT_EQ(r.Go({kDel, kCtrlRight, kCtrlLeft}), 0);
  EXPECT_EQ(r.platform.CharAt(0, 0), ' ');  // no redraw either
}

// ^Right reaches glyph 6861 of a long second font and goes no further.
TEST(EditorSecondFont, HighestGlyphIs6861) {
  EditorFixture f(FontOf(16, {PaperGlyph(16)}), 16);
  Bytes second = FontOf(8, {});
  for (int n = 1; n <= 6863; ++n) second.insert(second.end(), 8, static_cast<uint8_t>(n));
  f.AddSecondFont(second, 8);
  f.second().glyphNumber = 6860;
  f.second().position = GlyphOffset(6860, 8);
  StepSecondFont(f.ed(), StepDirection::Forward);
  EXPECT_EQ(f.second().glyphNumber, 6861);
  EXPECT_EQ(f.run.buffers.work.bytes[0], static_cast<uint8_t>(6861));
  EXPECT_EQ(ScreenText(f.platform, 8, 0, 5), " 6861");
  StepSecondFont(f.ed(), StepDirection::Forward);
  EXPECT_EQ(f.second().glyphNumber, 6861);
  EXPECT_EQ(f.second().position, GlyphOffset(6861, 8));
  // The edited font's glyph stays current, with the paper it was read as.
  EXPECT_EQ(f.font().glyphNumber, 1);
  EXPECT_EQ(f.font().buffer, &f.run.buffers.current);
}

// With no step to undo, a read past the end gives up at once.
TEST(EditorReadGlyph, NothingToReadAndNoStepStopsWithoutRetry) {
  EditorFixture f(FontOf(16, {PaperGlyph(16)}), 16);
  f.font().position = GlyphOffset(5, 32);
  f.font().glyphNumber = 5;
  const Bytes before = f.Current();
  EXPECT_FALSE(ReadGlyph(f.ed()));
  EXPECT_EQ(f.Current(), before);
  EXPECT_EQ(f.platform.beeps, 0);
  EXPECT_EQ(f.font().glyphNumber, 5);
}

TEST(EditorReadGlyph, StepBackStopsBeforeGlyphOne) {
  EditorFixture f(FontOf(16, {}), 16);
  f.font().position = GlyphOffset(2, 32);
  f.font().glyphNumber = 2;
  f.font().lastStepGlyphs = 1;
  EXPECT_FALSE(ReadGlyph(f.ed()));
  EXPECT_EQ(f.font().glyphNumber, 1);
  EXPECT_EQ(f.font().position, kHeaderBytes);
  EXPECT_EQ(f.platform.beeps, 1);
}

// Glyphs read ahead of the steps: a pass makes few reads, and every step
// shows what the editor wrote before it, also through a second font that is
// the same file.
TEST(EditorReadAhead, StepsShowTheEditorsOwnWrites) {
  struct Case {
    const char* name;
    std::vector<KeyWord> keys;
    std::string options;
    uint32_t shown;  // the glyph the screen shows at the end (no "Bye." over it), dot at 0, 0
  };
  const Case cases[] = {
      {"back and forth over an edit", {kPgDn, kPgDn, kIns, kPgUp, kPgDn}, "", 3},
      {"the second font is the font",
       {kCtrlRight, kCtrlRight, kPgDn, kPgDn, kPgDn, kIns, kPgDn, kCtrlRight},
       " /OFONT.F00",
       4},
  };
  std::vector<Bytes> glyphs;
  for (int n = 1; n <= 6; ++n) {
    Bytes g = PaperGlyph(16);
    for (int c = 0; c < n; ++c) g = WithDot(g, 16, 2, c);
    glyphs.push_back(g);
  }
  const Bytes font = FontOf(16, glyphs);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolRun r(font);
    ASSERT_EQ(r.Go(c.keys, c.options), 0);
    const Bytes edited = WithDot(glyphs[c.shown - 1], 16, 0, 0);
    EXPECT_EQ(r.Screen(16), PictureOf(16, edited));
    EXPECT_EQ(r.Glyph(16, c.shown), edited);
  }
}

TEST(EditorReadAhead, PassThroughTheFontReadsItInFewCalls) {
  const Bytes font = PatternFont(16, 300);
  ToolRun r(font);
  ASSERT_EQ(r.Go(Repeat(kPgDn, 299)), 0);
  EXPECT_EQ(ShownNumber(r, 16), "  300");
  EXPECT_EQ(r.Screen(16), PictureOf(16, GlyphAt(font, 16, 300)));
  const auto reads =
      std::count_if(r.platform.fileCalls.begin(), r.platform.fileCalls.end(),
                    [](const FileCall& c) { return c.service == FileService::Read; });
  EXPECT_LT(reads, 20);
}

}  // namespace
}  // namespace mojikit
