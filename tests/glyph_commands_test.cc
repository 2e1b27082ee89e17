// Whole-glyph commands on 16 x 16 fixtures, and the ten store slots.
#include "editor/glyph_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "editor/editor_screen.h"
#include "tests/editor_test_support.h"

namespace mojikit {
namespace {

using namespace editor_test;

using Command = void (*)(EditorState&);

// One command run on one 16 x 16 glyph: the pictures hold '#' for ink, and the command takes only
// the editor state, so whatever else it depends on has to be set there beforehand.
struct CommandCase {
  const char* name;
  Command command;
  std::vector<std::string> before;  // rows not given are paper
  // Decides how far down the upper-dots commands reach; row 0 and row 15 are the two ends of its
  // range.
  uint16_t cursorRow;
  uint8_t shiftState;  // as taken with the last key
  std::vector<std::string> after;
};

// Turns a picture into the font's bytes for one glyph. Only '#' sets ink; a full stop merely holds
// a column open, so a row may stop after its last dot. Nothing checks the bounds: a picture must
// stay within 16 rows of 16 columns.
Bytes GlyphOfRows(const std::vector<std::string>& rows) {
  GlyphBuffer b = test_support::PaperGlyph(Geometry(16));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] == '#') test_support::SetInk(Geometry(16), b.bytes, int(r), int(c));
    }
  }
  return test_support::GlyphBytes(Geometry(16), b);
}

// Rows by number, for pictures that are mostly paper.
std::vector<std::string> Sparse(std::initializer_list<std::pair<int, const char*>> rows) {
  // Sixteen empty strings are sixteen paper rows, so the order of the given rows does not matter.
  // A row number must lie from 0 to 15, as it indexes the vector directly.
  std::vector<std::string> all(16);
  for (auto [r, text] : rows) all[r] = text;
  return all;
}

class EditorCommandTest : public ::testing::TestWithParam<CommandCase> {};

// Calls the command directly, with no key loop around it. Besides the picture it holds two rules:
// the command marks the glyph modified, even when the result equals the start as in the full-glyph
// mirror, and it leaves the cursor where it was.
TEST_P(EditorCommandTest, ChangesTheCurrentGlyph) {
  const CommandCase& c = GetParam();
  EditorFixture f(FontOf(16, {PaperGlyph(16)}), 16);
  f.SetCurrent(GlyphOfRows(c.before));
  f.ed().cursor = {c.cursorRow, 5};
  // No key is read here, so the shift state a key would have brought is put in by hand;
  // MirrorTopHalf takes its pointed form from Scroll Lock in it.
  f.run.lastKeyShiftState = c.shiftState;
  c.command(f.ed());
  EXPECT_EQ(f.CurrentPicture(), PictureOf(16, GlyphOfRows(c.after)));
  EXPECT_TRUE(f.ed().flags.glyphModified);
  EXPECT_EQ(f.ed().cursor, (EditCursor{c.cursorRow, 5}));
}

// The suites hold plain one-argument function pointers, so these wrappers bind the direction that
// MoveDots and MoveUpperDots take as a second argument.
void Up(EditorState& ed) { MoveDots(ed, Direction::Up); }
void Down(EditorState& ed) { MoveDots(ed, Direction::Down); }
void Left(EditorState& ed) { MoveDots(ed, Direction::Left); }
void Right(EditorState& ed) { MoveDots(ed, Direction::Right); }
// The upper moves shift rows 0 up to and including the cursor's row, and leave the rows below
// alone.
void UpperLeft(EditorState& ed) { MoveUpperDots(ed, Direction::Left); }
void UpperRight(EditorState& ed) { MoveUpperDots(ed, Direction::Right); }

// Three corners out of four, so that a wrong turn shows. A left turn takes (r, c) to (15 - c, r):
// (0, 0) goes to (15, 0), (0, 15) to (0, 0) and (15, 0) to (15, 15). A right turn would leave the
// bottom left corner empty instead.
const std::vector<std::string> kCorners = Sparse({{0, "#..............#"}, {15, "#"}});
const std::string kFull(16, '#');

