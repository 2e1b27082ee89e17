#include "fonttool/render.h"

#include <algorithm>
#include <array>
#include <functional>

#include "fonttool/glyph_codes.h"
#include "fonttool/glyph_lookup.h"
#include "fonttool/jis_unicode.h"
#include "fonttool/png_writer.h"

namespace mojikit {
namespace {

constexpr uint32_t kLabelDigits = 4;
constexpr uint32_t kDigitColumns = 3;
constexpr uint32_t kDigitRows = 5;
constexpr uint32_t kLabelUnits = 17;  // four digits, three spaces and a margin each side
constexpr int kPngBitDepth = 2;

// Hex digits 0 to F, three dots to a row, the top bit leftmost.
constexpr std::array<std::array<uint8_t, kDigitRows>, 16> kDigits = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
    {2, 5, 7, 5, 5},
    {6, 5, 6, 5, 6},
    {3, 4, 4, 4, 3},
    {6, 5, 5, 5, 6},
    {7, 4, 7, 4, 7},
    {7, 4, 7, 4, 4},
}};

struct Layout {
  uint32_t cell;   // pixels
  uint32_t unit;   // label scale
  uint32_t label;  // label column width
};

Layout LayoutFor(uint16_t width, uint16_t scale) {
  const uint32_t cell = uint32_t{width} * scale;
  const uint32_t unit = std::max<uint32_t>(1, cell / 8);
  return {cell, unit, kLabelUnits * unit};
}

void Fill(Sheet& s, uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint8_t value) {
  for (uint32_t r = y; r < y + h; ++r) {
    std::fill_n(s.pixels.begin() + size_t{r} * s.width + x, w, value);
  }
}

void DrawLabel(Sheet& s, const Layout& l, uint32_t top, uint16_t code) {
  const uint32_t y0 = top + (l.cell - kDigitRows * l.unit) / 2;
  for (uint32_t d = 0; d < kLabelDigits; ++d) {
    const auto& digit = kDigits[code >> (4 * (kLabelDigits - 1 - d)) & 0xF];
    const uint32_t x0 = l.unit + d * (kDigitColumns + 1) * l.unit;
    for (uint32_t r = 0; r < kDigitRows; ++r) {
      for (uint32_t c = 0; c < kDigitColumns; ++c) {
        if (digit[r] & (4 >> c))
          Fill(s, x0 + c * l.unit, y0 + r * l.unit, l.unit, l.unit, kSheetInk);
      }
    }
  }
}

// The eight pixels of each glyph byte at scale 1.
constexpr std::array<std::array<uint8_t, 8>, 256> MakeBytePixels() {
  std::array<std::array<uint8_t, 8>, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      table[byte][bit] = (byte & (0x80 >> bit)) ? kSheetPaper : kSheetInk;
    }
  }
  return table;
}
constexpr auto kBytePixels = MakeBytePixels();

// Writes every pixel of the cell: one line of pixels per glyph row, copied
// down for the scale.
void DrawGlyphAt(Sheet& s, const FontImage& font, uint32_t n, SheetPoint at, uint16_t scale) {
  const GlyphGeometry g = font.Geometry();
  const uint8_t* glyph = font.Glyph(n);
  const uint32_t cell = uint32_t{g.width} * scale;
  for (uint32_t r = 0; r < g.width; ++r) {
    uint8_t* line = s.pixels.data() + size_t{at.y + r * scale} * s.width + at.x;
    const uint8_t* bytes = glyph + r * g.bytesPerRow;
    for (uint32_t b = 0; b < g.bytesPerRow; ++b) {
      const std::array<uint8_t, 8>& pixels = kBytePixels[bytes[b]];
      if (scale == 1) {
        std::copy(pixels.begin(), pixels.end(), line + 8 * b);
        continue;
      }
      for (uint32_t d = 0; d < 8; ++d) std::fill_n(line + (8 * b + d) * scale, scale, pixels[d]);
    }
    for (uint32_t k = 1; k < scale; ++k) std::copy_n(line, cell, line + size_t{k} * s.width);
  }
}

std::optional<GridCell> CellOfGlyph(const FontImage& font, uint32_t n) {
  const std::optional<uint32_t> full = font.FullLayout() ? n : CompactToFull(n);
  return full ? CellOfFullNumber(*full) : std::nullopt;
}

// Four pixels to a byte, the leftmost in the top bits; the top two bits of
// each grey are its level.
void PackRow(const uint8_t* pixels, uint32_t width, uint8_t* packed) {
  uint32_t x = 0;
  for (; x + 4 <= width; x += 4) {
    *packed++ = static_cast<uint8_t>((pixels[x] & 0xC0) | (pixels[x + 1] & 0xC0) >> 2 |
                                     (pixels[x + 2] & 0xC0) >> 4 | pixels[x + 3] >> 6);
  }
  if (x == width) return;
  *packed = 0;
  for (int shift = 6; x < width; ++x, shift -= 2) {
    *packed |= static_cast<uint8_t>((pixels[x] >> 6) << shift);
  }
}

