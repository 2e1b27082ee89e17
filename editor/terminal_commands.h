// The keys that only a terminal gives the editor: undo, redo and go to. They
// act on what the square view shows, are never recorded in a macro and mean
// nothing in a key stream of /M or a macro played, where the keys keep the
// meaning the PC gave them.
#pragma once

#include <cstdint>
#include <string>

#include "core/key_reader.h"
#include "editor/undo.h"

namespace mojikit {

struct EditorState;

// What the terminal's keys keep between two keys.
struct TerminalTools {
  GlyphHistory history;
  std::string note;  // a message on the terminal's own status row, until the next key
  // Where the last key came from, and where the macro recording stood before it.
  bool fromTerminal = false;
  bool recordingBefore = false;
  uint16_t macroPointerBefore = 0;
};

// The key about to be read comes from the terminal: not from /M or a macro.
bool KeyFromTerminal(const EditorState& ed);

// Before the main loop reads a key: the glyph as shown becomes a step of its
// history when it changed.
void BeforeTerminalKey(EditorState& ed);

enum class TerminalOutcome {
  NotMine,  // a key of the PC's map: dispatch it
  Done,     // taken; wait for the next key
  Read,     // taken, and another glyph is current: read it
};

// Takes the key read after BeforeTerminalKey when it is one of the terminal's own.
TerminalOutcome TakeTerminalKey(EditorState& ed, Key key);

// The glyphs the font holds, found by probing its end.
uint32_t FontGlyphCount(EditorState& ed);

}  // namespace mojikit
