// The help screen of F1: the framed key summary over the grid, one key, and
// the glyph shown again as it was.
#pragma once

#include <string>
#include <vector>

#include "core/key_reader.h"
#include "editor/editor_state.h"

namespace mojikit {

// 24 framed lines of 77 characters, each ended by CR LF.
const std::string& HelpText();

// The help of the square view: every key of the editor in two columns, 22
// framed rows of 80 code page 437 characters, so that 80 x 24 shows it whole
// with the status rows under it.
const std::vector<std::string>& HelpOverlay();

// Shows the help, waits for a key and restores the glyph view, the pending
// edits and flags included. The key is for the caller to dispatch. Keys typed
// at a terminal that shows the square view get the overlay, which leaves the
// page as it was; otherwise the text goes onto the page.
Key ShowHelp(EditorState& ed);

}  // namespace mojikit
