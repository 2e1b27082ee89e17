// The main loop's key map: cursor movement and modes, dot keys, keys without
// meaning, the help screen and the ways out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/help_screen.h"
#include "tests/editor_test_support.h"

namespace mojikit {
namespace {

using namespace editor_test;

// Ink sits at (0, 0), (0, 3) and (15, 15), row before column; the short and empty rows count as
// paper. The tests below rely on (0, 1) and (0, 2) being paper.
const Bytes kGlyph = GlyphOf(
    16, {"#..#", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "...............#"});

// `at` is the row, then the column: three Rights, two Downs and a Left end on {2, 2}.
struct MoveCase {
  const char* name;
  std::vector<KeyWord> keys;
  CursorPos at;
};

class EditorMoveTest : public ::testing::TestWithParam<MoveCase> {};

// No case has a leaving key, so the run ends when its keys run out, and the cursor is read where
// the last key put it.
TEST_P(EditorMoveTest, CursorEndsAt) {
  ToolRun r(FontOf(16, {kGlyph}));
  ASSERT_EQ(r.Go(GetParam().keys), 0);
  EXPECT_EQ(r.platform.GetCursor(), GetParam().at);
}

// End and Home take two steps, the column first and the row once the column is reached. End, End,
// Home, Home passes through (0, 15), (15, 15), (15, 0) and (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Keys, EditorMoveTest,
    ::testing::Values(MoveCase{"Arrows", {kRight, kRight, kRight, kDown, kDown, kLeft}, {2, 2}},
                      MoveCase{"UpLeftAtCorner", {kUp, kLeft}, {0, 0}},
                      MoveCase{"RightStopsAtEdge", Repeat(kRight, 20), {0, 15}},
                      MoveCase{"DownStopsAtEdge", Repeat(kDown, 20), {15, 0}},
                      MoveCase{"EndGoesToLastColumn", {kDown, kEnd}, {1, 15}},
                      MoveCase{"EndTwiceGoesToLastRow", {kEnd, kEnd}, {15, 15}},
                      MoveCase{"EndAtCornerStays", {kEnd, kEnd, kEnd}, {15, 15}},
                      MoveCase{"HomeGoesToColumnZero", {kEnd, kEnd, kHome}, {15, 0}},
                      MoveCase{"HomeTwiceGoesToRowZero", {kEnd, kEnd, kHome, kHome}, {0, 0}},
                      MoveCase{"CornerArrowsStay", {kEnd, kEnd, kRight, kDown}, {15, 15}}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameter is the number of Alt-S presses before the arrows, 0 leaving the starting mode.
class EditorEdgeTest : public ::testing::TestWithParam<int> {};

// An arrow refused at the edge makes no mode action: with a dot character
// from the grid, any capture would show in the file.
TEST_P(EditorEdgeTest, RefusedArrowWritesNothingInAnyMode) {
  const Bytes font = FontOf(16, {kGlyph, PaperGlyph(16)});
  ToolRun r(font);
  // The cursor starts at (0, 0), so Up and Left are both refused. PgDn then commits glyph 1 if it
  // was changed; without that step the font would stay equal even after a stray capture, as
  // running out of keys saves nothing.
  ASSERT_EQ(r.Go(Join({Repeat(kAltS, GetParam()), {kUp, kLeft, kPgDn}}), " /C46"), 0);
  EXPECT_EQ(r.Font(), font);
}

// Alt-S steps through the modes in this order.
std::string ModeName(const ::testing::TestParamInfo<int>& info) {
  // Indexed by the number of presses, so the starting mode comes first.
  const char* const names[] = {"Regular", "Insert", "Delete", "Negative"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Modes, EditorEdgeTest, ::testing::Values(0, 1, 2, 3), ModeName);

// `modePresses` counts the Alt-S presses that come before the key, as in the edge test.
struct DotKeyCase {
  const char* name;
  int modePresses;
  KeyWord key;
  bool ink;  // (0, 0) afterwards
};

class EditorDotKeyTest : public ::testing::TestWithParam<DotKeyCase> {};

// Ins and Del write the same whatever the cursor mode; (0, 0) starts as ink.
TEST_P(EditorDotKeyTest, WritesRegardlessOfMode) {
  const DotKeyCase& c = GetParam();
  ToolRun r(FontOf(16, {kGlyph}));
  // F10 saves on leaving, so the dot can be read back from the font file. Ins over ink in NEG mode
  // has to leave ink, which an inverting key would not.
  ASSERT_EQ(r.Go(Join({Repeat(kAltS, c.modePresses), {c.key, kF10}})), 0);
  EXPECT_EQ(PictureOf(16, r.Glyph(16, 1))[0][0], c.ink ? '#' : '.');
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorDotKeyTest,
                         ::testing::Values(DotKeyCase{"InsInNeg", 3, kIns, true},
                                           DotKeyCase{"InsTwiceInNeg", 3, kIns, true},
                                           DotKeyCase{"DelInIns", 1, kDel, false},
                                           DotKeyCase{"DelInReg", 0, kDel, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditorDotKeys, DelShowsABlankAndDoesNotMove) {
  ToolRun r(FontOf(16, {kGlyph}));
  // The first Del falls on the ink at (0, 3) and the second on the paper at (0, 4). Had Del moved
  // the cursor, the second would land further right and the final position would differ.
  ASSERT_EQ(r.Go({kRight, kRight, kRight, kDel, kRight, kDel}), 0);
  EXPECT_EQ(r.platform.CharAt(0, 3), ' ');
  EXPECT_EQ(r.platform.CharAt(0, 4), ' ');  // a grid cell blanked too
  EXPECT_EQ(r.platform.GetCursor(), (CursorPos{0, 4}));
}

TEST(EditorCursorModes, AltSCyclesAndNamesTheMode) {
  // Both arrays are indexed by presses - 1, so the starting mode is last and the fourth press
  // comes back to it.
  const char* names[] = {"Ins", "Del", "NEG", "reg"};
  const char letters[] = {'I', 'D', 'N', 'r'};
  for (int presses = 1; presses <= 4; ++presses) {
    ToolRun r(PatternFont(16, 2));
    ASSERT_EQ(r.Go(Repeat(kAltS, presses)), 0);
    // Five places for the glyph number, a blank, three for the mode name and a blank make the ten
    // characters compared.
    EXPECT_EQ(ScreenText(r.platform, 16, 0, 10), std::string("    1 ") + names[presses - 1] + " ");
    // A redraw rewrites the first seven characters only.
    ToolRun stepped(PatternFont(16, 2));
    // After PgDn the redraw supplies "    2 I" and the "ns" after it is left over from the Alt-S
    // message, which is why the expected text joins a letter to the name's tail.
    ASSERT_EQ(stepped.Go(Join({Repeat(kAltS, presses), {kPgDn}})), 0);
    EXPECT_EQ(ScreenText(stepped.platform, 16, 0, 9),
              std::string("    2 ") + letters[presses - 1] + (names[presses - 1] + 1));
  }
}

// In NEG mode the cell reached is inverted, the cell left is not.
TEST(EditorCursorModes, NegInvertsCellsReachedByArrows) {
  ToolRun r(FontOf(16, {kGlyph, PaperGlyph(16)}));
  // The Rights reach (0, 1), (0, 2) and (0, 3), giving ink, ink and paper; Down reaches (1, 3) and
  // gives ink. (0, 0) is where the cursor started, so it keeps its ink. PgDn writes the result to
  // the font.
  ASSERT_EQ(r.Go({kAltS, kAltS, kAltS, kRight, kRight, kRight, kDown, kPgDn}), 0);
  EXPECT_EQ(PictureOf(16, r.Glyph(16, 1))[0], "###.............");  // (0, 3) was ink
  EXPECT_EQ(PictureOf(16, r.Glyph(16, 1))[1], "...#............");
}

class EditorIdleKeyTest : public ::testing::TestWithParam<KeyWord> {};

// A key without meaning changes nothing and does not redraw the blanked cell.
TEST_P(EditorIdleKeyTest, DoesNothing) {
  const Bytes font = FontOf(16, {kGlyph});
  ToolRun r(font);
  // (0, 1) is paper in the glyph, so Del just blanks the grid character on the screen. A redraw
  // caused by the key under test would bring that character back.
  ASSERT_EQ(r.Go({kRight, kDel, kLeft, GetParam()}), 0);
  EXPECT_EQ(r.platform.CharAt(0, 1), ' ');
  EXPECT_EQ(r.platform.GetCursor(), (CursorPos{0, 0}));
  EXPECT_EQ(r.Font(), font);
  EXPECT_EQ(r.platform.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorIdleKeyTest,
                         ::testing::Values(kNullKey, kF3, kF7, ExtendedKey(kScanAltF1),
                                           ExtendedKey(kScanAlt0), ExtendedKey(kScanCtrlEnd),
                                           ExtendedKey(kScanAltQ), Chr('a'), Chr('0'),
                                           Chr(kKeyEscape), Ctrl('B'), Chr(0xFF)),
                         [](const auto& info) {
                           // Test names must be unique and alphanumeric, so each key is named by
                           // its value in hex; "Key", four digits and the terminator take 8 of the
                           // 16 bytes.
                           char name[16];
                           std::snprintf(name, sizeof name, "Key%04X", unsigned{info.param});
                           return std::string(name);
                         });

// Home takes pending edits into the glyph first, so a redraw keeps them.
TEST(EditorHome, CapturesPendingEditsEvenWithoutMoving) {
  struct Case {
    std::vector<KeyWord> keys;
    bool dotKept;
  };
  // The cursor is already at (0, 0) when Home is pressed, so the capture is its one effect. In the
  // second case Alt-W redraws from a glyph that lacks the dot, and the dot is lost.
  for (const Case& c : {Case{{kRight, kIns, kLeft, kHome, kAltW}, true},
                        Case{{kRight, kIns, kLeft, kAltW}, false}}) {
    ToolRun r(FontOf(16, {kGlyph}));
    ASSERT_EQ(r.Go(c.keys), 0);
    EXPECT_EQ(r.platform.CharAt(0, 1) == kDefaultDot, c.dotKept);
    // Neither case commits the glyph, so the file stays as it was even where the dot was captured.
    EXPECT_EQ(r.Font(), FontOf(16, {kGlyph}));
  }
}

TEST(EditorHelp, TextIsTwentyFourFramedLines) {
  const std::string& text = HelpText();
  // A line is 77 characters and a CR LF, so line i starts at i * 79 and its line end at i * 79 +
  // 77.
  ASSERT_EQ(text.size(), 24u * 79);
  for (size_t i = 0; i < 24; ++i) EXPECT_EQ(text.substr(i * 79 + 77, 2), "\r\n") << i;
  EXPECT_EQ(text.substr(0, 60),
            "\xB3Move cursor keys and INS to insert a dot, DEL deletes." + std::string(5, ' '));
  // The literal is split after the escape because F and 9 are hex digits and would otherwise be
  // read as part of it.
  EXPECT_EQ(text.substr(6 * 79, 77),
            "\xB3"
            "F9 write current chr to file even if not changed.  Makes sure changes saved\xB3");
  EXPECT_EQ(text.substr(21 * 79, 77), "\xC3" + std::string(75, '\xC4') + "\xB4");
  EXPECT_EQ(text.substr(22 * 79, 40), "\xB3Type command.  Others only exits help. ");
  EXPECT_EQ(text.substr(23 * 79, 79), "\xC0" + std::string(75, '\xC4') + "\xD9\r\n");
}

TEST(EditorHelp, ShownFromTheTopLeft) {
  ToolRun r(FontOf(16, {kGlyph}));
  // The keys run out while the help is up, so the screen still holds the text. The last line end
  // leaves the cursor on row 24, below the 24 rows.
  ASSERT_EQ(r.Go({kF1}), 0);
  const std::string& text = HelpText();
  for (uint16_t row = 0; row < 24; ++row) {
    EXPECT_EQ(ScreenText(r.platform, row, 0, 77), text.substr(row * 79, 77)) << row;
  }
  EXPECT_EQ(r.platform.GetCursor(), (CursorPos{24, 0}));
}

// Any key ends the help: the glyph comes back on its grid, the rest of the text stays.
TEST(EditorHelp, KeyRestoresTheGlyphAndLeavesTheRest) {
  ToolRun r(FontOf(16, {kGlyph}));
  // The 'a' closes the help and has no meaning to the main loop, so what is on the screen
  // afterwards comes from closing the help alone.
  ASSERT_EQ(r.Go({kRight, kIns, kF1, Chr('a')}), 0);
  const std::string& text = HelpText();
  Picture expected = PictureOf(16, kGlyph);
  expected[0][1] = '#';  // the pending dot
  EXPECT_EQ(r.Screen(16), expected);
  EXPECT_EQ(ScreenText(r.platform, 3, 0, 16), "\xB3..``..\xB3\xB3..``..\xB3");
  // The glyph covers columns 0 to 15, so 61 of the 77 characters in the row are still help text.
  EXPECT_EQ(ScreenText(r.platform, 0, 16, 61), text.substr(16, 61));
  // The status line rewrites seven characters; the help text shows from column 7 on.
  EXPECT_EQ(ScreenText(r.platform, 16, 0, 7), "    1 r");
  EXPECT_EQ(ScreenText(r.platform, 16, 7, 70), text.substr(16 * 79 + 7, 70));
  EXPECT_EQ(ScreenText(r.platform, 20, 0, 77), text.substr(20 * 79, 77));
  EXPECT_EQ(r.platform.GetCursor(), (CursorPos{0, 1}));
}

TEST(EditorHelp, KeyIsDispatchedAndPendingEditsSurvive) {
  struct Case {
    const char* name;
    std::vector<KeyWord> keys;
    // Null where the key leaves the editor, as there is no status line to compare then.
    const char* shown;
    bool bye;
  };
  // The key that closes the help is also carried out: F10 saves and leaves, PgDn commits and
  // steps, and a second F1 brings the help up again.
  for (const Case& c :
       {Case{"F10", {kF1, kF10}, nullptr, true}, Case{"PgDn", {kF1, kPgDn}, "    2", false},
        Case{"IdleKeyThenPgDn", {kF1, Chr('a'), kPgDn}, "    2", false},
        Case{"HelpTwice", {kF1, kF1, kPgDn}, "    2", false}}) {
    ToolRun r(FontOf(16, {kGlyph, PaperGlyph(16)}));
    // The leading Right and Ins put a pending dot at (0, 1), turning "#..#" into "##.#" if it
    // survives the help.
    ASSERT_EQ(r.Go(Join({{kRight, kIns}, c.keys})), 0) << c.name;
    EXPECT_EQ(PictureOf(16, r.Glyph(16, 1))[0], "##.#............") << c.name;
    if (c.shown) {
      EXPECT_EQ(ScreenText(r.platform, 16, 0, 5), c.shown) << c.name;
    }
    // Running out of keys ends the run without the farewell, so "Bye." shows that the key itself
    // left the editor.
    EXPECT_EQ(r.platform.normalText.ends_with("Bye.\r\n"), c.bye) << c.name;
  }
}

TEST(EditorLeave, ClosesBothFontsAndSaysBye) {
  for (const KeyWord key : {kF2, kF10}) {
    ToolRun r(FontOf(16, {kGlyph}));
    r.platform.files["K8.F00"] = FontOf(8, {PaperGlyph(8)});
    // The second font gives the run another handle to close. The PgDn comes after the leaving key,
    // which has already ended the run.
    ASSERT_EQ(r.Go({key, kPgDn}, " /OK8.F00"), 0);
    EXPECT_EQ(r.platform.OpenHandles(), 0u);
    EXPECT_FALSE(r.platform.fullScreen);
    EXPECT_TRUE(r.platform.normalText.ends_with("Bye.\r\n"));
    EXPECT_EQ(r.platform.errorText, "");
  }
}

// Byte 26 on standard input ends the run at once, without saving.
TEST(EditorLeave, EndOfInputByteDropsTheGlyph) {
  const Bytes font = FontOf(16, {kGlyph});
  ToolRun r(font);
  // Ctrl-Z is byte 26. The F10 behind it would save the new dot if it were still read, so an
  // unchanged font shows that the run had ended before it.
  ASSERT_EQ(r.Go({kRight, kIns, Ctrl('Z'), kF10}), 0);
  EXPECT_EQ(r.Font(), font);
  EXPECT_FALSE(r.platform.normalText.ends_with("Bye.\r\n"));
}

}  // namespace
}  // namespace mojikit