// Dots pushed over an edge are lost, never wrapped, and columns 7 and 8 lie in different bytes,
// which the two crossing cases check. Doubling sends row or column n to 2n and 2n + 1, so row 3
// fills rows 6 and 7, and whatever lay in the other half is gone. The flat mirror sends row r to
// 15 - r, so row 7 is repeated in row 8. The pointed one sends it to 14 - r: row 7 stays single,
// row 6 lands in row 8, row 0 in row 14, and row 15 keeps its old dots.
INSTANTIATE_TEST_SUITE_P(
    Commands, EditorCommandTest,
    ::testing::Values(
        CommandCase{"UpLosesRowZero", Up, Sparse({{0, "#"}, {5, "..#"}}), 0, 0,
                    Sparse({{4, "..#"}})},
        CommandCase{"DownLosesLastRow", Down, Sparse({{0, "#"}, {15, "#"}}), 0, 0,
                    Sparse({{1, "#"}})},
        CommandCase{"LeftCrossesBytes", Left, Sparse({{2, "#.......#"}}), 0, 0,
                    Sparse({{2, ".......#"}})},
        CommandCase{"RightCrossesBytes", Right, Sparse({{2, ".......#.......#"}}), 0, 0,
                    Sparse({{2, "........#"}})},
        CommandCase{"UpperLeftOnRowZero", UpperLeft, Sparse({{0, ".#"}, {1, ".#"}}), 0, 0,
                    Sparse({{0, "#"}, {1, ".#"}})},
        CommandCase{"UpperRightToCursorRow", UpperRight, Sparse({{0, "#"}, {2, "#"}, {3, "#"}}), 2,
                    0, Sparse({{0, ".#"}, {2, ".#"}, {3, "#"}})},
        CommandCase{"UpperLeftFromLastRowMovesAll", UpperLeft, Sparse({{0, ".#"}, {15, ".#"}}), 15,
                    0, Sparse({{0, "#"}, {15, "#"}})},
        CommandCase{"RotateTurnsLeft", RotateGlyph, kCorners, 0, 0,
                    Sparse({{0, "#"}, {15, "#..............#"}})},
        CommandCase{
            "DoubleTopHalf", DoubleTopHalf,
            Sparse({{0, "#"}, {3, "..#"}, {7, "...#"}, {12, "#####"}}), 0, 0,
            Sparse({{0, "#"}, {1, "#"}, {6, "..#"}, {7, "..#"}, {14, "...#"}, {15, "...#"}})},
        CommandCase{"DoubleTopHalfOfBottomInk", DoubleTopHalf, Sparse({{8, "#"}, {15, "###"}}), 0,
                    0, Sparse({})},
        CommandCase{"DoubleLeftHalf", DoubleLeftHalf,
                    Sparse({{3, ".....#"}, {9, "#"}, {2, "............#"}}), 0, 0,
                    Sparse({{3, "..........##"}, {9, "##"}})},
        CommandCase{"DoubleLeftHalfOfRightInk", DoubleLeftHalf, Sparse({{0, "........#######"}}), 0,
                    0, Sparse({})},
        CommandCase{"MirrorFlat", MirrorTopHalf, Sparse({{0, "#"}, {7, ".#"}, {15, "#####"}}), 0, 0,
                    Sparse({{0, "#"}, {7, ".#"}, {8, ".#"}, {15, "#"}})},
        CommandCase{"MirrorPointed", MirrorTopHalf,
                    Sparse({{0, "#"}, {6, "..#"}, {7, ".#"}, {8, "####"}, {15, "###"}}), 0,
                    kScrollLock,
                    Sparse({{0, "#"}, {6, "..#"}, {7, ".#"}, {8, "..#"}, {14, "#"}, {15, "###"}})},
        CommandCase{"MirrorPointedKeepsFullGlyph", MirrorTopHalf,
                    std::vector<std::string>(16, kFull), 0, kScrollLock,
                    std::vector<std::string>(16, kFull)}),
    [](const auto& info) { return std::string(info.param.name); });

struct PendingCase {
  const char* name;
  Command command;
  std::vector<std::string> after;  // of a paper glyph with a pending dot at (2, 3)
};

class EditorPendingEditTest : public ::testing::TestWithParam<PendingCase> {};

