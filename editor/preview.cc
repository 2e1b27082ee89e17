#include "editor/preview.h"

#include <algorithm>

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
// As wide as the glyph and its neighbours; two lines are as high as the grid.
constexpr size_t kTextGlyphsALine = 3;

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

namespace {

// The glyph at `at` of the edited font; false where the file has none there.
bool ReadGlyphAt(EditorState& ed, uint64_t at, GlyphBuffer& into) {
  const GlyphFile& f = ed.fonts.font;
  const IoCount r = ed.run.platform.ReadAt(f.handle, at, into.bytes, f.bytesPerGlyph);
  if (!r.ok || r.count == 0) return false;
  for (uint32_t i = r.count; i < f.bytesPerGlyph; ++i) into.bytes[i] = kPaperByte;
  return true;
}

// The glyphs of the preview's text, a few to a line, the lines one under
// another; a character the font lacks is an empty box.
std::vector<std::string> TextRows(EditorState& ed, const GlyphBuffer& shown) {
  const GlyphFile& f = ed.fonts.font;
  const std::vector<uint32_t>& text = ed.terminal.previewGlyphs;
  std::vector<GlyphBuffer> read(text.size());
  std::vector<const uint8_t*> glyphs;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint32_t n = text[i];
    if (n == f.glyphNumber) {
      glyphs.push_back(shown.bytes);
      continue;
    }
    const bool held =
        n != 0 && ReadGlyphAt(ed, kHeaderBytes + (uint64_t{n} - 1) * f.bytesPerGlyph, read[i]);
    if (!held) std::fill_n(read[i].bytes, f.bytesPerGlyph, kPaperByte);
    glyphs.push_back(read[i].bytes);
  }
  std::vector<std::string> rows;
  for (size_t first = 0; first < glyphs.size(); first += kTextGlyphsALine) {
    const auto end = glyphs.begin() + std::min(first + kTextGlyphsALine, glyphs.size());
    const std::vector<std::string> line =
        HalfBlockRows({glyphs.begin() + first, end}, f.Geometry(), kGap);
    rows.insert(rows.end(), line.begin(), line.end());
  }
  return rows;
}

}  // namespace

std::vector<std::string> PreviewRows(EditorState& ed) {
  const GlyphFile& f = ed.fonts.font;
  GlyphBuffer before, shown, after;
  CaptureScreen(ed, shown);
  if (!ed.terminal.previewGlyphs.empty()) return TextRows(ed, shown);
  std::vector<const uint8_t*> glyphs;
  // A neighbour the file lacks (before glyph 1, past the end) is left out.
  if (f.glyphNumber > 1 && ReadGlyphAt(ed, f.position - f.bytesPerGlyph, before))
    glyphs.push_back(before.bytes);
  glyphs.push_back(shown.bytes);
  if (ReadGlyphAt(ed, f.position + f.bytesPerGlyph, after)) glyphs.push_back(after.bytes);
  return HalfBlockRows(glyphs, f.Geometry(), kGap);
}

}  // namespace mojikit
