// Whole-glyph commands and the ten store slots. The commands that change the
// current glyph buffer take pending screen edits in first and mark it modified.
#pragma once

#include "editor/editor_state.h"
#include "font/bitmap_ops.h"

namespace mojikit {

void MoveDots(EditorState& ed, Direction direction);
// Left or right only, rows 0 to the cursor row: slants the glyph.
void MoveUpperDots(EditorState& ed, Direction direction);
void RotateGlyph(EditorState& ed);     // a quarter turn to the left
void DoubleTopHalf(EditorState& ed);   // top half at double height
void DoubleLeftHalf(EditorState& ed);  // left half at double width
void MirrorTopHalf(EditorState& ed);   // pointed with Scroll Lock on, flat otherwise
void RestoreBackground(EditorState& ed);

// Slots are numbered 1 to 10.
void StoreSlot(EditorState& ed, int slot);     // the screen as shown, into the slot
void RetrieveSlot(EditorState& ed, int slot);  // the slot on a fresh grid
void XorSlot(EditorState& ed);                 // slot 9's ink toggled in the glyph
void SuperimposeSlot(EditorState& ed);         // slot 10's ink over the screen

}  // namespace mojikit