// Dot edits still on the screen are taken into the glyph before the command.
TEST_P(EditorPendingEditTest, CapturedFirst) {
  EditorFixture f(FontOf(16, {PaperGlyph(16)}), 16);
  f.SetCurrent(PaperGlyph(16));
  // The glyph is drawn first and the dot written over it, as drawing afterwards would wipe the
  // dot. The glyph buffer stays paper, so ink in the result can only have come from the screen.
  DrawGlyph(f.ed(), f.run.buffers.current);
  WriteCell(f.run, 2, 3, kDefaultDot);
  f.ed().flags.screenChanged = true;
  GetParam().command(f.ed());
  EXPECT_EQ(f.CurrentPicture(), PictureOf(16, GlyphOfRows(GetParam().after)));
  // The capture uses up the screen's edits, so the flag must be down again, while the glyph now
  // counts as modified.
  EXPECT_FALSE(f.ed().flags.screenChanged);
  EXPECT_TRUE(f.ed().flags.glyphModified);
}

// The dot at (2, 3) goes up to (1, 3), turns left to (15 - 3, 2) = (12, 2), doubles into rows 4
// and 5 or columns 6 and 7, and mirrors flat into row 15 - 2 = 13.
INSTANTIATE_TEST_SUITE_P(
    Commands, EditorPendingEditTest,
    ::testing::Values(PendingCase{"Up", Up, Sparse({{1, "...#"}})},
                      PendingCase{"Rotate", RotateGlyph, Sparse({{12, "..#"}})},
                      PendingCase{"DoubleTop", DoubleTopHalf, Sparse({{4, "...#"}, {5, "...#"}})},
                      PendingCase{"DoubleLeft", DoubleLeftHalf, Sparse({{2, "......##"}})},
                      PendingCase{"Mirror", MirrorTopHalf, Sparse({{2, "...#"}, {13, "...#"}})}),
    [](const auto& info) { return std::string(info.param.name); });

// The modified flag records that commands ran, not that the bytes differ: it stays set although
// the fourth turn brings back the starting glyph.
TEST(EditorRotate, FourTurnsGiveTheGlyphBackStillModified) {
  EditorFixture f(FontOf(16, {PaperGlyph(16)}), 16);
  const Bytes glyph = GlyphOfRows(Sparse({{0, "##..#"}, {9, "...#....#"}}));
  f.SetCurrent(glyph);
  for (int i = 0; i < 4; ++i) RotateGlyph(f.ed());
  EXPECT_EQ(f.Current(), glyph);
  EXPECT_TRUE(f.ed().flags.glyphModified);
}

TEST(EditorRestoreBackground, ChangesNothingButTheScreen) {
  EditorFixture f(FontOf(16, {PaperGlyph(16)}), 16);
  // One flag down and one up, so that setting the first or clearing the second would both be
  // noticed.
  f.ed().flags = {false, true};
  RestoreBackground(f.ed());
  EXPECT_EQ(f.ed().flags, (EditorFlags{false, true}));
}

// Glyph 1 has dots at (0, 3) and (1, 0); each key, then PgDn, writes the result.
struct KeyCommandCase {
  const char* name;
  std::vector<KeyWord> keys;
  std::vector<std::string> after;
  uint8_t shiftState = 0;
};

class EditorCommandKeyTest : public ::testing::TestWithParam<KeyCommandCase> {};

// Drives the commands through the key loop and looks at the font afterwards. The second glyph
// gives PgDn somewhere to go, and must itself stay paper: the result belongs to the glyph being
// left.
TEST_P(EditorCommandKeyTest, WrittenByTheNextStep) {
  const KeyCommandCase& c = GetParam();
  ToolRun r(FontOf(16, {GlyphOfRows(Sparse({{0, "...#"}, {1, "#"}})), PaperGlyph(16)}));
  r.platform.shiftState = c.shiftState;
  ASSERT_EQ(r.Go(Join({c.keys, {kPgDn}})), 0);
  EXPECT_EQ(PictureOf(16, r.Glyph(16, 1)), PictureOf(16, GlyphOfRows(c.after)));
  EXPECT_EQ(r.Glyph(16, 2), PaperGlyph(16));
}