Sheet EmptySheet(const Layout& l, uint32_t firstRow, uint32_t lines) {
  Sheet s;
  s.firstRow = firstRow;
  s.width = l.label + kSheetGap + kCellsPerRow * (l.cell + kSheetGap);
  s.height = kSheetGap + lines * (l.cell + kSheetGap);
  s.pixels.assign(size_t{s.width} * s.height, kSheetGrid);
  Fill(s, 0, 0, l.label, s.height, kSheetPaper);
  return s;
}

}  // namespace

SheetPoint CellOrigin(const Sheet& sheet, uint16_t width, uint16_t scale, uint16_t row,
                      uint16_t cell) {
  const Layout l = LayoutFor(width, scale);
  return {l.label + kSheetGap + (cell - 1u) * (l.cell + kSheetGap),
          kSheetGap + (row - sheet.firstRow) * (l.cell + kSheetGap)};
}

namespace {

// The lines of code rows `from` to `to`, with the glyphs from `next` on that
// fall on them; `next` is left on the first glyph past them.
Sheet DrawLines(const FontImage& font, uint32_t& next, uint32_t last, uint16_t scale, uint16_t from,
                uint16_t to) {
  const Layout l = LayoutFor(font.Width(), scale);
  Sheet s = EmptySheet(l, from, to - from + 1u);
  for (uint16_t row = from; row <= to; ++row) {
    const uint32_t top = kSheetGap + (row - s.firstRow) * (l.cell + kSheetGap);
    DrawLabel(s, l, top, JisOfCell({row, 1}));
    for (uint16_t c = 1; c <= kCellsPerRow; ++c) {
      const SheetPoint at = CellOrigin(s, font.Width(), scale, row, c);
      Fill(s, at.x, at.y, l.cell, l.cell, kSheetEmptyCell);
    }
  }
  for (; next <= last; ++next) {
    const std::optional<GridCell> cell = CellOfGlyph(font, next);
    if (!cell || cell->row > to) break;
    const SheetPoint at = CellOrigin(s, font.Width(), scale, cell->row, cell->cell);
    DrawGlyphAt(s, font, next, at, scale);
  }
  return s;
}

struct SheetRange {
  GridCell from;
  GridCell to;
};

Expected<SheetRange> RangeOf(const FontImage& font, uint32_t first, uint32_t last) {
  if (first > last) {
    return Expected<SheetRange>::Failure("the range of glyphs ends before it starts");
  }
  const std::optional<GridCell> from = CellOfGlyph(font, first);
  const std::optional<GridCell> to = CellOfGlyph(font, last);
  if (!from || !to) {
    return Expected<SheetRange>::Failure("glyphs " + std::to_string(first) + " to " +
                                         std::to_string(last) + " have no place in the code grid");
  }
  return SheetRange{*from, *to};
}

// A sheet as a PNG, a line of pixels at a time: `line(y)` gives line y, one
// grey a pixel, packed here. It is put in place only when `ready()`, asked
// after the last line, says nothing against it.
Status WriteSheetPng(const std::string& path, uint32_t width, uint32_t height,
                     const std::function<const uint8_t*(uint32_t)>& line,
                     const std::function<Status()>& ready) {
  // The sheet is flat runs of four greys: two bits a pixel.
  std::vector<uint8_t> packed((width + 3) / 4);
  return WritePngFile(
      path, {width, height, kPngBitDepth, false, true},
      [&](uint32_t y) {
        PackRow(line(y), width, packed.data());
        return packed.data();
      },
      ready);
}

// The glyphs on one code row of a sheet, by cell; 0 where there is none.
using RowGlyphs = std::array<uint32_t, kCellsPerRow>;

// The glyphs from `next` on that fall on code row `row`, as DrawLines finds
// them; `next` is left on the first glyph past it.
RowGlyphs GlyphsOfRow(const FontImage& font, uint32_t& next, uint32_t last, uint16_t row) {
  RowGlyphs glyphs{};
  for (; next <= last; ++next) {
    const std::optional<GridCell> cell = CellOfGlyph(font, next);
    if (!cell || cell->row > row) break;
    if (cell->row == row) glyphs[cell->cell - 1u] = next;
  }
  return glyphs;
}

// Line `y` (from the top of the row's band: grid, cells, grid) of the lines
// DrawLines draws for one code row, drawn alone.
void DrawSheetLine(uint8_t* line, uint32_t width, const Layout& l, const FontImage& font,
                   uint16_t row, const RowGlyphs& glyphs, uint32_t y, uint16_t scale) {
  std::fill_n(line, width, kSheetGrid);
  std::fill_n(line, l.label, kSheetPaper);
  if (y < kSheetGap || y >= kSheetGap + l.cell) return;
  const uint32_t inCell = y - kSheetGap;
  const uint32_t digitTop = (l.cell - kDigitRows * l.unit) / 2;
  if (inCell >= digitTop && inCell < digitTop + kDigitRows * l.unit) {
    const uint16_t code = JisOfCell({row, 1});
    const uint32_t r = (inCell - digitTop) / l.unit;
    for (uint32_t d = 0; d < kLabelDigits; ++d) {
      const auto& digit = kDigits[code >> (4 * (kLabelDigits - 1 - d)) & 0xF];
      const uint32_t x0 = l.unit + d * (kDigitColumns + 1) * l.unit;
      for (uint32_t c = 0; c < kDigitColumns; ++c) {
        if (digit[r] & (4 >> c)) std::fill_n(line + x0 + c * l.unit, l.unit, kSheetInk);
      }
    }
  }
  const GlyphGeometry g = font.Geometry();
  for (uint32_t c = 0; c < kCellsPerRow; ++c) {
    uint8_t* cell = line + l.label + kSheetGap + c * (l.cell + kSheetGap);
    if (glyphs[c] == 0) {
      std::fill_n(cell, l.cell, kSheetEmptyCell);
      continue;
    }
    const uint8_t* bytes = font.Glyph(glyphs[c]) + (inCell / scale) * g.bytesPerRow;
    for (uint32_t b = 0; b < g.bytesPerRow; ++b) {
      const std::array<uint8_t, 8>& pixels = kBytePixels[bytes[b]];
      if (scale == 1) {
        std::copy(pixels.begin(), pixels.end(), cell + 8 * b);
        continue;
      }
      for (uint32_t d = 0; d < 8; ++d) std::fill_n(cell + (8 * b + d) * scale, scale, pixels[d]);
    }
  }
}

}  // namespace

