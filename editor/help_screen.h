// The help screen of F1: the framed key summary over the grid, one key, and
// the glyph shown again as it was.
#pragma once

#include <string>

#include "core/key_reader.h"
#include "editor/editor_state.h"

namespace mojikit {

// 24 framed lines of 77 characters, each ended by CR LF.
const std::string& HelpText();

// Shows the help, waits for a key and restores the glyph view, the pending
// edits and flags included. The key is for the caller to dispatch.
Key ShowHelp(EditorState& ed);

}  // namespace mojikit
