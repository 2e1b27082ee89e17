#include "transform/increase_box.h"

#include <cstring>

#include "font/row_bytes.h"
#include "transform/glyph_stream.h"

namespace mojikit {
namespace {

constexpr char kHolesMessage[] =
    "This file has holes, so it cannot be Increased in box size.\r\n"
    "Please use /L to enLarge the file so that it has extra\r\n"
    "character boxes available to be filled.\r\n";
constexpr char kSizeMessage[] =
    "The new requested character box size is not larger than the\r\n"
    "font file it will be filled with.\r\n";

// A glyph that the input holds only part of is dropped; each glyph is counted
// once written.
constexpr GlyphRules RulesFor(const GlyphGeometry& larger) {
  return {.partial = GlyphRules::PartialGlyph::Dropped,
          .count = GlyphRules::Count::AfterWrite,
          .outputBytes = larger.bytesPerGlyph};
}

// Each old row goes to the start of the same row of the larger box; the rest
// of the larger box is paper.
template <int kBytes>
void PlaceGlyph(const GlyphGeometry& old, const GlyphGeometry& larger, const uint8_t* in,
                uint8_t* out) {
  std::memset(out, kPaperByte, larger.bytesPerGlyph);
  for (uint16_t r = 0; r < old.width; ++r, in += kBytes, out += larger.bytesPerRow) {
    std::memcpy(out, in, kBytes);
  }
}

}  // namespace

const char* IncreaseRefusal(const FontHeader& header, uint16_t newSize) {
  if (!IsFullLayout(header)) return kHolesMessage;
  if (newSize <= HeaderWord(header, kWidthOffset)) return kSizeMessage;
  return nullptr;
}

void IncreaseHeader(FontHeader& header, uint16_t newSize) {
  const GlyphGeometry larger = GlyphGeometry::ForWidth(newSize);
  SetHeaderWord(header, kWidthOffset, larger.width);
  SetHeaderWord(header, kHeightOffset, larger.width);
  SetHeaderWord(header, kBytesPerGlyphOffset, larger.bytesPerGlyph);
}

BatchResult IncreaseBoxSize(GlyphStream& stream, uint16_t newSize) {
  const GlyphGeometry old = stream.job().geometry;
  const GlyphGeometry larger = GlyphGeometry::ForWidth(newSize);
  BatchResult result;
  WithRowBytes(old.bytesPerRow, [&](auto bytes) {
    result = stream.EachGlyph(RulesFor(larger), [old, larger](const uint8_t* in, uint8_t* out) {
      PlaceGlyph<decltype(bytes)::value>(old, larger, in, out);
    });
  });
  return result;
}

}  // namespace mojikit
