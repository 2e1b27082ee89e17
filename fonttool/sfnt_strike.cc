#include "fonttool/sfnt_strike.h"

#include "font/glyph_buffer.h"
#include "fonttool/sfnt_tables.h"

namespace mojikit {
namespace {

constexpr uint32_t kVersion2 = 0x00020000;
constexpr uint32_t kBitmapSizeBytes = 48;
constexpr uint32_t kIndexBytes = 8 + 20;  // the array of one subtable, and that subtable
constexpr uint16_t kIndexFormatSameMetrics = 2;
constexpr uint16_t kImageFormatBitAligned = 5;
constexpr uint8_t kHorizontalMetrics = 1;

void LineMetrics(SfntBytes& t, int ascender, int descender, uint16_t width) {
  t.I8(ascender).I8(descender).U8(width);
  t.I8(1).I8(0).I8(0);  // caret slope and offset
  t.I8(0).I8(0).I8(ascender).I8(descender).U16(0);
}

}  // namespace

std::vector<uint8_t> NotdefImage(uint16_t width) {
  const GlyphGeometry g = GlyphGeometry::ForWidth(width);
  std::vector<uint8_t> bits(size_t{g.bytesPerRow} * width, 0);
  const auto set = [&](int r, int c) { bits[r * g.bytesPerRow + c / 8] |= 0x80 >> (c % 8); };
  for (int i = 1; i < width - 1; ++i) {
    set(1, i);
    set(width - 2, i);
    set(i, 1);
    set(i, width - 2);
  }
  return bits;
}

// Image format 5 holds the rows bit-aligned with no padding: a box a multiple
// of 8 wide makes that our rows as they are. Index format 2 gives every glyph
// of a strike the same size and metrics.
StrikeTables MakeStrikeTables(const std::vector<StrikeImages>& strikes) {
  StrikeTables out;
  SfntBytes data;
  data.U32(kVersion2);
  SfntBytes index;
  const uint32_t count = static_cast<uint32_t>(strikes.size());
  index.U32(kVersion2).U32(count);
  std::vector<uint32_t> imageOffsets;
  for (const StrikeImages& s : strikes) {
    imageOffsets.push_back(static_cast<uint32_t>(data.size()));
    data.Append(s.ink);
  }
  for (uint32_t i = 0; i < count; ++i) {
    const StrikeImages& s = strikes[i];
    const int ascent = s.width - s.descent;
    const uint32_t last = s.Glyphs() - 1;
    index.U32(8 + kBitmapSizeBytes * count + kIndexBytes * i).U32(kIndexBytes).U32(1).U32(0);
    LineMetrics(index, ascent, -static_cast<int>(s.descent), s.width);
    LineMetrics(index, s.width / 2, -(s.width / 2), s.width);
    index.U16(0).U16(last).U8(s.width).U8(s.width).U8(1).I8(kHorizontalMetrics);
  }
  for (uint32_t i = 0; i < count; ++i) {
    const StrikeImages& s = strikes[i];
    const int ascent = s.width - s.descent;
    index.U16(0).U16(s.Glyphs() - 1).U32(8);  // the array: one subtable, just after it
    index.U16(kIndexFormatSameMetrics).U16(kImageFormatBitAligned).U32(imageOffsets[i]);
    index.U32(s.BytesPerGlyph());
    index.U8(s.width).U8(s.width).I8(0).I8(ascent).U8(s.width);  // horizontal
    index.I8(-(s.width / 2)).I8(0).U8(s.width);                  // vertical
  }
  out.ebdt = data.Take();
  out.eblc = index.Take();
  return out;
}

}  // namespace mojikit
