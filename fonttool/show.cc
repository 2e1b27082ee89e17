#include "fonttool/show.h"

#include <vector>

#include "fonttool/font_file.h"
#include "fonttool/glyph_lookup.h"
#include "fonttool/jis_unicode.h"
#include "fonttool/preview.h"

namespace mojikit {
namespace {

constexpr const char* kUpperHalf = "\u2580";
constexpr const char* kLowerHalf = "\u2584";
constexpr const char* kFullBlock = "\u2588";

bool Ink(const GlyphGeometry& g, const uint8_t* glyph, int row, int column) {
  return !(glyph[row * g.bytesPerRow + column / 8] & (0x80 >> (column % 8)));
}

std::string Repeat(const char* text, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += text;
  return s;
}

std::string HalfBlockLine(const GlyphGeometry& g, const uint8_t* glyph, int row) {
  std::string line;
  for (int c = 0; c < g.width; ++c) {
    const bool top = Ink(g, glyph, row, c);
    const bool bottom = Ink(g, glyph, row + 1, c);
    line += top && bottom ? kFullBlock : top ? kUpperHalf : bottom ? kLowerHalf : " ";
  }
  return line;
}

std::string FullBlockLine(const GlyphGeometry& g, const uint8_t* glyph, int row) {
  std::string line;
  for (int c = 0; c < g.width; ++c) line += Ink(g, glyph, row, c) ? Repeat(kFullBlock, 2) : "  ";
  return line;
}

bool PictureInk(const Sheet& s, uint32_t row, uint32_t column) {
  return row < s.height && s.At(column, row) != kSheetPaper;
}

// The text of --text drawn as preview lays it out, without a margin.
Outcome ShowText(const Invocation& call, const FontImage& font, const JisUnicode& jis,
                 std::ostream& out) {
  const std::optional<std::u32string> text = DecodeUtf8(*call.text);
  if (!text) return Outcome::WrongCall("the text is not UTF-8");
  if (text->empty()) return Outcome::WrongCall("--text needs some text to draw");
  const Expected<TextPicture> picture = DrawText(font, jis, *text, {call.vertical, 1, 0});
  if (Status why = font.ReadError(); !why.empty()) return Outcome::Failed(why);
  if (!picture.ok()) return Outcome::Failed(picture.error());
  out << DrawPicture(picture.value().sheet, call.fullBlocks);
  return Outcome::Done(LackingMessage(picture.value()));
}

}  // namespace

std::string DrawPicture(const Sheet& picture, bool fullBlocks) {
  const std::string rule = Repeat("\u2500", static_cast<int>(picture.width) * (fullBlocks ? 2 : 1));
  std::string text = "\u250C" + rule + "\u2510\n";
  for (uint32_t r = 0; r < picture.height; r += fullBlocks ? 1 : 2) {
    text += "\u2502";
    for (uint32_t c = 0; c < picture.width; ++c) {
      const bool top = PictureInk(picture, r, c);
      if (fullBlocks) {
        text += top ? Repeat(kFullBlock, 2) : "  ";
        continue;
      }
      const bool bottom = PictureInk(picture, r + 1, c);
      text += top && bottom ? kFullBlock : top ? kUpperHalf : bottom ? kLowerHalf : " ";
    }
    text += "\u2502\n";
  }
  return text + "\u2514" + rule + "\u2518\n";
}

std::string DrawGlyph(const GlyphGeometry& g, const uint8_t* glyph, bool fullBlocks) {
  const int columns = fullBlocks ? 2 * g.width : g.width;
  std::string text = "\u250C" + Repeat("\u2500", columns) + "\u2510\n";
  for (int r = 0; r < g.width; r += fullBlocks ? 1 : 2) {
    const std::string line = fullBlocks ? FullBlockLine(g, glyph, r) : HalfBlockLine(g, glyph, r);
    text += "\u2502" + line + "\u2502\n";
  }
  return text + "\u2514" + Repeat("\u2500", columns) + "\u2518\n";
}

Outcome RunShow(const Invocation& call, std::ostream& out) {
  const Expected<FontImage> font = OpenFont(call.operands[0]);
  if (!font.ok()) return Outcome::Failed(font.error());
  const Expected<JisUnicode> jis = JisUnicode::Load();
  if (!jis.ok()) return Outcome::Failed(jis.error());
  const FontImage& f = font.value();
  if (call.text) return ShowText(call, f, jis.value(), out);
  std::vector<uint32_t> numbers;  // all found before any is drawn
  for (const GlyphRef& ref : call.glyphs) {
    const Expected<uint32_t> n = ResolveGlyph(ref, f, jis.value());
    if (!n.ok()) return Outcome::Failed(n.error());
    numbers.push_back(n.value());
  }
  std::string text;  // all read before any is shown
  for (const uint32_t n : numbers) {
    std::string heading = DescribeGlyph(f, n);
    if (const auto code = JisOfGlyphNumber(f.FullLayout(), n)) {
      if (const char32_t c = jis.value().ToUnicode(*code)) heading += "  " + Utf8(c);
    }
    text += heading + "\n" + DrawGlyph(f.Geometry(), f.Glyph(n), call.fullBlocks);
  }
  if (Status why = f.ReadError(); !why.empty()) return Outcome::Failed(why);
  out << text;
  return Outcome::Done();
}

}  // namespace mojikit
