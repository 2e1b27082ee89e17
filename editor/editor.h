// The glyph editor: edits the input font in place, one glyph at a time.
#pragma once

#include "cli/run_state.h"

namespace mojikit {

// Entered by the run sequence for operation E; ends the run itself.
[[noreturn]] void RunEditor(RunState& run);

}  // namespace mojikit
