// What a click or a drag on a dot of the editing grid means: the keys that
// do the same, the cursor's way there, then Ins (left button) or Del (right
// button). Made of key words, it is recorded and played back as any other key.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "core/key_reader.h"
#include "editor/cursor_modes.h"
#include "platform/platform.h"

namespace mojikit {

// Where the editor has its grid and cursor, as a click is read: set with
// every description of the view.
struct MouseView {
  uint16_t width = 0;  // the grid's dots a side; 0 while the page shows no glyph
  uint16_t editColumn = 0;
  CursorPos cursor;  // inside the grid
  CursorMode mode = CursorMode::Regular;
  bool prompting = false;  // a prompt waits for its answer: a click stands for no keys
};

// A dot of the editing grid, as a click names it.
struct GridDot {
  uint16_t row = 0;
  uint16_t column = 0;
  bool operator==(const GridDot&) const = default;
};

// The grid's dot on page cell `cell`, if it is one.
std::optional<GridDot> DotOnGrid(const MouseView& view, std::optional<CursorPos> cell);

enum class DotAction { Insert, Delete };

// The keys from the cursor of `view` to `to`. A click moves and then acts
// once; a drag acts on every cell it passes. The moves go in the cursor mode
// "reg" (Alt-S there and back again), so that they leave no trail.
void KeysForMouse(const MouseView& view, GridDot to, DotAction action, bool drag,
                  std::deque<KeyWord>& out);

// The key word that stands for a change of the rectangle marked with the
// mouse; no keyboard gives it. Only the terminal's own keys take it.
inline constexpr uint8_t kScanMarkGesture = 0xF7;

// A rectangle dragged with Shift and the left button, or with the middle
// button: where the drag began and where it is.
struct MarkGesture {
  GridDot from;
  GridDot to;
  bool operator==(const MarkGesture&) const = default;
};

// The mouse between two events (the button held, for a drag) and the keys
// of a click still to be read.
class MouseKeys {
 public:
  // The keys that `event` stands for with the editor's `view`, queued.
  void Take(const MouseEvent& event, const MouseView& view);
  std::optional<KeyWord> NextKey();
  bool empty() const { return keys_.empty(); }
  // A drag is on, or a click's keys wait: undo takes the gesture as one step.
  bool busy() const { return held_.has_value() || !keys_.empty(); }
  // Whether a held button was let go since the last call.
  bool TakeLetGo() { return std::exchange(letGo_, false); }
  // Whether the marked rectangle changed since the last call: the editor then
  // reads kScanMarkGesture, and takes the rectangle dragged so far.
  bool TakeMarkChanged() { return std::exchange(markChanged_, false); }
  std::optional<MarkGesture> TakeMark() { return std::exchange(mark_, std::nullopt); }

 private:
  void Mark(const GridDot& from, const GridDot& to);

  std::optional<DotAction> held_;
  std::optional<GridDot> markFrom_;  // a marking drag is on
  std::optional<MarkGesture> mark_;  // not yet taken
  bool markChanged_ = false;
  bool letGo_ = false;
  std::deque<KeyWord> keys_;
};

// The editor's keys before its macro player: the run's keys, and for a
// click the keys it stands for, made from the view described when the click
// is read, so that the keys before it have moved the cursor already.
class ClickKeys final : public KeySource {
 public:
  ClickKeys(RunKeys& keys, const MouseView& view) : keys_(keys), view_(view) {}
  std::optional<KeyWord> NextKey() override;
  MouseKeys& mouse() { return mouse_; }

 private:
  RunKeys& keys_;
  const MouseView& view_;
  MouseKeys mouse_;
};

}  // namespace mojikit
