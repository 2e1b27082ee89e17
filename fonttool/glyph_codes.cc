#include "fonttool/glyph_codes.h"

#include <charconv>
#include <cstdio>

#include "font/font_header.h"
#include "font/layout_table.h"

namespace mojikit {
namespace {

constexpr uint8_t kFirstCodeByte = 0x21;
constexpr uint8_t kLastCodeByte = 0x7E;

bool IsCodeByte(unsigned b) { return b >= kFirstCodeByte && b <= kLastCodeByte; }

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

}  // namespace

std::optional<GridCell> CellOfJis(uint16_t jis) {
  const unsigned high = jis >> 8;
  const unsigned low = jis & 0xFF;
  if (!IsCodeByte(high) || !IsCodeByte(low)) return std::nullopt;
  return GridCell{static_cast<uint16_t>(high - kFirstCodeByte + 1),
                  static_cast<uint16_t>(low - kFirstCodeByte + 1)};
}

uint16_t JisOfCell(GridCell c) {
  return static_cast<uint16_t>(kFirstJis + 0x100 * (c.row - 1) + (c.cell - 1));
}

uint32_t FullNumberOfCell(GridCell c) { return uint32_t{c.row - 1u} * kCellsPerRow + c.cell; }

std::optional<GridCell> CellOfFullNumber(uint32_t n) {
  if (n == 0 || n > uint32_t{kGridRows} * kCellsPerRow) return std::nullopt;
  return GridCell{static_cast<uint16_t>((n - 1) / kCellsPerRow + 1),
                  static_cast<uint16_t>((n - 1) % kCellsPerRow + 1)};
}

std::optional<uint32_t> CompactToFull(uint32_t compact) {
  if (compact == 0) return std::nullopt;
  uint32_t before = 0;  // compact glyphs in the runs passed
  uint32_t full = 0;    // full cells in the runs passed
  for (const LayoutRun& run : kLayoutTable) {
    if (compact <= before + run.copy) return full + (compact - before);
    before += run.copy;
    full += run.copy + run.hole;
  }
  return std::nullopt;
}

std::optional<uint32_t> FullToCompact(uint32_t full) {
  if (full == 0) return std::nullopt;
  uint32_t compact = 0;
  uint32_t start = 0;  // full cells before the current run
  for (const LayoutRun& run : kLayoutTable) {
    if (full <= start + run.copy) return compact + (full - start);
    if (full <= start + run.copy + run.hole) return std::nullopt;
    compact += run.copy;
    start += run.copy + run.hole;
  }
  return std::nullopt;
}

std::optional<uint32_t> GlyphNumberOfJis(bool fullLayout, uint16_t jis) {
  const std::optional<GridCell> cell = CellOfJis(jis);
  if (!cell) return std::nullopt;
  const uint32_t full = FullNumberOfCell(*cell);
  return fullLayout ? std::optional<uint32_t>(full) : FullToCompact(full);
}

std::optional<uint16_t> JisOfGlyphNumber(bool fullLayout, uint32_t n) {
  const std::optional<uint32_t> full = fullLayout ? std::optional<uint32_t>(n) : CompactToFull(n);
  if (!full) return std::nullopt;
  const std::optional<GridCell> cell = CellOfFullNumber(*full);
  if (!cell) return std::nullopt;
  return JisOfCell(*cell);
}

std::vector<uint32_t> LayoutCells(bool fullLayout) {
  std::vector<uint32_t> cells;
  if (fullLayout) {
    for (uint32_t n = 1; n <= kFullLayoutGlyphs; ++n) cells.push_back(n);
    return cells;
  }
  for (uint32_t n = 1; n <= kCompactLayoutGlyphs; ++n) cells.push_back(*CompactToFull(n));
  return cells;
}

namespace {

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

std::optional<GlyphRange> ParseGlyphRange(std::string_view text) {
  const size_t dash = text.find('-');
  const std::optional<GlyphRef> first = ParseGlyphRef(text.substr(0, dash));
  const std::optional<GlyphRef> last =
      dash == std::string_view::npos ? first : ParseGlyphRef(text.substr(dash + 1));
  if (!first || !last) return std::nullopt;
  return GlyphRange{*first, *last};
}

std::string DescribeJis(uint16_t jis) {
  const GridCell c = *CellOfJis(jis);
  char text[40];
  std::snprintf(text, sizeof text, "JIS %04X (row %u cell %u)", jis, c.row, c.cell);
  return text;
}

}  // namespace mojikit