// The dot at (1, 0) tells the moves apart: Ctrl-A pushes it off the left edge, while Ctrl-S, with
// the cursor on row 0, leaves it alone. Ctrl-F gets a Down first, so rows 0 and 1 both move. For
// Alt-M, rows 0 and 1 land in 15 and 14, or in 14 and 13 with Scroll Lock.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditorCommandKeyTest,
    ::testing::Values(
        KeyCommandCase{"AltR", {kAltR}, Sparse({{12, "#"}, {15, ".#"}})},
        KeyCommandCase{"AltH", {kAltH}, Sparse({{0, "...#"}, {1, "...#"}, {2, "#"}, {3, "#"}})},
        KeyCommandCase{"AltI", {kAltI}, Sparse({{0, "......##"}, {1, "##"}})},
        KeyCommandCase{"AltM", {kAltM}, Sparse({{0, "...#"}, {1, "#"}, {14, "#"}, {15, "...#"}})},
        KeyCommandCase{"AltMScrollLock",
                       {kAltM},
                       Sparse({{0, "...#"}, {1, "#"}, {13, "#"}, {14, "...#"}}),
                       kScrollLock},
        KeyCommandCase{"CtrlW", {Ctrl('W')}, Sparse({{0, "#"}})},
        KeyCommandCase{"CtrlX", {Ctrl('X')}, Sparse({{1, "...#"}, {2, "#"}})},
        KeyCommandCase{"CtrlA", {Ctrl('A')}, Sparse({{0, "..#"}})},
        KeyCommandCase{"CtrlD", {Ctrl('D')}, Sparse({{0, "....#"}, {1, ".#"}})},
        KeyCommandCase{"CtrlS", {Ctrl('S')}, Sparse({{0, "..#"}, {1, "#"}})},
        KeyCommandCase{"CtrlF", {kDown, Ctrl('F')}, Sparse({{0, "....#"}, {1, ".#"}})},
        // Alt-W redraws the glyph: the pending dot goes, the capture finds the glyph.
        KeyCommandCase{
            "AltWDropsScreenEdits", {kRight, kIns, kAltW}, Sparse({{0, "...#"}, {1, "#"}})}),
    [](const auto& info) { return std::string(info.param.name); });

// While only Scroll and Num Lock are on, commands change the glyph unseen;
// a retrieved slot is drawn all the same.
TEST(EditorCommandKeys, RedrawSkippedUnderLocksButNotForRetrieve) {
  // Two moves up would lose the dot in row 0 and bring the one in row 5 to row 3, so a redraw
  // could not pass for the old picture.
  const Bytes glyph = GlyphOfRows(Sparse({{0, "#"}, {5, "#"}}));
  ToolRun r(FontOf(16, {glyph}));
  r.platform.shiftState = kScrollLock | kNumLock;
  ASSERT_EQ(r.Go({Ctrl('W'), Ctrl('W')}), 0);
  EXPECT_EQ(r.Screen(16), PictureOf(16, glyph));

  ToolRun retrieved(FontOf(16, {glyph}));
  retrieved.platform.shiftState = kScrollLock | kNumLock;
  // Shift-F1 stores the glyph before Del and Ctrl-W act on it, so Ctrl-F1 has to bring back the
  // stored picture rather than the moved one.
  ASSERT_EQ(retrieved.Go({kIns, ShiftF(1), kDel, Ctrl('W'), CtrlF(1)}), 0);
  EXPECT_EQ(retrieved.Screen(16), PictureOf(16, glyph));  // the slot: the glyph with its dot
  EXPECT_EQ(retrieved.platform.CharAt(0, 0), kDefaultDot);
}

// Both glyphs have ink at (0, 1), which separates the two ways of combining them: superimposed,
// row 0 becomes "###", while exclusive-or clears the shared dot and gives "#.#".
const auto kFirstRows = Sparse({{0, "##"}, {4, "....#"}});
const auto kSecondRows = Sparse({{0, ".##"}, {9, "#"}});
const Bytes kFirst = GlyphOfRows(kFirstRows);
const Bytes kSecond = GlyphOfRows(kSecondRows);

