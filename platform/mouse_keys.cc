/*
 * Turns mouse reports into editor keystrokes: a press picks insert or delete and holds it, and
 * motion reports repeat that action along the path until release. The keys are relative to
 * view.cursor and view.mode, so the view must already reflect keys queued earlier.
 */
#include "platform/mouse_keys.h"

#include <cstdlib>
#include <string_view>

namespace mojikit {
namespace {

constexpr KeyWord kAltS = 0x1F00;
constexpr KeyWord kUp = 0x4800;
constexpr KeyWord kDown = 0x5000;
constexpr KeyWord kLeft = 0x4B00;
constexpr KeyWord kRight = 0x4D00;
constexpr KeyWord kIns = 0x5200;
constexpr KeyWord kDel = 0x5300;
constexpr std::string_view kModeLetters = "rIDN";
constexpr unsigned kModes = 4;
constexpr unsigned kLeftButton = 0;
constexpr unsigned kRightButton = 2;

}  // namespace

void KeysForMouse(const EditorView& view, GridDot to, MouseAction action, bool drag,
                  std::deque<KeyWord>& out) {
  const size_t found = kModeLetters.find(view.mode);
  const unsigned mode = found == std::string_view::npos ? 0 : static_cast<unsigned>(found);
  const KeyWord act = action == MouseAction::Insert ? kIns : kDel;
  // Alt-S steps round the four modes; this reaches index 0 before moving, and the last loop steps
  // back. From 'D' (index 2) that is two presses here and two at the end.
  for (unsigned i = mode; i != 0 && i < kModes; ++i) out.push_back(kAltS);
  int row = view.cursor.row;
  int column = view.cursor.column;
  // Along the longer way first, so that a drag's line stays near the straight one.
  while (row != to.row || column != to.column) {
    const int dr = to.row - row;
    const int dc = to.column - column;
    // Ties go sideways: 3 down and 1 right gives down, down, right, down.
    if (std::abs(dc) >= std::abs(dr)) {
      out.push_back(dc > 0 ? kRight : kLeft);
      column += dc > 0 ? 1 : -1;
    } else {
      out.push_back(dr > 0 ? kDown : kUp);
      row += dr > 0 ? 1 : -1;
    }
    // The starting dot gets no action in a drag, only each dot stepped onto.
    if (drag) out.push_back(act);
  }
  if (!drag) out.push_back(act);
  for (unsigned i = 0; i < mode; ++i) out.push_back(kAltS);
}

void MouseKeys::Take(const MouseReport& report, const TerminalScreen& screen,
                     const EditorView& view, std::deque<KeyWord>& out) {
  if (report.release) {
    held_.reset();
    return;
  }
  if (report.button & kMouseWheel) return;
  if (view.prompting) {
    held_.reset();
    return;
  }
  const unsigned button = report.button & 3;
  const bool motion = (report.button & kMouseMotion) != 0;
  const std::optional<GridDot> dot = screen.DotAt(report.row, report.column);
  if (!motion) {
    // A press off the grid starts no drag either.
    held_.reset();
    if (!dot) return;
    if (button == kLeftButton) held_ = MouseAction::Insert;
    if (button == kRightButton) held_ = MouseAction::Delete;
    if (held_) KeysForMouse(view, *dot, *held_, false, out);
    return;
  }
  // Motion off the grid keeps the held action, so the drag resumes from the cursor on return.
  if (!held_ || !dot) return;
  if (dot->row == view.cursor.row && dot->column == view.cursor.column) return;
  KeysForMouse(view, *dot, *held_, true, out);
}

}  // namespace mojikit
