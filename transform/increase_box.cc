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

BatchResult IncreaseBoxSize(GlyphStream& stream, uint16_t newSize) {
  BatchJob& job = stream.job();
  const GlyphGeometry old = job.geometry;
  if (!IsFullLayout(job.header)) return BatchResult::Refuse(kHolesMessage);
  if (newSize <= old.width) return BatchResult::Refuse(kSizeMessage);

  const GlyphGeometry larger = GlyphGeometry::ForWidth(newSize);
  SetHeaderWord(job.header, kWidthOffset, larger.width);
  SetHeaderWord(job.header, kHeightOffset, larger.width);
  SetHeaderWord(job.header, kBytesPerGlyphOffset, larger.bytesPerGlyph);
  const BatchResult header = stream.WriteHeader();
  if (Stopped(header)) return header;
  BatchResult result;
  WithRowBytes(old.bytesPerRow, [&](auto bytes) {
    result = stream.EachGlyph(RulesFor(larger), [old, larger](const uint8_t* in, uint8_t* out) {
      PlaceGlyph<decltype(bytes)::value>(old, larger, in, out);
    });
  });
  return result;
}

BatchResult IncreaseBoxSize(BatchJob& job, uint16_t newSize) {
  GlyphStream stream(job);
  return IncreaseBoxSize(stream, newSize);
}

}  // namespace mojikit