struct SlotCase {
  const char* name;
  std::vector<KeyWord> keys;  // start on glyph 1; the glyphs of the file afterwards
  // Entry n is compared with glyph n + 1, as the font counts from 1; glyphs past the end of the
  // list are not looked at.
  std::vector<std::vector<std::string>> glyphs;
  std::string options = "";
};

class EditorSlotTest : public ::testing::TestWithParam<SlotCase> {};

TEST_P(EditorSlotTest, FileAfterwards) {
  const SlotCase& c = GetParam();
  ToolRun r(FontOf(16, {kFirst, kSecond, PaperGlyph(16)}));
  ASSERT_EQ(r.Go(c.keys, c.options), 0);
  for (size_t n = 0; n < c.glyphs.size(); ++n) {
    EXPECT_EQ(PictureOf(16, r.Glyph(16, n + 1)), PictureOf(16, GlyphOfRows(c.glyphs[n])))
        << "glyph " << n + 1;
  }
}

// The pattern rows' full stops as ink, over the given rows: a capture of the
// grid when the dot character is the full stop.
std::vector<std::string> GridDotsOver(std::vector<std::string> rows) {
  // Rows 0, 7, 8 and 15 have no full stops in the pattern and come back as given. The others are
  // first padded to 16 columns, since a short or empty row could not be indexed up to column 14.
  // Row 4 of the first glyph, "....#", becomes ".##.###..##..##.".
  for (int r = 0; r < 16; ++r) {
    if (r % 8 == 0 || r % 8 == 7) continue;
    rows[r].resize(16, '.');
    for (int c : {1, 2, 5, 6, 9, 10, 13, 14}) rows[r][c] = '#';
  }
  return rows;
}

// End pressed twice puts the cursor on the last dot, (15, 15), where Ins then adds this one.
const auto kFirstWithDot = Sparse({{0, "##"}, {4, "....#"}, {15, "...............#"}});

// Slots 1 to 8 replace the picture, 9 combines by exclusive-or and 10 superimposes. A retrieve
// alters only the screen until a step such as PgDn captures it, which is why Alt-W or F2 in
// between gives the old glyph back. The last two cases belong together: 46 is the full stop, and
// the same dot character does no harm when nothing has marked the screen changed.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditorSlotTest,
    ::testing::Values(
        // The slot takes the screen with its pending dot; the dot still reaches glyph 1.
        SlotCase{"StoreKeepsPendingEdits",
                 {kEnd, kEnd, kIns, ShiftF(1), kPgDn, CtrlF(1), kPgDn},
                 {kFirstWithDot, kFirstWithDot, Sparse({})}},
        SlotCase{"RetrieveEmptySlot", {CtrlF(8), kPgDn}, {Sparse({}), kSecondRows}},
        SlotCase{"RetrieveThenRedrawDiscards", {CtrlF(8), kAltW, kPgDn}, {kFirstRows}},
        SlotCase{"RetrieveThenF2Discards", {CtrlF(8), kF2}, {kFirstRows}},
        SlotCase{"TenthSlot",
                 {kPgDn, ShiftF(10), kPgUp, CtrlF(10), kPgDn},
                 {Sparse({{0, "###"}, {4, "....#"}, {9, "#"}}), kSecondRows}},
        SlotCase{
            "XorWithPendingDot",
            {kPgDn, ShiftF(9), kPgUp, kEnd, kEnd, kIns, CtrlF(9), kPgDn},
            {Sparse({{0, "#.#"}, {4, "....#"}, {9, "#"}, {15, "...............#"}}), kSecondRows}},
        SlotCase{"XorTwiceRestores",
                 {kPgDn, ShiftF(9), kPgUp, CtrlF(9), CtrlF(9), kPgDn},
                 {kFirstRows, kSecondRows}},
        // An empty tenth slot changes no cell but marks the screen changed: with a
        // dot character from the grid, the capture then brings the grid's dots in.
        SlotCase{"SuperimposeEmptySlotMarksScreen",
                 {CtrlF(10), kPgDn},
                 {GridDotsOver(kFirstRows)},
                 " /C46"},
        SlotCase{"NothingCapturedWithoutAChange", {kPgDn}, {kFirstRows}, " /C46"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mojikit
