// Which glyph is current, and its way to and from the font file: read, write,
// commit, the steps, the start glyph, bookmarks and the second font.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editor/editor_state.h"

namespace mojikit {

enum class StepDirection { Back, Forward };

// Reads the current glyph of `font` (one of ed.fonts) into its buffer; at the
// end of the file steps back by the last step (Scroll Lock off, beep) and
// reads again. What the file lacks of a glyph is paper; a failed read gives
// paper and a disk error. False when no glyph could be read at all (nowhere
// to step back to).
bool ReadGlyph(EditorState& ed, GlyphFile& font);
// The edited font's current glyph.
inline bool ReadGlyph(EditorState& ed) { return ReadGlyph(ed, ed.fonts.font); }
// The next read of a glyph goes to the file, whatever was read ahead.
void ForgetReadAhead(EditorState& ed);
// The edited font's current glyph goes to the file. Clears GlyphModified once the whole glyph is
// written; a failed or short write leaves it set, marks the glyph unwritten and gives a disk error.
bool WriteGlyph(EditorState& ed);
// The header copy over the font's first 64 bytes; a failure leaves it due.
bool WriteHeaderCopy(EditorState& ed);
void CaptureIfChanged(EditorState& ed);
// Writes a header still due and the current glyph if it changed; false when
// the glyph could not be written.
bool CommitGlyph(EditorState& ed);

// The step keys; false when refused (nothing done, not even a commit) or when
// the commit failed (the glyph stays current).
bool StepGlyphs(EditorState& ed, uint16_t count, StepDirection direction);
bool GoToFirstGlyph(EditorState& ed);

// Makes the /S glyph current: its number, or the glyph of its JIS code in the
// font's layout. Nothing when the font holds it, else the message that says
// why not (no glyph at all, a number past the last glyph, a code it lacks).
std::optional<std::string> ApplyStartGlyph(EditorState& ed);

void StoreBookmark(EditorState& ed, int slot);  // slot 1 to 9
bool GoToBookmark(EditorState& ed, int slot);

// Reads and draws the second font's previous or next glyph; no commit.
void StepSecondFont(EditorState& ed, StepDirection direction);

}  // namespace mojikit
