// The terminal's controls as terminfo describes them.
#include "platform/posix/terminfo_controls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace mojikit {
namespace {

// The environment variable set to `value` (unset for nullptr) while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* before = std::getenv(name);
    if (before != nullptr) saved_ = before;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// The controls for `term` (and COLORTERM), both put back as they were afterwards.
TerminalControls ControlsFor(const char* term, const char* colourTerm = nullptr) {
  const ScopedEnv termVariable("TERM", term);
  const ScopedEnv colourVariable("COLORTERM", colourTerm);
  return LoadTerminalControls(-1);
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

// The colours the square view takes: terminfo's count, and direct colour
// where COLORTERM says so.
TEST(TerminalControls, ColourSetFromTerminfoAndColorterm) {
  struct Case {
    const char* term;
    const char* colourTerm;
    bool colour, many, direct;
  };
  for (const Case& c :
       {Case{"xterm", nullptr, true, false, false},
        Case{"xterm-256color", nullptr, true, true, false},
        Case{"xterm", "truecolor", true, true, true},
        Case{"xterm-256color", "24bit", true, true, true}, Case{"xterm", "yes", true, false, false},
        Case{"xterm-mono", nullptr, false, false, false}}) {
    const TerminalControls controls = ControlsFor(c.term, c.colourTerm);
    SCOPED_TRACE(std::string(c.term) + " " + (c.colourTerm ? c.colourTerm : "-"));
    EXPECT_EQ(controls.colour, c.colour);
    EXPECT_EQ(controls.manyColours, c.many);
    EXPECT_EQ(controls.directColour, c.direct);
  }
}

}  // namespace
}  // namespace mojikit
