// The keys that only a terminal gives the editor: undo, redo, go to, the
// preview's text and the selection's. They
// act on what the square view shows, are never recorded in a macro and mean
// nothing in a key stream of /M or a macro played, where the keys keep the
// meaning the PC gave them.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "core/key_reader.h"
#include "editor/selection.h"
#include "editor/undo.h"

namespace mojikit {

struct EditorState;

// What the terminal's keys keep between two keys.
struct TerminalTools {
  GlyphHistory history;
  Selection selection;
  std::string note;             // a message on the terminal's own status row, until the next key
  std::bitset<9> bookmarksSet;  // Alt-1 to Alt-9 since the start
  // The glyphs of the preview's text (0: none in the font for its character);
  // empty: the glyph among its neighbours.
  std::vector<uint32_t> previewGlyphs;
  bool leaveAsked = false;  // F2 has asked about a changed glyph
  // The glyph as the file has it after F8, while the screen still shows it:
  // its flags may stay set, but it shows no change.
  uint64_t reloadedAt = 0;
  GlyphHistory::Picture reloaded;
  // The glyph before the key, for what the key wrote.
  uint16_t glyphBefore = 0;
  bool changedBefore = false;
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

// After the key's command: what it did, said on the terminal's status row.
void AfterTerminalKey(EditorState& ed, Key key);

// Whether the glyph shows changes not written: the flags, less an F8 since.
bool ShowsChanges(EditorState& ed);

// The glyphs the font holds, found by probing its end.
uint32_t FontGlyphCount(EditorState& ed);

}  // namespace mojikit
