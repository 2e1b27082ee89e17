#include "platform/posix/terminfo_controls.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/terminal/terminfo_string.h"

// terminfo's header defines names such as `columns` and `lines` as macros, so
// it comes after everything that uses those words.
#include <term.h>

namespace mojikit {
namespace {

bool IsAnsiCursorAddress(std::string_view cup) {
  return ExpandCapability(cup, 0, 0) == "\x1b[1;1H" &&
         ExpandCapability(cup, 9, 19) == "\x1b[10;20H";
}

bool TakeCapability(const char* name, std::string& into) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1) || *value == '\0') {
    return false;
  }
  into = WithoutPadding(value);
  return !into.empty();
}

}  // namespace

TerminalControls LoadTerminalControls(int fd) {
  TerminalControls controls;
  // One terminal description at a time: a second start must not leak the first.
  if (cur_term != nullptr) del_curterm(cur_term);
  int error = 0;
  if (setupterm(nullptr, fd, &error) != 0) return controls;  // 0 is OK
  TakeCapability("smcup", controls.enterScreen);
  TakeCapability("rmcup", controls.leaveScreen);
  TakeCapability("clear", controls.clearScreen);
  TakeCapability("civis", controls.hideCursor);
  TakeCapability("cnorm", controls.showCursor);
  TakeCapability("sgr0", controls.resetAttributes);
  controls.colour = tigetnum("colors") >= 8;
  const char* colourTerm = std::getenv("COLORTERM");
  const std::string_view direct = colourTerm != nullptr ? colourTerm : "";
  controls.directColour = direct == "truecolor" || direct == "24bit";
  controls.manyColours = tigetnum("colors") >= 256 || controls.directColour;
  std::string cup;
  if (TakeCapability("cup", cup) && !IsAnsiCursorAddress(cup)) controls.cursorAddress = cup;
  del_curterm(cur_term);
  return controls;
}

}  // namespace mojikit
