// The glyph editor: edits the input font in place, one glyph at a time.
#pragma once

#include "core/run_state.h"
#include "editor/editor_state.h"

namespace mojikit {

// Entered by the run sequence for operation E with the fonts it opened; ends
// the run itself.
[[noreturn]] void RunEditor(RunState& run, const EditorFonts& fonts);

// The next key, from a playing macro or else the run's keys (recorded while a
// macro records). The end of /M input leaves the editor as F2 would, but
// without a word.
Key ReadEditorKey(EditorState& ed);

// Alt-S: the next cursor mode, named on the status row.
void NextCursorMode(EditorState& ed);

// Closes the fonts, leaves the editor's screen, says "Bye." and ends the run;
// or, when an edit could not be written to the font, says which on standard
// error and ends with exit code 1.
[[noreturn]] void LeaveEditor(EditorState& ed);

}  // namespace mojikit
