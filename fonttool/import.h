// `import`: a font in the tool's format from a BDF, PCF, TrueType or OpenType font.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "font/glyph_buffer.h"
#include "fonttool/command_line.h"
#include "fonttool/font_file.h"
#include "fonttool/outcome.h"
#include "fonttool/source_font.h"

namespace mojikit {

// Sets the ink of `glyph` (paper before) from a source glyph whose baseline
// lies `baseline` rows from the top of the box; the advance is centred in
// the box. True when some ink fell outside the box and was lost.
bool PlaceGlyph(const SourceGlyph& source, int baseline, const GlyphGeometry& g, uint8_t* glyph);

// Rows a glyph placed on `baseline` must go up so that no ink lies below the
// box, as far as the paper above its ink allows; 0 when nothing lies below.
int RowsToMoveUp(const SourceGlyph& source, int baseline, const GlyphGeometry& g);

struct ImportCounts {
  uint32_t cells = 0;                  // in the layout
  uint32_t found = 0;                  // cells the source has a glyph for
  uint32_t clipped = 0;                // of those, glyphs that did not fit the box
  uint32_t movedUp = 0;                // glyphs raised to keep ink below the box
  uint32_t notTaken = 0;               // source glyphs under JIS codes the layout has no cell for
  std::vector<uint16_t> clippedCodes;  // the JIS codes of those, in code order
  std::vector<uint16_t> lackedCodes;   // cells of a JIS X 0208 character the source has not
};

// Fills every cell of `font` that the source has.
ImportCounts ImportGlyphs(SourceFont& source, FontImage& font);

Outcome RunImport(const Invocation& call, std::ostream& report);

}  // namespace mojikit
