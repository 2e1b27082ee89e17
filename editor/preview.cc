#include "editor/preview.h"

#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "font/font_header.h"

namespace mojikit {
namespace {

constexpr char kNoDots = ' ';
constexpr char kUpperHalf = static_cast<char>(0xDF);
constexpr char kLowerHalf = static_cast<char>(0xDC);
constexpr char kFullBlock = static_cast<char>(0xDB);
constexpr uint16_t kGap = 1;  // between the glyphs, so that their boxes show

bool Ink(const uint8_t* glyph, GlyphGeometry g, uint16_t row, uint16_t column) {
  return (glyph[row * g.bytesPerRow + column / 8] & (0x80 >> (column % 8))) == 0;
}

}  // namespace

std::vector<std::string> HalfBlockRows(const std::vector<const uint8_t*>& glyphs,
                                       GlyphGeometry geometry, uint16_t gap) {
  const uint16_t w = geometry.width;
  std::vector<std::string> rows((w + 1) / 2);
  for (size_t r = 0; r < rows.size(); ++r) {
    const auto top = static_cast<uint16_t>(2 * r);
    for (size_t i = 0; i < glyphs.size(); ++i) {
      if (i > 0) rows[r].append(gap, kNoDots);
      for (uint16_t c = 0; c < w; ++c) {
        const bool upper = Ink(glyphs[i], geometry, top, c);
        const bool lower = top + 1 < w && Ink(glyphs[i], geometry, top + 1, c);
        rows[r] += upper ? (lower ? kFullBlock : kUpperHalf) : (lower ? kLowerHalf : kNoDots);
      }
    }
  }
  return rows;
}

std::vector<std::string> PreviewRows(EditorState& ed) {
  const GlyphFile& f = ed.fonts.font;
  GlyphBuffer before, shown, after;
  CaptureScreen(ed, shown);
  std::vector<const uint8_t*> glyphs;
  // A neighbour the file lacks (before glyph 1, past the end) is left out.
  const auto read = [&](uint64_t at, GlyphBuffer& into) {
    const IoCount r = ed.run.platform.ReadAt(f.handle, at, into.bytes, f.bytesPerGlyph);
    if (!r.ok || r.count == 0) return false;
    for (uint32_t i = r.count; i < f.bytesPerGlyph; ++i) into.bytes[i] = kPaperByte;
    return true;
  };
  if (f.glyphNumber > 1 && read(f.position - f.bytesPerGlyph, before))
    glyphs.push_back(before.bytes);
  glyphs.push_back(shown.bytes);
  if (read(f.position + f.bytesPerGlyph, after)) glyphs.push_back(after.bytes);
  return HalfBlockRows(glyphs, f.Geometry(), kGap);
}

}  // namespace mojikit
