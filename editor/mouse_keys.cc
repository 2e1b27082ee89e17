/*
 * Turns mouse events into the key words that a keyboard would give for the same edit. ClickKeys
 * hands out queued keys first, then a pending change of the mark, and reads new input when neither
 * waits; a mouse event goes to MouseKeys, which fills the queue through KeysForMouse. The order
 * matters because the way to a dot starts at the view's cursor: the keys of one event have to be
 * read before the next event is worked out.
 */
#include "editor/mouse_keys.h"

#include <cstdlib>

#include "platform/key_codes.h"

namespace mojikit {
namespace {

constexpr KeyWord kAltS = ExtendedKey(kScanAltS);
constexpr KeyWord kUp = ExtendedKey(kScanUp);
constexpr KeyWord kDown = ExtendedKey(kScanDown);
constexpr KeyWord kLeft = ExtendedKey(kScanLeft);
constexpr KeyWord kRight = ExtendedKey(kScanRight);
constexpr KeyWord kIns = ExtendedKey(kScanIns);
constexpr KeyWord kDel = ExtendedKey(kScanDel);

}  // namespace

// With editColumn 20 and width 24, page column 43 is grid column 23 and page column 44 is off the
// grid. A width of 0 turns down every cell, since no row is below 0.
std::optional<GridDot> DotOnGrid(const MouseView& view, std::optional<CursorPos> cell) {
  if (!cell || cell->row >= view.width || cell->column < view.editColumn ||
      cell->column >= view.editColumn + view.width) {
    return std::nullopt;
  }
  return GridDot{cell->row, static_cast<uint16_t>(cell->column - view.editColumn)};
}

void KeysForMouse(const MouseView& view, GridDot to, DotAction action, bool drag,
                  std::deque<KeyWord>& out) {
  const auto mode = static_cast<unsigned>(view.mode);
  const KeyWord act = action == DotAction::Insert ? kIns : kDel;
  // The moves are made in mode 0. From mode m these presses run on past the last mode to 0, and
  // the m presses at the end complete the round back to m; starting in mode 0, neither loop adds a
  // key.
  for (unsigned i = mode; i != 0 && i < kCursorModeCount; ++i) out.push_back(kAltS);
  int row = view.cursor.row;
  int column = view.cursor.column;
  // Along the longer way first, so that a drag's line stays near the straight one.
  while (row != to.row || column != to.column) {
    const int dr = to.row - row;
    const int dc = to.column - column;
    // A tie goes to the column: two down and two right gives Right, Down, Right, Down.
    if (std::abs(dc) >= std::abs(dr)) {
      out.push_back(dc > 0 ? kRight : kLeft);
      column += dc > 0 ? 1 : -1;
    } else {
      out.push_back(dr > 0 ? kDown : kUp);
      row += dr > 0 ? 1 : -1;
    }
    if (drag) out.push_back(act);
  }
  if (!drag) out.push_back(act);
  for (unsigned i = 0; i < mode; ++i) out.push_back(kAltS);
}

void MouseKeys::Mark(const GridDot& from, const GridDot& to) {
  // One key for however many moves came before it was read.
  markChanged_ = true;
  mark_ = MarkGesture{from, to};
}

// The wheel and the buttons past the third (back, forward) do nothing.
void MouseKeys::Take(const MouseEvent& event, const MouseView& view) {
  if (event.action == MouseAction::Release) {
    // Keeps a release that has not been taken yet, even if another comes with nothing held.
    letGo_ = letGo_ || held_.has_value();
    held_.reset();
    markFrom_.reset();
    return;
  }
  if (event.button == MouseButton::Wheel || event.button == MouseButton::Other) return;
  if (view.prompting) {
    held_.reset();
    markFrom_.reset();
    return;
  }
  const std::optional<GridDot> dot = DotOnGrid(view, event.cell);
  if (event.action == MouseAction::Press) {
    // A press off the grid starts no drag either.
    held_.reset();
    markFrom_.reset();
    if (!dot) return;
    if (event.button == MouseButton::Middle || (event.shift && event.button == MouseButton::Left)) {
      markFrom_ = dot;
      Mark(*dot, *dot);
      return;
    }
    if (event.button == MouseButton::Left) held_ = DotAction::Insert;
    if (event.button == MouseButton::Right) held_ = DotAction::Delete;
    if (held_) KeysForMouse(view, *dot, *held_, false, keys_);
    return;
  }
  if (markFrom_ && dot) Mark(*markFrom_, *dot);
  if (!held_ || !dot) return;
  // Without this, a drag that stays in the cursor's cell would queue a full round of Alt-S for
  // nothing in any mode but 0.
  if (dot->row == view.cursor.row && dot->column == view.cursor.column) return;
  KeysForMouse(view, *dot, *held_, true, keys_);
}

std::optional<KeyWord> MouseKeys::NextKey() {
  if (keys_.empty()) return std::nullopt;
  const KeyWord key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<KeyWord> ClickKeys::NextKey() {
  for (;;) {
    if (std::optional<KeyWord> key = mouse_.NextKey()) return keys_.Take(*key);
    if (mouse_.TakeMarkChanged()) return keys_.Take(ExtendedKey(kScanMarkGesture));
    const std::optional<TerminalInput> input = keys_.NextInput();
    if (!input) return std::nullopt;
    if (input->text != 0) continue;  // text only a prompt takes
    if (!input->mouse) return input->key;
    mouse_.Take(*input->mouse, view_);
  }
}

}  // namespace mojikit
