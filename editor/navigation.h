// Which glyph is current, and its way to and from the font file: read, write,
// commit, the steps, the start glyph, bookmarks and the second font.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"

namespace mojikit {

enum class StepDirection { Back, Forward };

// Reads the active record's glyph; at the end of the file steps back by the
// last step (Scroll Lock off, beep) and reads again. False when no glyph could
// be read at all (nowhere to step back to).
bool ReadGlyph(EditorState& ed);
void WriteGlyph(EditorState& ed);  // clears GlyphModified
void CaptureIfChanged(EditorState& ed);
void CommitGlyph(EditorState& ed);

// The step keys; false when refused (nothing done, not even a commit).
bool StepGlyphs(EditorState& ed, uint16_t count, StepDirection direction);
void GoToFirstGlyph(EditorState& ed);

// The /S glyph, or the font's last one (with a beep) when it lies past the
// end. False when the font holds no glyph.
bool ApplyStartGlyph(EditorState& ed);

void StoreBookmark(EditorState& ed, int slot);  // slot 1 to 9
void GoToBookmark(EditorState& ed, int slot);

// Reads and draws the second font's previous or next glyph; no commit.
void StepSecondFont(EditorState& ed, StepDirection direction);

}  // namespace mojikit
