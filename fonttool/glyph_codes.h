// The ways a person names a glyph on the command line. Where a JIS X 0208
// cell sits in a font of either layout is in font/jis_grid.h and
// font/layout_table.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "font/jis_grid.h"
#include "font/layout_table.h"

namespace mojikit {

// "1411" (glyph number), "0x3021" (JIS code), "U+4E9C" (Unicode): in a font of
// the full layout, three names of one glyph.
struct GlyphRef {
  enum class Kind { Number, Jis, Unicode };
  Kind kind = Kind::Number;
  uint32_t value = 0;
  bool operator==(const GlyphRef&) const = default;
};
std::optional<GlyphRef> ParseGlyphRef(std::string_view text);

// "FIRST-LAST" or one glyph.
struct GlyphRange {
  GlyphRef first;
  GlyphRef last;
  bool operator==(const GlyphRange&) const = default;
};
std::optional<GlyphRange> ParseGlyphRange(std::string_view text);

// "JIS 3021 (row 16 cell 1)".
std::string DescribeJis(uint16_t jis);

}  // namespace mojikit
