#include "transform/enlarge_layout.h"

#include <cstring>

#include "font/layout_table.h"
#include "transform/glyph_stream.h"

namespace mojikit {
namespace {

constexpr char kNoHolesMessage[] = "This font file cannot be enLarged.  It has no holes.\r\n";

// Once the input runs out, the missing part of a glyph (or the whole glyph)
// is paper, so the output still has every cell. Each glyph is counted once
// it has been written.
constexpr GlyphRules kRules{.count = GlyphRules::Count::AfterWrite};

}  // namespace

const char* EnlargeRefusal(const FontHeader& header) {
  return IsFullLayout(header) ? kNoHolesMessage : nullptr;
}

void EnlargeHeader(FontHeader& header) { header[kLayoutOffset] = kFullLayout; }

BatchResult EnlargeLayout(GlyphStream& stream, uint8_t holeFill) {
  BatchResult result;
  const uint16_t size = stream.job().geometry.bytesPerGlyph;
  const auto copy = [size](const uint8_t* in, uint8_t* out) { std::memcpy(out, in, size); };
  const auto hole = [size, holeFill](uint8_t* out) { std::memset(out, holeFill, size); };
  for (const LayoutRun& run : kLayoutTable) {
    if (Stopped(result = stream.Glyphs(run.copy, kRules, copy))) return result;
    if (run.hole == 0) break;
    if (run.hole == kNoHole) continue;
    if (Stopped(result = stream.Emit(run.hole, kRules, hole))) return result;
  }
  return stream.WriteGathered();
}

}  // namespace mojikit
