// The selection: a rectangle marked at the terminal, its dots copied, cut,
// pasted, moved, flipped, turned and shifted. Driven as key presses (no /M).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/selection.h"
#include "platform/terminal/terminal_keys.h"
#include "tests/editor_test_support.h"

namespace mojikit {
namespace {

using namespace editor_test;

constexpr KeyWord kMark = ExtendedKey(kScanAltB);
constexpr KeyWord kCopy = ExtendedKey(kScanAltO);
constexpr KeyWord kCut = ExtendedKey(kScanAltX);
constexpr KeyWord kPaste = ExtendedKey(kScanAltV);
constexpr KeyWord kAddInk = ExtendedKey(kScanAltA);
constexpr KeyWord kFlipAcross = ExtendedKey(kScanAltF);
constexpr KeyWord kFlipDown = ExtendedKey(kScanAltU);
constexpr KeyWord kTurnRight = ExtendedKey(kScanAltT);
constexpr KeyWord kTurnLeft = ExtendedKey(kScanAltQ);
constexpr KeyWord kMoveRight = ExtendedKey(kScanAltRight);
constexpr KeyWord kMoveDown = ExtendedKey(kScanAltDown);
constexpr KeyWord kMoveUp = ExtendedKey(kScanAltUp);
constexpr KeyWord kShiftRight = ExtendedKey(kScanAltEnd);
constexpr KeyWord kShiftUp = ExtendedKey(kScanAltPgUp);

// A corner of a frame in the top left: three rows, two columns.
const Bytes kCorner = GlyphOf(16, {"##..............", "#...............", "#..............."});

// The picture of a 16-dot glyph with `rows` from the top, paper below.
Picture Rows(std::initializer_list<std::string_view> rows) {
  return PictureOf(16, GlyphOf(16, rows));
}

// The rectangle over the corner: marked at the top left, the cursor on its
// bottom right.
const std::vector<KeyWord> kSelectCorner = {kMark, kDown, kDown, kRight};

struct EditCase {
  const char* name;
  std::vector<KeyWord> keys;  // after the corner is selected
  Picture after;
};

class SelectionEdit : public testing::TestWithParam<EditCase> {};

// Each edit gives its glyph; one Ctrl-Z takes it back, Ctrl-Y gives it again.
TEST_P(SelectionEdit, ChangesTheRectangleAndIsOneStep) {
  const EditCase& c = GetParam();
  const Bytes font = FontOf(16, {kCorner, PaperGlyph(16)});
  TypedRun changed(font);
  ASSERT_EQ(changed.Go(Join({kSelectCorner, c.keys, {kF10}})), 0);
  EXPECT_EQ(changed.Glyph(1), c.after);

  TypedRun undone(font);
  ASSERT_EQ(undone.Go(Join({kSelectCorner, c.keys, {kUndo, kF10}})), 0);
  EXPECT_EQ(undone.Glyph(1), PictureOf(16, kCorner));

  TypedRun redone(font);
  ASSERT_EQ(redone.Go(Join({kSelectCorner, c.keys, {kUndo, kRedo, kF10}})), 0);
  EXPECT_EQ(redone.Glyph(1), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SelectionEdit,
    testing::Values(EditCase{"FlipAcross", {kFlipAcross}, Rows({"##", ".#", ".#"})},
                    EditCase{"FlipDown", {kFlipDown}, Rows({"#.", "#.", "##"})},
                    EditCase{"TurnRight", {kTurnRight}, Rows({"###", "..#"})},
                    EditCase{"TurnLeft", {kTurnLeft}, Rows({"#..", "###"})},
                    EditCase{"MoveRight", {kMoveRight}, Rows({".##", ".#.", ".#."})},
                    EditCase{"MoveDown", {kMoveDown}, Rows({"..", "##", "#.", "#."})},
                    EditCase{"ShiftRight", {kShiftRight}, Rows({".#", ".#", ".#"})},
                    EditCase{"ShiftUp", {kShiftUp}, Rows({"#.", "#.", ".."})},
                    EditCase{"Cut", {kCut}, Rows({})},
                    // Pasted with its top left corner at the cursor once the mark is dropped.
                    EditCase{"CopyPaste",
                             {kCopy, kMark, kDown, kRight, kPaste},
                             Rows({"##", "#.", "#.", "..##", "..#.", "..#."})}),
    [](const auto& info) { return std::string(info.param.name); });

// Alt-A pastes only the copy's ink: the glyph's ink under the copy's paper
// stays, where Alt-V puts paper; one step of undo, in this glyph or another.
TEST(Selection, AddInkKeepsTheInkUnderTheCopysPaper) {
  const Bytes bar = GlyphOf(16, {".#", ".#", ".#"});
  struct Case {
    const char* name;
    std::vector<KeyWord> keys;
    uint32_t glyph;
    Picture after;
  };
  for (const Case& c : {
           Case{"AddInk", {kCopy, kFlipAcross, kAddInk}, 1, Rows({"##", "##", "##"})},
           Case{"Paste", {kCopy, kFlipAcross, kPaste}, 1, Rows({"##", "#.", "#."})},
           Case{"Undone", {kCopy, kFlipAcross, kAddInk, kUndo}, 1, Rows({"##", ".#", ".#"})},
           Case{"IntoAnotherGlyph",
                {kCopy, kPgDn, kHome, kHome, kAddInk},
                2,
                Rows({"##", "##", "##"})},
       }) {
    SCOPED_TRACE(c.name);
    TypedRun r(FontOf(16, {kCorner, bar}));
    ASSERT_EQ(r.Go(Join({kSelectCorner, c.keys, {kF10}})), 0);
    EXPECT_EQ(r.Glyph(c.glyph), c.after);
  }
  TypedRun said(FontOf(16, {kCorner}));
  ASSERT_EQ(said.Go(Join({kSelectCorner, {kCopy, kAddInk}})), 1);
  EXPECT_TRUE(said.Says("Ink of 2 x 3 added.")) << said.platform.view.info;
}

// The rectangle moves with its dots, each move a step, and keeps them whole
// at the edge.
TEST(Selection, MovesStepByStepAndStopsAtTheEdge) {
  TypedRun r(FontOf(16, {kCorner}));
  ASSERT_EQ(r.Go(Join({kSelectCorner,
                       {kMoveDown, kMoveDown, kMoveUp, kMoveUp, kMoveUp, kUndo, kUndo, kF10}})),
            0);
  EXPECT_EQ(r.Glyph(1), Rows({"", "", "##", "#.", "#."}));
}

TEST(Selection, PastesIntoAnotherGlyph) {
  TypedRun r(FontOf(16, {kCorner, PaperGlyph(16)}));
  // Cut from glyph 1, pasted at the cursor (row 2, column 1) of glyph 2.
  ASSERT_EQ(r.Go(Join({kSelectCorner, {kCut, kPgDn, kPaste, kF10}})), 0);
  EXPECT_EQ(r.Glyph(1), Rows({}));
  EXPECT_EQ(r.Glyph(2), Rows({"", "", ".##", ".#.", ".#."}));
}

TEST(Selection, CopiesFromTheSecondFont) {
  TypedRun r(FontOf(16, {PaperGlyph(16)}));
  r.platform.files["SECOND.F00"] = FontOf(16, {kCorner, PaperGlyph(16)});
  // The second font's first glyph shown, its corner copied; the font's own
  // glyph again (F8), the copy pasted on it at the cursor.
  ASSERT_EQ(
      r.Go(
          Join({{kCtrlRight, kCtrlLeft}, kSelectCorner, {kCopy, kF8, kMark, kRight, kPaste, kF10}}),
          " /OSECOND.F00"),
      0);
  EXPECT_EQ(r.Glyph(1), Rows({"", "", "..##", "..#.", "..#."}));
}

TEST(Selection, MarkIsShownAndDropped) {
  TypedRun r(FontOf(16, {kCorner}));
  ASSERT_EQ(r.Go(Join({kSelectCorner})), 1);  // the keys run out
  ASSERT_TRUE(r.platform.view.markFrom.has_value());
  EXPECT_EQ(*r.platform.view.markFrom, (CursorPos{0, 0}));
  EXPECT_EQ(r.platform.view.markTo, (CursorPos{2, 1}));
  TypedRun dropped(FontOf(16, {kCorner, PaperGlyph(16)}));
  ASSERT_EQ(dropped.Go(Join({kSelectCorner, {kMark}})), 1);
  EXPECT_FALSE(dropped.platform.view.markFrom.has_value());
  EXPECT_TRUE(dropped.Says("Rectangle dropped."));
  // Another glyph has no mark of its own.
  TypedRun left(FontOf(16, {kCorner, PaperGlyph(16)}));
  ASSERT_EQ(left.Go(Join({kSelectCorner, {kPgDn}})), 1);
  EXPECT_FALSE(left.platform.view.markFrom.has_value());
}

TEST(Selection, WithoutMarkOrCopySaysSoAndChangesNothing) {
  const Bytes font = FontOf(16, {kCorner});
  for (const auto& [key, says] : std::vector<std::pair<KeyWord, std::string_view>>{
           {kFlipAcross, "Alt-B marks a corner at the cursor."},
           {kMoveRight, "Alt-B marks a corner at the cursor."},
           {kPaste, "Alt-O copies the rectangle."}}) {
    TypedRun r(font);
    ASSERT_EQ(r.Go({key}), 1);
    EXPECT_TRUE(r.Says(says)) << r.platform.view.info;
    EXPECT_EQ(r.Glyph(1), PictureOf(16, kCorner));
  }
}

// Under /M the keys keep the PC's meaning: none for these.
TEST(Selection, KeyStreamKeepsThePcMeaning) {
  const Bytes font = FontOf(16, {kCorner});
  ToolRun r(font);
  ASSERT_EQ(r.Go(Join({kSelectCorner, {kCut, kMoveRight, kF10}})), 0);
  EXPECT_EQ(r.Font(), font);
}

TEST(Selection, NeverRecordedInAMacro) {
  TypedRun r(FontOf(16, {kCorner}));
  // Recorded: the mark, the moves, the flip; played back: only the moves.
  ASSERT_EQ(r.Go(Join({{kAltL}, kSelectCorner, {kFlipAcross, kAltL, kAltP, kF10}})), 0);
  EXPECT_EQ(r.Glyph(1), Rows({"##", ".#", ".#"}));
}

// A drag with Shift and the left button, or with the middle button, marks the
// rectangle from where it began to where it is let go; it puts no dot.
TEST(SelectionMouse, DragMarksTheRectangle) {
  const KeyWord mouse = FakePlatform::kMouseEvent;
  for (const auto& kind : std::vector<std::pair<MouseButton, bool>>{{MouseButton::Left, true},
                                                                    {MouseButton::Middle, false}}) {
    const MouseButton button = kind.first;
    const bool shift = kind.second;
    const auto at = [&](MouseAction action, uint16_t row, uint16_t column) {
      return MouseEvent{action, button, CursorPos{row, column}, shift};
    };
    TypedRun r(FontOf(16, {kCorner}));
    r.platform.mouseEvents = {at(MouseAction::Press, 0, 0), at(MouseAction::Motion, 1, 1),
                              at(MouseAction::Motion, 2, 1), at(MouseAction::Release, 2, 1)};
    ASSERT_EQ(r.Go({mouse, mouse, mouse, mouse, kFlipAcross, kF10}), 0);
    EXPECT_EQ(r.Glyph(1), Rows({"##", ".#", ".#"})) << shift;
  }
  // A plain left drag still paints.
  TypedRun plain(FontOf(16, {PaperGlyph(16)}));
  plain.platform.mouseEvents = {
      MouseEvent{MouseAction::Press, MouseButton::Left, CursorPos{0, 0}},
      MouseEvent{MouseAction::Release, MouseButton::Left, CursorPos{0, 0}}};
  ASSERT_EQ(plain.Go({mouse, mouse, kF10}), 0);
  EXPECT_EQ(plain.Glyph(1)[0], "#...............");
}

// The mark as the square view shows it: the rectangle's paper shaded, its ink
// and the cursor as ever.
TEST(SelectionMouse, MarkShownWhileDragging) {
  const KeyWord mouse = FakePlatform::kMouseEvent;
  const auto at = [](MouseAction action, uint16_t row, uint16_t column) {
    return MouseEvent{action, MouseButton::Middle, CursorPos{row, column}};
  };
  TypedRun r(FontOf(16, {kCorner}));
  r.platform.mouseEvents = {at(MouseAction::Press, 1, 3), at(MouseAction::Motion, 4, 5)};
  ASSERT_EQ(r.Go({mouse, mouse}), 1);  // the keys run out mid-drag
  ASSERT_TRUE(r.platform.view.markFrom.has_value());
  EXPECT_EQ(*r.platform.view.markFrom, (CursorPos{1, 3}));
  EXPECT_EQ(r.platform.view.markTo, (CursorPos{4, 5}));
  EXPECT_EQ(r.platform.view.cursor, (CursorPos{4, 5}));
}

// The SGR report's Shift bit reaches the event, with the button and motion.
TEST(SelectionMouse, ShiftOfTheReportIsKept) {
  const MouseEvent press = MouseEventOf({4, 0, 0, false});
  EXPECT_TRUE(press.shift);
  EXPECT_EQ(press.button, MouseButton::Left);
  const MouseEvent drag = MouseEventOf({36, 0, 0, false});
  EXPECT_TRUE(drag.shift);
  EXPECT_EQ(drag.action, MouseAction::Motion);
  EXPECT_FALSE(MouseEventOf({32, 0, 0, false}).shift);
}

TEST(DotClipTest, TurnsFourTimesRoundAndFlipsTwiceBack) {
  uint8_t bytes[2 * 16];
  std::fill(std::begin(bytes), std::end(bytes), 0xFF);
  DotGrid grid{bytes, 16, 2};
  grid.Set(0, 0, true);
  grid.Set(0, 1, true);
  grid.Set(2, 0, true);
  const DotClip clip = CopyDots(grid, {0, 0, 2, 1});
  EXPECT_EQ(TurnRight(TurnRight(TurnRight(TurnRight(clip)))), clip);
  EXPECT_EQ(TurnLeft(TurnRight(clip)), clip);
  EXPECT_EQ(FlipAcross(FlipAcross(clip)), clip);
  EXPECT_NE(FlipDown(clip), clip);
  // Pasted near the corner, cut at the edge.
  const DotRect placed = PasteDots(grid, clip, 15, 14);
  EXPECT_EQ(placed, (DotRect{15, 14, 15, 15}));
  EXPECT_TRUE(grid.Ink(15, 14));
  EXPECT_TRUE(grid.Ink(15, 15));
}

}  // namespace
}  // namespace mojikit
