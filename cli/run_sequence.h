// From the parsed options to the first glyph: open and check the fonts, apply
// the header edits, then enter the editor or prepare the output font and run
// the batch operation. Never returns.
#pragma once

#include "core/run_state.h"

namespace mojikit {

[[noreturn]] void RunSequence(RunState& run);

// The output font's name: the input name less its last character, or "KAZ".
std::string OutputName(const RunOptions& options);

}  // namespace mojikit
