// The terminal's control strings as terminfo describes $TERM, handed to the
// terminal model, which uses no library itself.
#pragma once

#include "platform/terminal/terminal_screen.h"

namespace mojikit {

// The controls terminfo knows for $TERM on `fd` (ANSI for what it lacks);
// nothing stays loaded afterwards.
TerminalControls LoadTerminalControls(int fd);

}  // namespace mojikit
