// `show`: glyphs drawn in the terminal with block characters.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "font/glyph_buffer.h"
#include "fonttool/command_line.h"
#include "fonttool/outcome.h"
#include "fonttool/render.h"

namespace mojikit {

// One glyph in a frame: two dot rows to a line in half blocks, or each dot as
// two full blocks.
std::string DrawGlyph(const GlyphGeometry& g, const uint8_t* glyph, bool fullBlocks);

// A picture of ink, paper and grey in a frame, the same way; grey counts as ink.
std::string DrawPicture(const Sheet& picture, bool fullBlocks);

Outcome RunShow(const Invocation& call, std::ostream& out);

}  // namespace mojikit
