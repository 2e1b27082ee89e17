// A click or a drag on a dot of the editing grid, as the keys that do the
// same: the cursor's way there, then Ins (left button) or Del (right button).
// Made of key words, it is recorded and played back as any other key.
#pragma once

#include <deque>
#include <optional>

#include "platform/platform.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_screen.h"

namespace mojikit {

enum class MouseAction { Insert, Delete };

// The keys from the editor's `view` to `to`. A click moves and then acts
// once; a drag acts on every cell it passes. The moves go in the cursor mode
// "reg" (Alt-S there and back again), so that they leave no trail.
void KeysForMouse(const EditorView& view, GridDot to, MouseAction action, bool drag,
                  std::deque<KeyWord>& out);

// What the full screen keeps of the mouse between two reports: the button
// held, for a drag.
class MouseKeys {
 public:
  // The keys that `report` stands for, on the terminal cells `screen` showed.
  void Take(const MouseReport& report, const TerminalScreen& screen, const EditorView& view,
            std::deque<KeyWord>& out);
  void Reset() { held_.reset(); }

 private:
  std::optional<MouseAction> held_;
};

}  // namespace mojikit
