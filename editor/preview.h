// The glyph at 1x among its neighbours in the font (or a text of the user's),
// as a terminal shows it beside the square view: half blocks, two dots high a
// character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "font/glyph_buffer.h"

namespace mojikit {

struct EditorState;

// Glyphs side by side, `gap` columns of paper between them, as rows of code
// page 437 characters: blank, upper half, lower half or full block.
std::vector<std::string> HalfBlockRows(const std::vector<const uint8_t*>& glyphs,
                                       GlyphGeometry geometry, uint16_t gap);

// The glyph before the current one, the current one as the screen shows it
// (edits not yet captured and all) and the one after it; or, once Ctrl-T has
// set a text, its glyphs in lines of three, the current one as it is shown.
std::vector<std::string> PreviewRows(EditorState& ed);

}  // namespace mojikit
