// `show`: glyphs drawn in the terminal with block characters.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "font/glyph_buffer.h"
#include "fonttool/command_line.h"
#include "fonttool/outcome.h"
#include "fonttool/render.h"
#include "fonttool/terminal_width.h"

namespace mojikit {

// How the dots are drawn: two dot rows to a line in half blocks, each dot as
// two full blocks, or each dot as "##" in a frame of ASCII, for terminals that
// draw the block and frame characters two columns wide.
enum class DotForm { HalfBlocks, FullBlocks, Ascii };
DotForm ShowForm(bool fullBlocks, bool wideTerminal);

// One glyph in a frame.
std::string DrawGlyph(const GlyphGeometry& g, const uint8_t* glyph, DotForm form);

// A picture of ink, paper and grey in a frame, the same way; grey counts as ink.
std::string DrawPicture(const Sheet& picture, DotForm form);

// Asks `terminal` how it draws just before the first drawing, once all the
// glyphs are found.
Outcome RunShow(const Invocation& call, std::ostream& out, TerminalWidth& terminal);

}  // namespace mojikit
