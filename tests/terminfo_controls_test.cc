// The terminal's controls as terminfo describes them.
#include "platform/posix/terminfo_controls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace mojikit {
namespace {

// The controls for `term`, TERM put back as it was afterwards.
TerminalControls ControlsFor(const char* term) {
  const char* before = std::getenv("TERM");
  const std::string saved = before != nullptr ? before : "";
  setenv("TERM", term, 1);
  const TerminalControls controls = LoadTerminalControls(-1);
  if (before != nullptr) {
    setenv("TERM", saved.c_str(), 1);
  } else {
    unsetenv("TERM");
  }
  return controls;
}

// vt100's entry pads nearly every control; none of it may be sent.
TEST(TerminalControls, Vt100EntryLosesItsPadding) {
  const TerminalControls controls = ControlsFor("vt100");
  for (const std::string& sent :
       {controls.enterScreen, controls.leaveScreen, controls.clearScreen, controls.hideCursor,
        controls.showCursor, controls.resetAttributes, controls.MoveTo(3, 7)}) {
    EXPECT_EQ(sent.find("$<"), std::string::npos) << sent;
  }
  EXPECT_EQ(controls.clearScreen, "\x1b[H\x1b[J");
  EXPECT_EQ(controls.MoveTo(3, 7), "\x1b[4;8H");
}

// A terminal whose cursor address is not ANSI's keeps its own, and moves
// by it with no terminal description loaded.
TEST(TerminalControls, Vt52MovesByItsOwnCursorAddress) {
  const TerminalControls controls = ControlsFor("vt52");
  ASSERT_FALSE(controls.cursorAddress.empty());
  EXPECT_EQ(controls.MoveTo(3, 7), "\x1bY#'");
  EXPECT_EQ(controls.MoveTo(0, 0), "\x1bY  ");
}

}  // namespace
}  // namespace mojikit
