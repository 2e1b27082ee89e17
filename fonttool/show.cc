/*
 * Draws glyphs, or a laid-out text, as framed pictures made of characters and sends them to a
 * stream. RunShow opens the font and the JIS table, then hands --text to ShowText or resolves the
 * glyph references itself. Both paths end in Framed, which asks an ink predicate about the dots,
 * so packed glyph bits and a Sheet of greys share one drawing loop. Output waits until the font
 * reports no read error, so a failed read leaves nothing half drawn.
 */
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

// The frame and the dots of a form.
struct Strokes {
  const char* topLeft;
  const char* topRight;
  const char* bottomLeft;
  const char* bottomRight;
  // One column wide; Framed repeats it to span the dots of the picture.
  const char* across;
  const char* down;
  const char* ink;  // a dot, in two columns
};
constexpr Strokes kBlockStrokes = {"\u250C", "\u2510", "\u2514",      "\u2518",
                                   "\u2500", "\u2502", "\u2588\u2588"};
constexpr Strokes kAsciiStrokes = {"+", "+", "+", "+", "-", "|", "##"};

// A clear bit is ink, and the leftmost dot is the top bit of its byte: column 10 is tested in byte
// 1 with mask 0x20.
bool Ink(const GlyphGeometry& g, const uint8_t* glyph, int row, int column) {
  return !(glyph[row * g.bytesPerRow + column / 8] & (0x80 >> (column % 8)));
}

std::string Repeat(const char* text, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += text;
  return s;
}

// A picture `width` x `height` dots in a frame; `ink(row, column)` says which
// are ink. Half blocks take two dot rows to a line, the other forms one.
template <class InkAt>
std::string Framed(uint32_t width, uint32_t height, DotForm form, const InkAt& ink) {
  const Strokes& s = form == DotForm::Ascii ? kAsciiStrokes : kBlockStrokes;
  const bool halves = form == DotForm::HalfBlocks;
  // Half blocks give a dot one column and the other forms two, so a glyph 16 dots wide gets a rule
  // of 16 or 32 strokes.
  const std::string rule = Repeat(s.across, static_cast<int>(width) * (halves ? 1 : 2));
  std::string text = s.topLeft + rule + s.topRight + "\n";
  for (uint32_t r = 0; r < height; r += halves ? 2 : 1) {
    text += s.down;
    for (uint32_t c = 0; c < width; ++c) {
      const bool top = ink(r, c);
      if (!halves) {
        text += top ? s.ink : "  ";
        continue;
      }
      // With an odd height the last line has no second dot row, and its lower half is left as
      // paper.
      const bool bottom = r + 1 < height && ink(r + 1, c);
      text += top && bottom ? kFullBlock : top ? kUpperHalf : bottom ? kLowerHalf : " ";
    }
    text += s.down;
    text += "\n";
  }
  return text + s.bottomLeft + rule + s.bottomRight + "\n";
}

// Compared with paper rather than ink, so that the grey empty boxes of lacking characters show up
// too.
bool PictureInk(const Sheet& s, uint32_t row, uint32_t column) {
  return row < s.height && s.At(column, row) != kSheetPaper;
}

// The text of --text drawn as preview lays it out, without a margin.
Outcome ShowText(const Invocation& call, const FontImage& font, const JisUnicode& jis,
                 std::ostream& out, TerminalWidth& terminal) {
  const std::optional<std::u32string> text = DecodeUtf8(*call.text);
  if (!text) return Outcome::WrongCall("the text is not UTF-8");
  if (text->empty()) return Outcome::WrongCall("--text needs some text to draw");
  const Expected<TextPicture> picture = DrawText(font, jis, *text, {call.vertical, 1, 0});
  // Checked before the result of DrawText, so a read error is what gets reported when both went
  // wrong.
  if (Status why = font.ReadError(); !why.empty()) return Outcome::Failed(why);
  if (!picture.ok()) return Outcome::Failed(picture.error());
  out << DrawPicture(picture.value().sheet, ShowForm(call.fullBlocks, terminal.DrawsWide()));
  return Outcome::Done(LackingMessage(picture.value()));
}

}  // namespace

DotForm ShowForm(bool fullBlocks, bool wideTerminal) {
  if (wideTerminal) return DotForm::Ascii;
  return fullBlocks ? DotForm::FullBlocks : DotForm::HalfBlocks;
}

std::string DrawPicture(const Sheet& picture, DotForm form) {
  return Framed(picture.width, picture.height, form,
                [&picture](uint32_t r, uint32_t c) { return PictureInk(picture, r, c); });
}

std::string DrawGlyph(const GlyphGeometry& g, const uint8_t* glyph, DotForm form) {
  const auto size = static_cast<uint32_t>(g.width);
  return Framed(size, size, form, [&g, glyph](uint32_t r, uint32_t c) {
    return Ink(g, glyph, static_cast<int>(r), static_cast<int>(c));
  });
}

Outcome RunShow(const Invocation& call, std::ostream& out, TerminalWidth& terminal) {
  const Expected<FontImage> font = OpenFont(call.operands[0]);
  if (!font.ok()) return Outcome::Failed(font.error());
  const Expected<JisUnicode> jis = JisUnicode::Load();
  if (!jis.ok()) return Outcome::Failed(jis.error());
  const FontImage& f = font.value();
  if (call.text) return ShowText(call, f, jis.value(), out, terminal);
  std::vector<uint32_t> numbers;  // all found before any is drawn
  for (const GlyphRef& ref : call.glyphs) {
    const Expected<uint32_t> n = ResolveGlyph(ref, f, jis.value());
    if (!n.ok()) return Outcome::Failed(n.error());
    numbers.push_back(n.value());
  }
  const DotForm form = ShowForm(call.fullBlocks, terminal.DrawsWide());
  std::string text;  // all read before any is shown
  for (const uint32_t n : numbers) {
    std::string heading = DescribeGlyph(f, n);
    // The character joins the heading only when the glyph has a JIS code and that code maps to
    // Unicode; ToUnicode gives 0 when it does not.
    if (const auto code = JisOfGlyphNumber(f.FullLayout(), n)) {
      if (const char32_t c = jis.value().ToUnicode(*code)) heading += "  " + Utf8(c);
    }
    text += heading + "\n" + DrawGlyph(f.Geometry(), f.Glyph(n), form);
  }
  // The loop above takes no status from Glyph, so one check here covers all the glyphs read.
  if (Status why = f.ReadError(); !why.empty()) return Outcome::Failed(why);
  out << text;
  return Outcome::Done();
}

}  // namespace mojikit
