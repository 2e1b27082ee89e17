// The record kept for each open font file.
#pragma once

#include <cstdint>

#include "font/glyph_buffer.h"

namespace mojikit {

struct GlyphFile {
  int handle = -1;
  uint16_t width = 0;
  uint16_t bytesPerGlyph = 0;
  GlyphBuffer* buffer = nullptr;
  uint64_t position = 64;  // file offset of the current glyph; fonts may pass 4 GiB
  uint16_t glyphNumber = 1;
  uint16_t lastStepGlyphs = 0;  // the last step, undone at the end of the file
  uint16_t bytesPerRow = 0;

  // Derived for the edited font only.
  uint8_t lastIndex = 0;  // width - 1: highest cursor row and column
  uint16_t height = 0;

  GlyphGeometry Geometry() const { return {width, bytesPerRow, bytesPerGlyph}; }
};

}  // namespace mojikit
