// What a click or a drag on the editing grid means: the editor keys it
// stands for, from the cells the terminal reports.
#include "editor/mouse_keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_screen.h"
#include "tests/editor_test_support.h"

namespace mojikit {
namespace {

using editor_test::kAltS;
using editor_test::kDel;
using editor_test::kDown;
using editor_test::kIns;
using editor_test::kLeft;
using editor_test::kRight;
using editor_test::kUp;
using Keys = std::vector<KeyWord>;

MouseView At(uint16_t row, uint16_t column, CursorMode mode = CursorMode::Regular) {
  return {16, 0, {row, column}, mode, false};
}

TEST(KeysForMouse, MovesInRegThenActs) {
  struct {
    const char* what;
    MouseView view;
    GridDot to;
    DotAction action;
    bool drag;
    Keys keys;
  } const cases[] = {
      {"click",
       At(0, 0),
       {2, 3},
       DotAction::Insert,
       false,
       {kRight, kRight, kDown, kRight, kDown, kIns}},
      {"click on the cursor", At(5, 5), {5, 5}, DotAction::Delete, false, {kDel}},
      {"back and up", At(4, 2), {1, 1}, DotAction::Delete, false, {kUp, kUp, kLeft, kUp, kDel}},
      {"in Ins",
       At(0, 0, CursorMode::Insert),
       {0, 1},
       DotAction::Insert,
       false,
       {kAltS, kAltS, kAltS, kRight, kIns, kAltS}},
      {"in NEG",
       At(0, 1, CursorMode::Negative),
       {0, 0},
       DotAction::Delete,
       false,
       {kAltS, kLeft, kDel, kAltS, kAltS, kAltS}},
      {"drag",
       At(3, 3),
       {4, 5},
       DotAction::Insert,
       true,
       {kRight, kIns, kRight, kIns, kDown, kIns}},
      {"drag in Del",
       At(3, 3, CursorMode::Delete),
       {3, 4},
       DotAction::Delete,
       true,
       {kAltS, kAltS, kRight, kDel, kAltS, kAltS}},
  };
  for (const auto& c : cases) {
    std::deque<KeyWord> keys;
    KeysForMouse(c.view, c.to, c.action, c.drag, keys);
    EXPECT_EQ(Keys(keys.begin(), keys.end()), c.keys) << c.what;
  }
}

TEST(DotOnGrid, OnlyTheEditingGridsCells) {
  MouseView view = At(0, 0);
  view.editColumn = 2;
  EXPECT_EQ(DotOnGrid(view, CursorPos{3, 2}), (GridDot{3, 0}));
  EXPECT_EQ(DotOnGrid(view, CursorPos{15, 17}), (GridDot{15, 15}));
  EXPECT_EQ(DotOnGrid(view, CursorPos{3, 1}), std::nullopt);
  EXPECT_EQ(DotOnGrid(view, CursorPos{3, 18}), std::nullopt);
  EXPECT_EQ(DotOnGrid(view, CursorPos{16, 2}), std::nullopt);  // the status row
  EXPECT_EQ(DotOnGrid(view, std::nullopt), std::nullopt);
  view.width = 0;  // the help
  EXPECT_EQ(DotOnGrid(view, CursorPos{3, 2}), std::nullopt);
}

// Press, motion with the button held and release, as SGR reports on the
// cells a square view of 16 dots shows (two columns a dot).
TEST(MouseKeys, ClickDragAndRelease) {
  TextScreen page(50, 80);
  TerminalScreen screen;
  screen.SetSize(24, 80);
  DotView shown;
  shown.width = 16;
  screen.SetDotView(shown);
  screen.Update(page, "");
  MouseKeys mouse;
  auto take = [&](MouseReport report, MouseView view) {
    MouseEvent event = MouseEventOf(report);
    event.cell = screen.PageCellAt(report.row, report.column);
    mouse.Take(event, view);
    Keys keys;
    while (std::optional<KeyWord> key = mouse.NextKey()) keys.push_back(*key);
    return keys;
  };
  // The grid starts at row 1 and column 1, inside its frame.
  EXPECT_EQ(take({0, 2, 4, false}, At(0, 0)), (Keys{kRight, kDown, kIns}));  // dot (1, 1)
  EXPECT_EQ(take({32, 2, 3, false}, At(1, 1)), Keys{});                      // the same dot
  EXPECT_EQ(take({32, 2, 5, false}, At(1, 1)), (Keys{kRight, kIns}));        // dot (1, 2)
  EXPECT_EQ(take({0, 2, 5, true}, At(1, 2)), Keys{});                        // release
  EXPECT_EQ(take({32, 2, 9, false}, At(1, 2)), Keys{});                      // moved, no button
  EXPECT_EQ(take({2, 1, 1, false}, At(1, 2)), (Keys{kLeft, kLeft, kUp, kDel}));
  EXPECT_EQ(take({34, 1, 3, false}, At(0, 0)), (Keys{kRight, kDel}));  // right-drag
  EXPECT_EQ(take({1, 1, 1, false}, At(0, 1)), Keys{});                 // middle button
  EXPECT_EQ(take({64, 1, 1, false}, At(0, 1)), Keys{});                // wheel
  EXPECT_EQ(take({0, 20, 1, false}, At(0, 1)), Keys{});                // below the grid
  EXPECT_EQ(take({0, 0, 1, false}, At(0, 1)), Keys{});                 // on the frame
  EXPECT_EQ(take({0, 1, 0, false}, At(0, 1)), Keys{});
  EXPECT_EQ(take({32, 3, 1, false}, At(0, 1)), Keys{});  // a drag that began off the grid
}

// The back and forward buttons (SGR 128 and 129) do nothing: no dot, no
// drag, and a drag of the left button goes on past them.
TEST(MouseKeys, ButtonsPastTheThirdDoNothing) {
  auto event = [](MouseAction action, MouseButton button, uint16_t row, uint16_t column) {
    return MouseEvent{action, button, CursorPos{row, column}};
  };
  for (const MouseButton extra : {MouseButton::Other, MouseButton::Wheel}) {
    MouseKeys mouse;
    mouse.Take(event(MouseAction::Press, extra, 2, 3), At(0, 0));
    EXPECT_TRUE(mouse.empty());
    mouse.Take(event(MouseAction::Motion, extra, 2, 4), At(0, 0));
    EXPECT_TRUE(mouse.empty());
    mouse.Take(event(MouseAction::Press, MouseButton::Left, 0, 1), At(0, 0));
    EXPECT_EQ(mouse.NextKey(), kRight);
    EXPECT_EQ(mouse.NextKey(), kIns);
    mouse.Take(event(MouseAction::Press, extra, 5, 5), At(0, 1));
    EXPECT_TRUE(mouse.empty());
    mouse.Take(event(MouseAction::Motion, MouseButton::Left, 0, 2), At(0, 1));
    EXPECT_EQ(mouse.NextKey(), kRight);
    EXPECT_EQ(mouse.NextKey(), kIns);
    EXPECT_TRUE(mouse.empty());
  }
}

// A prompt waiting for its answer takes no click, and ends a drag.
TEST(MouseKeys, APromptTakesNoClick) {
  MouseKeys mouse;
  MouseView view = At(0, 0);
  mouse.Take({MouseAction::Press, MouseButton::Left, CursorPos{0, 0}}, view);
  EXPECT_EQ(mouse.NextKey(), kIns);
  view.prompting = true;
  mouse.Take({MouseAction::Motion, MouseButton::Left, CursorPos{0, 1}}, view);
  mouse.Take({MouseAction::Press, MouseButton::Left, CursorPos{0, 1}}, view);
  EXPECT_TRUE(mouse.empty());
  view.prompting = false;
  mouse.Take({MouseAction::Motion, MouseButton::Left, CursorPos{0, 2}}, view);
  EXPECT_TRUE(mouse.empty());
}

// A whole run: the events come from the platform, the editor makes the keys.
TEST(MouseKeys, ClicksInARunPutInTheirDotsOnly) {
  using editor_test::kF10;
  const uint16_t w = 16;
  FakePlatform platform;
  platform.files[editor_test::kFontName] =
      editor_test::FontOf(w, {editor_test::PaperGlyph(w), editor_test::PaperGlyph(w)});
  const KeyWord mouse = FakePlatform::kMouseEvent;
  platform.keyPresses = {mouse, mouse, mouse, mouse, mouse, kF10};
  platform.mouseEvents = {
      {MouseAction::Press, MouseButton::Left, CursorPos{2, 3}},
      {MouseAction::Release, MouseButton::Left, CursorPos{2, 3}},
      {MouseAction::Press, MouseButton::Other, CursorPos{5, 5}},  // back
      {MouseAction::Press, MouseButton::Left, CursorPos{3, 39}},  // off the grid
      {MouseAction::Motion, MouseButton::Left, CursorPos{4, 4}},  // no drag began
  };
  EXPECT_EQ(RunMojikit(platform, std::string(editor_test::kFontName) + " /E\r"), 0);
  const editor_test::Bytes glyph =
      editor_test::GlyphAt(platform.files.at(editor_test::kFontName), w, 1);
  editor_test::Picture expected(w, std::string(w, '.'));
  expected[2][3] = '#';
  EXPECT_EQ(editor_test::PictureOf(w, glyph), expected);
  EXPECT_EQ(platform.view.cursor, (CursorPos{2, 3}));
}

}  // namespace
}  // namespace mojikit
