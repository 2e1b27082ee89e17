/*
 * Reads and edits the font header in memory: little-endian words, the test whether a box fits the
 * glyph buffers, and the three edits of the name area. The edits go through SetHeaderWord and
 * PutMark, neither of which checks its offset, so callers must stay within the array.
 */
#include "font/font_header.h"

#include <cstring>

namespace mojikit {
namespace {

constexpr char kMakerMark[] = "K.Tanuki";
constexpr char kShortMakerMark[] = "Kumo";

void PutMark(FontHeader& header, size_t offset, const char* mark, size_t length) {
  std::memcpy(header.data() + offset, mark, length);
}

}  // namespace

uint16_t HeaderWord(const FontHeader& header, size_t offset) {
  return static_cast<uint16_t>(header[offset] | (header[offset + 1] << 8));
}

void SetHeaderWord(FontHeader& header, size_t offset, uint16_t value) {
  header[offset] = static_cast<uint8_t>(value & 0xFF);
  header[offset + 1] = static_cast<uint8_t>(value >> 8);
}

GeometryFault CheckWidth(uint32_t width) {
  if (width == 0) return GeometryFault::ZeroWidth;
  if (width % 8 != 0) return GeometryFault::NotMultipleOf8;
  if (width > kMaxGlyphWidth) return GeometryFault::TooWide;
  return GeometryFault::None;
}

// Once height equals width, one number is left to test: a width of 16 needs 16 * 16 / 8 = 32 bytes
// per glyph.
GeometryFault CheckGeometry(const FontHeader& header) {
  const uint32_t width = HeaderWord(header, kWidthOffset);
  if (HeaderWord(header, kHeightOffset) != width) return GeometryFault::NotSquare;
  if (const GeometryFault fault = CheckWidth(width); fault != GeometryFault::None) return fault;
  if (HeaderWord(header, kBytesPerGlyphOffset) != width * width / 8) {
    return GeometryFault::BadBytesPerGlyph;
  }
  return GeometryFault::None;
}

void ReplaceName(FontHeader& header, const NameCodes& codes) {
  for (size_t i = 0; i < codes.size(); ++i) SetHeaderWord(header, 2 * i, codes[i]);
  SetHeaderWord(header, 16, 0);
  PutMark(header, 18, kMakerMark, 8);
}

// Writes from the first zero word on, with only the first six codes. The end is at most 18, so the
// mark stops by byte 18 + 14 + 4 = 36, inside the 40-byte name area.
void AppendName(FontHeader& header, const NameCodes& codes) {
  size_t end = 0;
  while (end < 20 && HeaderWord(header, end) != 0) end += 2;
  if (end == 20) return;  // no end of name among the first ten words
  for (size_t i = 0; i < 6; ++i) SetHeaderWord(header, end + 2 * i, codes[i]);
  SetHeaderWord(header, end + 12, 0);
  PutMark(header, end + 14, kShortMakerMark, 4);
}

void StampOperation(FontHeader& header, uint16_t mark) {
  SetHeaderWord(header, 4, mark);
  PutMark(header, 8, kMakerMark, 8);
}

}  // namespace mojikit
