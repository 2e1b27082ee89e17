// The editor's screen: grid, drawing, status text, capture, cursor modes and
// the compare view, driven on an editor state over the fake screen.
#include "editor/editor_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "core/console.h"
#include "font/bitmap_ops.h"
#include "tests/editor_test_support.h"

namespace mojikit {
namespace {

using namespace editor_test;

// Two blocks of eight characters. The last one is a cross, 0xC5, because the line is shorter than
// 64.
const std::string kSeparator16 = "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC5\xC5\xC4\xC4\xC4\xC4\xC4\xC4\xC5";
const std::string kPattern16 = "\xB3..``..\xB3\xB3..``..\xB3";

// The ink is uneven on purpose, so a swapped row or column changes the picture. It lies on
// separator rows such as 0, 8 and 15 as well as on pattern rows, and several tests use the ink at
// (0, 0) to see whether the glyph was drawn.
const Bytes kSample = GlyphOf(16, {
                                      "#..............#",
                                      ".#..............",
                                      "..##....########",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "........#.......",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "###############.",
                                  });

TEST(EditorGrid, WidthSixteenReadsAsTheFramedBlocks) {
  EXPECT_EQ(std::string(GridSeparatorLine(16)), kSeparator16);
  EXPECT_EQ(std::string(GridPatternLine(16)), kPattern16);
}

struct GridEnd {
  uint16_t width;
  uint8_t last;  // the separator line's last character
};

class EditorGridEndTest : public ::testing::TestWithParam<GridEnd> {};

// Only the full 64-character separator ends in the right-hand corner piece.
TEST_P(EditorGridEndTest, SeparatorEndsInCrossBelowSixtyFour) {
  const auto line = GridSeparatorLine(GetParam().width);
  ASSERT_EQ(line.size(), GetParam().width);
  // The cast keeps bytes above 0x7F from comparing as negative numbers where char is signed.
  EXPECT_EQ(static_cast<uint8_t>(line.back()), GetParam().last);
  EXPECT_EQ(static_cast<uint8_t>(GridPatternLine(GetParam().width).back()), 0xB3);
}

INSTANTIATE_TEST_SUITE_P(Widths, EditorGridEndTest,
                         ::testing::Values(GridEnd{8, 0xC5}, GridEnd{24, 0xC5}, GridEnd{48, 0xC5},
                                           GridEnd{64, 0xB4}),
                         [](const auto& info) { return "W" + std::to_string(info.param.width); });

TEST(EditorStatusText, NumberInFiveCharactersThenModeLetter) {
  // The number is right-aligned in five characters, followed by a blank and the letter: 123
  // becomes two blanks, 123, a blank and r. That makes seven characters, the length other tests
  // read from the status row.
  EXPECT_EQ(StatusText(123, 'r'), "  123 r");
  EXPECT_EQ(StatusText(0, 'N'), "    0 N");
  EXPECT_EQ(StatusText(6861, 'I'), " 6861 I");
}

TEST(EditorDraw, PaperGlyphShowsBareGridAndStatus) {
  EditorFixture f(FontOf(16, {PaperGlyph(16)}), 16);
  FillGlyph(f.geometry(), f.run.buffers.current, kPaperByte);
  DrawGlyph(f.ed(), f.run.buffers.current);
  for (uint16_t r = 0; r < 16; ++r) {
    // Separators are the first and last row of each block of eight, so for 16 rows they are 0, 7,
    // 8 and 15.
    const bool separator = r % 8 == 0 || r % 8 == 7;
    EXPECT_EQ(ScreenText(f.platform, r, 0, 16), separator ? kSeparator16 : kPattern16) << r;
  }
  EXPECT_EQ(ScreenText(f.platform, 16, 0, 8), "    1 r ");
  // Drawing moves the cursor about, so it must end by putting it back on the editing cell.
  EXPECT_EQ(f.platform.GetCursor(), (CursorPos{0, 0}));
}

TEST(EditorDraw, InkCellsCarryTheAttributeAndGridKeepsItsOwn) {
  EditorFixture f(FontOf(16, {kSample}), 16);
  // An attribute other than the screen's 7 shows which cells were written with it.
  f.run.options.attribute = 0x1E;
  f.ed().cursor = {3, 5};
  f.SetCurrent(kSample);
  DrawGlyph(f.ed(), f.run.buffers.current);
  EXPECT_EQ(f.Screen(), PictureOf(16, kSample));
  EXPECT_EQ(f.platform.AttributeAt(0, 0), 0x1E);
  EXPECT_EQ(f.platform.AttributeAt(0, 1), 7);  // teletype leaves attributes alone
  EXPECT_EQ(f.platform.GetCursor(), (CursorPos{3, 5}));
  // The grid drawn over a former dot leaves the dot's attribute in its cell.
  FillGlyph(f.geometry(), f.run.buffers.current, kPaperByte);
  DrawGlyph(f.ed(), f.run.buffers.current);
  EXPECT_EQ(f.platform.CharAt(0, 0), 0xC3);
  EXPECT_EQ(f.platform.AttributeAt(0, 0), 0x1E);
}

TEST(EditorDraw, OneShotFlagsAreClearedByEveryDraw) {
  EditorFixture f(FontOf(16, {kSample}), 16);
  f.SetCurrent(kSample);
  // Both flags apply to one draw. Left set, they would change how the next glyph is drawn.
  f.ed().draw.superimpose = true;
  f.ed().draw.xorFirst = true;
  GlyphBuffer paper;
  FillGlyph(f.geometry(), paper, kPaperByte);
  DrawGlyph(f.ed(), paper);
  EXPECT_FALSE(f.ed().draw.superimpose);
  EXPECT_FALSE(f.ed().draw.xorFirst);
}

TEST(EditorDrawCurrent, SkippedOnlyWithScrollAndNumLockOnAndCapsOff) {
  struct Case {
    uint8_t locks;
    bool drawn;
  };
  // 0x10 is Scroll Lock, 0x20 Num Lock and 0x40 Caps Lock. 0x30 has the first two on and skips the
  // drawing, while 0x70 adds Caps Lock and draws again.
  for (const Case c : {Case{0x30, false}, Case{0x10, true}, Case{0x20, true}, Case{0x70, true},
                       Case{0x00, true}}) {
    EditorFixture f(FontOf(16, {kSample}), 16);
    f.SetCurrent(kSample);
    // The decision rests on the lock state kept from the last key, so the test sets that field and
    // not the keyboard state.
    f.run.lastKeyLocks = c.locks;
    DrawCurrentGlyph(f.ed());
    // The sample has ink at (0, 0), so a dot there means the glyph was drawn.
    EXPECT_EQ(f.platform.CharAt(0, 0) == kDefaultDot, c.drawn) << int{c.locks};
  }
}

TEST(EditorCapture, ReadsBackWhatWasDrawnAndKeepsFlags) {
  EditorFixture f(FontOf(16, {kSample}), 16);
  f.SetCurrent(kSample);
  DrawGlyph(f.ed(), f.run.buffers.current);
  f.ed().flags.screenChanged = true;
  GlyphBuffer slot;
  // Capturing into another buffer leaves the change flag on, since the current glyph has not yet
  // taken in the screen. CaptureCurrentGlyph does take it in, and so clears the flag.
  CaptureScreen(f.ed(), slot);
  EXPECT_EQ(PictureOf(16, Bytes(slot.bytes, slot.bytes + 32)), PictureOf(16, kSample));
  EXPECT_TRUE(f.ed().flags.screenChanged);
  CaptureCurrentGlyph(f.ed());
  EXPECT_FALSE(f.ed().flags.screenChanged);
  EXPECT_EQ(f.Current(), kSample);
}

// A dot character that the grid uses makes those grid cells ink.
TEST(EditorCapture, GridCellsShowingTheDotCharacterAreInk) {
  EditorFixture f(FontOf(16, {kSample}), 16);
  f.run.options.dotChar = '.';
  f.SetCurrent(kSample);
  DrawGlyph(f.ed(), f.run.buffers.current);
  CaptureCurrentGlyph(f.ed());
  Picture expected = PictureOf(16, kSample);
  for (int r = 0; r < 16; ++r) {
    // Separator rows contain no '.', so they come back as drawn. In the other rows the grid has it
    // in columns 1, 2, 5 and 6 of each block.
    if (r % 8 == 0 || r % 8 == 7) continue;
    for (int c = 0; c < 16; ++c) {
      if (kPattern16[c] == '.') expected[r][c] = '#';
    }
  }
  EXPECT_EQ(f.CurrentPicture(), expected);
}

TEST(EditorCapture, BlankedCellIsPaper) {
  EditorFixture f(FontOf(16, {kSample}), 16);
  f.SetCurrent(kSample);
  DrawGlyph(f.ed(), f.run.buffers.current);
  // WriteCell writes at the cursor, so the cursor must be moved first.
  SetCursor(f.run, 0, 0);
  f.platform.WriteCell(' ', 7);
  CaptureCurrentGlyph(f.ed());
  // The blank is neither a dot nor a grid character, yet it reads as paper: a capture asks only
  // whether the cell shows the dot character.
  EXPECT_EQ(f.CurrentPicture()[0], "...............#");
}

// In `row0`, '#' is a dot, '_' a blank and '-' a grid character, so a cell that was erased differs
// from one that was never touched.
struct ModeCase {
  const char* name;
  CursorMode mode;
  std::string row0;  // row 0 after moving from (0, 0) three cells right
  bool screenChanged;
};

class EditorCursorModeTest : public ::testing::TestWithParam<ModeCase> {};

// The arrow handler's framing, done by hand: mode action, move, mode action.
TEST_P(EditorCursorModeTest, ThreeMovesRight) {
  const ModeCase& c = GetParam();
  const Bytes glyph = GlyphOf(16, {"..#"});
  EditorFixture f(FontOf(16, {glyph}), 16);
  f.SetCurrent(glyph);
  DrawGlyph(f.ed(), f.run.buffers.current);
  f.ed().mode = c.mode;
  for (int i = 0; i < 3; ++i) {
    // The mode acts once on the cell being left and once on the cell reached. The calls must come
    // in pairs, and after a pair the phase is back at 0.
    ApplyCursorMode(f.ed());
    ++f.ed().cursor.column;
    ApplyCursorMode(f.ed());
    EXPECT_EQ(f.ed().cursorPhase, 0x00);
  }
  std::string row0;
  for (uint16_t col = 0; col < 5; ++col) {
    const uint8_t ch = f.platform.CharAt(0, col);
    row0 += ch == kDefaultDot ? '#' : ch == ' ' ? '_' : '-';
  }
  EXPECT_EQ(row0, c.row0);
  EXPECT_EQ(f.ed().flags.screenChanged, c.screenChanged);
}

// The glyph has one dot, in column 2. Insert and Delete also change the cell the cursor starts
// from. Negative leaves column 0 alone and flips the cells it reaches once each: 1 and 3 gain a
// dot, and 2 loses its own. A second flip on leaving would undo the first.
INSTANTIATE_TEST_SUITE_P(Modes, EditorCursorModeTest,
                         ::testing::Values(ModeCase{"reg", CursorMode::Regular, "--#--", false},
                                           ModeCase{"Ins", CursorMode::Insert, "####-", true},
                                           ModeCase{"Del", CursorMode::Delete, "____-", true},
                                           ModeCase{"NEG", CursorMode::Negative, "-#_#-", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditorCompareView, DrawsTheBufferThirtyNineColumnsRight) {
  EditorFixture f(FontOf(16, {kSample}), 16);
  f.SetCurrent(kSample);
  f.ed().cursor = {2, 2};
  // The editing view has not been drawn here, so ink at column 0 could come only from a copy put
  // in the wrong place.
  ShowCompareView(f.ed());
  EXPECT_EQ(f.Screen(39), PictureOf(16, kSample));
  EXPECT_EQ(ScreenText(f.platform, 3, 39, 16), kPattern16);
  EXPECT_EQ(ScreenText(f.platform, 16, 39, 7), "    1 r");
  PutEditCursor(f.ed());  // back in the editing view
  EXPECT_EQ(f.platform.GetCursor(), (CursorPos{2, 2}));
  EXPECT_EQ(f.Screen(0), PictureOf(16, PaperGlyph(16)));  // the editing grid is untouched
}

// The copy never covers the grid, so a capture after it takes the glyph as
// drawn: column 39 while the box leaves room there, else one right of the grid.
TEST(EditorCompareView, NeverCoversTheGrid) {
  for (const auto& [width, column] :
       {std::pair<uint16_t, uint16_t>{16, 39}, {32, 39}, {40, 41}, {48, 49}, {64, 65}}) {
    // A square of `width` dots at eight dots a byte: 40 * 40 / 8 = 200 bytes.
    Bytes glyph(width * width / 8);
    // 37 is odd, so the values do not repeat within 256 bytes, and a shifted row or column shows
    // up.
    for (size_t i = 0; i < glyph.size(); ++i) glyph[i] = static_cast<uint8_t>(i * 37 + 11);
    EditorFixture f(FontOf(width, {glyph}), width);
    f.SetCurrent(glyph);
    DrawGlyph(f.ed(), f.run.buffers.current);
    ShowCompareView(f.ed());
    EXPECT_EQ(f.Screen(column), PictureOf(width, glyph)) << width;
    EXPECT_EQ(f.Screen(0), PictureOf(width, glyph)) << width;
    // Capturing with the copy still on the screen must return the same bytes. A copy that
    // overlapped the grid's last columns would change them.
    CaptureCurrentGlyph(f.ed());
    EXPECT_EQ(f.Current(), glyph) << width;
  }
}

TEST(EditorMessageLine, BlanksStatusRowAndLeavesCursorThere) {
  EditorFixture f(FontOf(16, {kSample}), 16);
  f.SetCurrent(kSample);
  DrawGlyph(f.ed(), f.run.buffers.current);
  f.ed().cursor = {4, 4};
  // The cursor stays at the start of the cleared row, ready for a message, and does not return to
  // the editing cell (4, 4). The same place is kept in messagePosition.
  ClearMessageLine(f.ed());
  EXPECT_EQ(ScreenText(f.platform, 16, 0, 70), std::string(70, ' '));
  EXPECT_EQ(f.ed().messagePosition, (CursorPos{16, 0}));
  EXPECT_EQ(f.platform.GetCursor(), (CursorPos{16, 0}));
}

}  // namespace
}  // namespace mojikit