Expected<Sheet> BuildSheet(const FontImage& font, uint32_t first, uint32_t last, uint16_t scale) {
  const Expected<SheetRange> range = RangeOf(font, first, last);
  if (!range.ok()) return Expected<Sheet>::Failure(range.error());
  return DrawLines(font, first, last, scale, range.value().from.row, range.value().to.row);
}

Status WritePng(const std::string& path, const Sheet& sheet) {
  return WriteSheetPng(
      path, sheet.width, sheet.height,
      [&sheet](uint32_t y) { return sheet.pixels.data() + size_t{y} * sheet.width; },
      [] { return Status(); });
}

// A line of pixels at a time, a code row's glyphs found as its band begins:
// the grid above its cells and the cells; the last row brings the grid below
// it too. A glyph that could not be read leaves no PNG.
Expected<SheetSize> RenderSheetPng(const std::string& path, const FontImage& font, uint32_t first,
                                   uint32_t last, uint16_t scale) {
  const Expected<SheetRange> range = RangeOf(font, first, last);
  if (!range.ok()) return Expected<SheetSize>::Failure(range.error());
  const uint16_t from = range.value().from.row;
  const uint16_t to = range.value().to.row;
  const Layout l = LayoutFor(font.Width(), scale);
  const uint32_t band = l.cell + kSheetGap;
  const Sheet whole = EmptySheet(Layout{l.cell, l.unit, l.label}, from, 0);
  const SheetSize size{whole.width, kSheetGap + (to - from + 1u) * band};
  uint32_t next = first;
  std::vector<uint8_t> line(size.width);
  RowGlyphs glyphs{};
  uint16_t glyphsRow = 0;
  const Status why = WriteSheetPng(
      path, size.width, size.height,
      [&](uint32_t y) {
        const auto row = static_cast<uint16_t>(from + std::min<uint32_t>(y / band, to - from));
        if (row != glyphsRow) {
          glyphs = GlyphsOfRow(font, next, last, row);
          glyphsRow = row;
        }
        DrawSheetLine(line.data(), size.width, l, font, row, glyphs, y - (row - from) * band,
                      scale);
        return line.data();
      },
      [&font] { return font.ReadError(); });
  if (!why.empty()) return Expected<SheetSize>::Failure(why);
  return size;
}

Outcome RunRender(const Invocation& call, std::ostream& report) {
  const Expected<FontImage> font = OpenFont(call.operands[0]);
  if (!font.ok()) return Outcome::Failed(font.error());
  const FontImage& f = font.value();
  if (f.GlyphCount() == 0) return Outcome::Failed("'" + call.operands[0] + "' holds no glyph");
  uint32_t first = 1;
  // Glyphs past the code grid have no cell on a sheet.
  const uint32_t gridGlyphs =
      f.FullLayout() ? uint32_t{kGridRows} * kCellsPerRow : uint32_t{kCompactLayoutGlyphs};
  uint32_t last = std::min(f.GlyphCount(), gridGlyphs);
  if (call.range) {
    const Expected<JisUnicode> jis = JisUnicode::Load();
    if (!jis.ok()) return Outcome::Failed(jis.error());
    const Expected<uint32_t> a = ResolveGlyph(call.range->first, f, jis.value());
    const Expected<uint32_t> b = ResolveGlyph(call.range->last, f, jis.value());
    if (!a.ok() || !b.ok()) return Outcome::Failed(a.ok() ? b.error() : a.error());
    first = a.value();
    last = b.value();
  }
  const Expected<SheetSize> sheet = RenderSheetPng(call.output, f, first, last, call.scale);
  if (!sheet.ok()) return Outcome::Failed(sheet.error());
  report << call.output << ": " << sheet.value().width << " x " << sheet.value().height
         << " pixels, glyphs " << first << " to " << last << "\n";
  return Outcome::Done();
}

}  // namespace mojikit
