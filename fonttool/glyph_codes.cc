/*
 * Turns the text a person types for a glyph or a range into checked values, and a JIS code back
 * into words. The prefix picks the kind and the number base; the whole rest must then parse and
 * pass that kind's check, or nothing is returned. Whether a font holds the glyph is not asked
 * here.
 */
#include "fonttool/glyph_codes.h"

#include <charconv>
#include <cstdio>

namespace mojikit {
namespace {

std::optional<uint32_t> ParseNumber(std::string_view text, int base) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if ((text[i] | 0x20) != (prefix[i] | 0x20)) return false;
  }
  return true;
}

// The 0xFFFF test comes before the cast, which would otherwise cut 0x13021 down to the valid
// 0x3021.
bool IsValidRef(GlyphRef::Kind kind, uint32_t value) {
  switch (kind) {
    case GlyphRef::Kind::Number:
      return value >= 1;
    case GlyphRef::Kind::Jis:
      return value <= 0xFFFF && CellOfJis(static_cast<uint16_t>(value)).has_value();
    case GlyphRef::Kind::Unicode:
      return value <= 0x10FFFF;
  }
  return false;
}

}  // namespace

std::optional<GlyphRef> ParseGlyphRef(std::string_view text) {
  GlyphRef ref;
  if (StartsWithNoCase(text, "0x")) {
    ref.kind = GlyphRef::Kind::Jis;
    text.remove_prefix(2);
  } else if (StartsWithNoCase(text, "u+")) {
    ref.kind = GlyphRef::Kind::Unicode;
    text.remove_prefix(2);
  }
  const int base = ref.kind == GlyphRef::Kind::Number ? 10 : 16;
  const std::optional<uint32_t> value = ParseNumber(text, base);
  if (!value || !IsValidRef(ref.kind, *value)) return std::nullopt;
  ref.value = *value;
  return ref;
}

// "1-5-9" fails, since "5-9" is no number. The order of the two ends is not checked.
std::optional<GlyphRange> ParseGlyphRange(std::string_view text) {
  const size_t dash = text.find('-');
  const std::optional<GlyphRef> first = ParseGlyphRef(text.substr(0, dash));
  const std::optional<GlyphRef> last =
      dash == std::string_view::npos ? first : ParseGlyphRef(text.substr(dash + 1));
  if (!first || !last) return std::nullopt;
  return GlyphRange{*first, *last};
}

// The code must have a cell: the result of CellOfJis is used unchecked.
std::string DescribeJis(uint16_t jis) {
  const GridCell c = *CellOfJis(jis);
  char text[40];
  std::snprintf(text, sizeof text, "JIS %04X (row %u cell %u)", jis, c.row, c.cell);
  return text;
}

}  // namespace mojikit
