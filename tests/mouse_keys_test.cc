// Mouse reports from the terminal, and the editor keys a click or a drag
// stands for.
#include "platform/mouse_keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace mojikit {
namespace {

// A key word has the scan code in its high byte and 0 in its low byte, as the PC BIOS reports keys
// that yield no character.
constexpr KeyWord kAltS = 0x1F00, kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00, kRight = 0x4D00,
                  kIns = 0x5200, kDel = 0x5300;

// An SGR report is ESC [ < button ; column ; row, closed by M for a press or m for a release.
// Column comes first and both count from 1, while MouseReport has the row first and counts from 0,
// so "0;11;3M" becomes {0, 2, 10, false}.
TEST(DecodeMouse, SgrReportsAndWhatIsNotOne) {
  struct {
    std::string_view bytes;
    // Decides the fate of an unfinished report: with more input to come it waits and takes no
    // bytes, otherwise its 7 bytes are consumed as Ignored.
    bool more;
    std::optional<DecodeStatus> status;  // nothing: not a mouse report
    MouseReport report;
    size_t length;
  } const cases[] = {
      {"\x1b[<0;11;3M", false, DecodeStatus::Mouse, {0, 2, 10, false}, 10},
      {"\x1b[<2;1;1m", false, DecodeStatus::Mouse, {2, 0, 0, true}, 9},
      {"\x1b[<32;200;60Mx", false, DecodeStatus::Mouse, {32, 59, 199, false}, 13},
      {"\x1b[<0;11", true, DecodeStatus::NeedMore, {}, 0},
      {"\x1b[<0;11", false, DecodeStatus::Ignored, {}, 7},
      {"\x1b[<0;0;3M", false, DecodeStatus::Ignored, {}, 9},  // columns count from 1
      {"\x1b[<0;3M", false, DecodeStatus::Ignored, {}, 7},
      {"\x1b[A", false, std::nullopt, {}, 0},
      {"\x1b[", true, std::nullopt, {}, 0},  // DecodeKey waits for the rest
  };
  for (const auto& c : cases) {
    const std::optional<DecodedKey> got = DecodeMouse(c.bytes, c.more);
    // The ESC byte is left out of the failure text so that it does not reach the terminal that
    // shows it.
    ASSERT_EQ(got.has_value(), c.status.has_value()) << c.bytes.substr(1);
    if (!got) continue;
    EXPECT_EQ(got->status, *c.status) << c.bytes.substr(1);
    EXPECT_EQ(got->length, c.length) << c.bytes.substr(1);
    if (got->status == DecodeStatus::Mouse) {
      EXPECT_EQ(got->mouse, c.report) << c.bytes.substr(1);
    }
  }
}

EditorView At(uint16_t row, uint16_t column, char mode = 'r') {
  EditorView view;
  view.width = 16;
  view.dotChar = 0xB2;
  view.cursor = {row, column};
  view.mode = mode;
  return view;
}

// The expected paths step along the axis with more distance left, and along the columns on a tie.
// From (0, 0) to (2, 3) the distances left run 2 and 3, 2 and 2, 2 and 1, 1 and 1, 1 and 0, which
// gives right, right, down, right, down. Alt-S goes round four modes, so the presses before and
// after the move add up to four and restore the mode: three and one from 'I', two and two from
// 'D', one and three from 'N'.
TEST(KeysForMouse, MovesInRegThenActs) {
  struct {
    const char* what;
    EditorView view;
    GridDot to;
    MouseAction action;
    // A drag acts after every step but not on the dot it starts from; a click acts once, on
    // arrival.
    bool drag;
    std::vector<KeyWord> keys;
  } const cases[] = {
      {"click",
       At(0, 0),
       {2, 3},
       MouseAction::Insert,
       false,
       {kRight, kRight, kDown, kRight, kDown, kIns}},
      {"click on the cursor", At(5, 5), {5, 5}, MouseAction::Delete, false, {kDel}},
      {"back and up", At(4, 2), {1, 1}, MouseAction::Delete, false, {kUp, kUp, kLeft, kUp, kDel}},
      {"in Ins",
       At(0, 0, 'I'),
       {0, 1},
       MouseAction::Insert,
       false,
       {kAltS, kAltS, kAltS, kRight, kIns, kAltS}},
      {"in NEG",
       At(0, 1, 'N'),
       {0, 0},
       MouseAction::Delete,
       false,
       {kAltS, kLeft, kDel, kAltS, kAltS, kAltS}},
      {"drag",
       At(3, 3),
       {4, 5},
       MouseAction::Insert,
       true,
       {kRight, kIns, kRight, kIns, kDown, kIns}},
      {"drag in Del",
       At(3, 3, 'D'),
       {3, 4},
       MouseAction::Delete,
       true,
       {kAltS, kAltS, kRight, kDel, kAltS, kAltS}},
  };
  for (const auto& c : cases) {
    std::deque<KeyWord> keys;
    KeysForMouse(c.view, c.to, c.action, c.drag, keys);
    EXPECT_EQ(std::vector<KeyWord>(keys.begin(), keys.end()), c.keys) << c.what;
  }
}

// Press, motion with the button held and release, on the cells a square
// view of 16 dots shows (two columns a dot).
TEST(MouseKeys, ClickDragAndRelease) {
  TextScreen page(50, 80);
  TerminalScreen screen;
  screen.SetSize(24, 80);
  screen.SetEditorView(At(0, 0));
  screen.Update(page, "");
  MouseKeys mouse;
  std::deque<KeyWord> keys;
  // No editor runs here to obey the keys, so each call passes the view with the cursor where the
  // earlier keys would have left it. Clearing the queue first keeps the results of two calls
  // apart.
  auto take = [&](MouseReport report, EditorView view) {
    keys.clear();
    mouse.Take(report, screen, view, keys);
    return std::vector<KeyWord>(keys.begin(), keys.end());
  };
  using V = std::vector<KeyWord>;
  EXPECT_EQ(take({0, 1, 3, false}, At(0, 0)), (V{kRight, kDown, kIns}));  // dot (1, 1)
  EXPECT_EQ(take({32, 1, 2, false}, At(1, 1)), V{});                      // the same dot
  EXPECT_EQ(take({32, 1, 4, false}, At(1, 1)), (V{kRight, kIns}));        // dot (1, 2)
  EXPECT_EQ(take({0, 1, 4, true}, At(1, 2)), V{});                        // release
  EXPECT_EQ(take({32, 1, 8, false}, At(1, 2)), V{});                      // moved, no button
  EXPECT_EQ(take({2, 0, 0, false}, At(1, 2)), (V{kLeft, kLeft, kUp, kDel}));
  // 34 is the motion bit 32 plus button 2, so it continues the right press of the call before.
  EXPECT_EQ(take({34, 0, 2, false}, At(0, 0)), (V{kRight, kDel}));  // right-drag
  EXPECT_EQ(take({1, 0, 0, false}, At(0, 1)), V{});                 // middle button
  EXPECT_EQ(take({64, 0, 0, false}, At(0, 1)), V{});                // wheel
  EXPECT_EQ(take({0, 20, 0, false}, At(0, 1)), V{});                // below the grid
  // The press at row 20 hit no dot, so this motion does nothing although it is over the grid.
  EXPECT_EQ(take({32, 2, 0, false}, At(0, 1)), V{});  // a drag that began off the grid
}

}  // namespace
}  // namespace mojikit
