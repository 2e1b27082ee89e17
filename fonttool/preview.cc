/*
 * Draws a text with a font's glyphs and writes the picture as a PNG. RunPreview decodes the UTF-8
 * text, loads the font and the JIS table, and passes them to DrawText, which sizes a sheet from
 * the longest line and the number of lines and then fills it cell by cell. GlyphOfCharacter finds
 * the glyph for each character; where it finds none, an empty box is drawn and the character is
 * noted for LackingMessage.
 */
#include "fonttool/preview.h"

#include <algorithm>
#include <cstdio>

#include "font/font_header.h"
#include "fonttool/export_formats.h"
#include "fonttool/glyph_codes.h"
#include "fonttool/glyph_lookup.h"

namespace mojikit {
namespace {

constexpr char32_t kIdeographicSpace = 0x3000;
constexpr char32_t kFullWidthOffset = 0xFF01 - 0x21;  // ! to ！ and so on up to ~

std::vector<std::u32string> SplitLines(const std::u32string& text) {
  // Starting with one line means the result is not empty even for an empty text, which DrawText
  // needs when it subtracts one from the line count. "a\n" gives two lines, the second empty.
  std::vector<std::u32string> lines(1);
  for (const char32_t c : text) {
    if (c == U'\n') {
      // Carriage returns are dropped wherever they stand, so CR LF ends a line just as LF does.
      lines.emplace_back();
    } else if (c != U'\r') {
      lines.back() += c;
    }
  }
  return lines;
}

// The rectangle must lie inside the sheet; there is no clipping. DrawText makes the sheet large
// enough for the cells it hands out.
void Fill(Sheet& s, uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint8_t value) {
  for (uint32_t r = y; r < y + h; ++r) {
    std::fill_n(s.pixels.begin() + size_t{r} * s.width + x, w, value);
  }
}

void DrawGlyph(Sheet& s, const FontImage& font, uint32_t n, uint32_t x, uint32_t y,
               uint16_t scale) {
  const GlyphGeometry g = font.Geometry();
  const uint8_t* glyph = font.Glyph(n);
  // The width bounds the rows as well, since the box is square.
  for (uint32_t r = 0; r < g.width; ++r) {
    for (uint32_t c = 0; c < g.width; ++c) {
      // A cleared bit is ink, the high bit being the leftmost dot. Each dot becomes a square of
      // `scale` by `scale` pixels.
      const bool ink = !(glyph[r * g.bytesPerRow + c / 8] & (0x80 >> (c % 8)));
      if (ink) Fill(s, x + c * scale, y + r * scale, scale, scale, kSheetInk);
    }
  }
}

// An outline one dot wide, one dot in from the edges of the cell.
void DrawEmptyBox(Sheet& s, uint16_t width, uint32_t x, uint32_t y, uint16_t scale) {
  // A box of 24 at scale 2 is 48 pixels wide; the outline then starts 2 pixels in and is 44 long,
  // leaving 2 on the far side.
  const uint32_t inner = (width - 2u) * scale;
  const uint32_t left = x + scale;
  const uint32_t top = y + scale;
  Fill(s, left, top, inner, scale, kSheetGrid);
  Fill(s, left, top + inner - scale, inner, scale, kSheetGrid);
  Fill(s, left, top, scale, inner, kSheetGrid);
  Fill(s, left + inner - scale, top, scale, inner, kSheetGrid);
}

std::string CodePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// A character shown in a message: control characters and the like by code only.
std::string Shown(char32_t c) {
  // 0x80 to 0x9F are control characters too, and a terminal could act on them if they were
  // printed.
  const bool printable = c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
  return printable ? CodePoint(c) + " " + Utf8(c) : CodePoint(c);
}

}  // namespace

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The number of bytes that follow the lead byte; 4 stands for a byte that cannot start a
    // character.
    const size_t extra = lead < 0x80             ? 0
                         : (lead & 0xE0) == 0xC0 ? 1
                         : (lead & 0xF0) == 0xE0 ? 2
                         : (lead & 0xF8) == 0xF0 ? 3
                                                 : 4;
    // Refuses a sequence cut off by the end of the text before its bytes are read: E3 81 at the
    // end has extra = 2 and just 2 bytes left.
    if (extra == 4 || text.size() - i <= extra) return std::nullopt;
    // The shift leaves the payload bits of the lead byte: 0x1F for one byte more, 0x0F for two,
    // 0x07 for three.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = c << 6 | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses forms longer than needed, surrogates and values past the end of Unicode. C0 AF, for
    // one, would decode to 0x2F, which is below the 0x80 that two bytes must reach.
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out += c;
    i += extra + 1;
  }
  return out;
}

std::optional<uint32_t> GlyphOfCharacter(const FontImage& font, const JisUnicode& jis, char32_t c) {
  // The character's own code is tried first; the wide forms are a fallback for ASCII the table
  // does not hold.
  std::optional<uint16_t> code = jis.ToJis(c);
  if (!code && c == U' ') code = jis.ToJis(kIdeographicSpace);
  // 'A' becomes 0x41 + 0xFEE0 = 0xFF21, the full-width A.
  if (!code && c > U' ' && c < 0x7F) code = jis.ToJis(c + kFullWidthOffset);
  if (!code) return std::nullopt;
  const std::optional<uint32_t> n = GlyphNumberOfJis(font.FullLayout(), *code);
  // The layout may have a cell for the code while the font holds fewer glyphs than the layout.
  if (!n || *n > font.GlyphCount()) return std::nullopt;
  const bool space = c == U' ' || c == kIdeographicSpace;
  // A blank glyph counts as lacking, so that it shows as a box and not as a gap; for a space,
  // blank is right.
  if (!space && IsPaper(font, *n)) return std::nullopt;
  return n;
}

// Divides before scaling, so the margin is a whole number of font dots: width 30 at scale 2 gives
// 7 * 2 = 14 pixels.
uint32_t PreviewMargin(uint16_t width, uint16_t scale) { return uint32_t{width} / 4 * scale; }

Expected<TextPicture> DrawText(const FontImage& font, const JisUnicode& jis,
                               const std::u32string& text, const TextLayout& layout) {
  const std::vector<std::u32string> lines = SplitLines(text);
  // At least 1, so a text of nothing but line ends still has a cell's length and longest - 1
  // cannot wrap.
  size_t longest = 1;
  for (const std::u32string& line : lines) longest = std::max(longest, line.size());
  const uint64_t cell = uint64_t{font.Width()} * layout.scale;
  const uint64_t charGap = uint64_t{HeaderWord(font.header, kGapHorizontalOffset)} * layout.scale;
  const uint64_t lineGap = uint64_t{HeaderWord(font.header, kGapVerticalOffset)} * layout.scale;
  // Gaps stand between cells, not after the last: 3 characters of 24 dots with a gap of 2 at scale
  // 2 take 3 * 48 + 2 * 4 = 152 pixels.
  const uint64_t along = longest * cell + (longest - 1) * charGap;             // a line's length
  const uint64_t across = lines.size() * cell + (lines.size() - 1) * lineGap;  // all lines
  const uint64_t width = 2 * uint64_t{layout.margin} + (layout.vertical ? across : along);
  const uint64_t height = 2 * uint64_t{layout.margin} + (layout.vertical ? along : across);
  // Checked before the pixels are allocated and before the sizes are narrowed to 32 bits.
  if (width > kMaxPreviewSide || height > kMaxPreviewSide || width * height > kMaxPreviewPixels) {
    return Expected<TextPicture>::Failure(
        "the picture would be " + std::to_string(width) + " x " + std::to_string(height) +
        " pixels, too large: use shorter lines, fewer lines or a smaller --scale");
  }
  TextPicture picture;
  Sheet& s = picture.sheet;
  s.width = static_cast<uint32_t>(width);
  s.height = static_cast<uint32_t>(height);
  s.pixels.assign(size_t{s.width} * s.height, kSheetPaper);
  for (size_t j = 0; j < lines.size(); ++j) {
    for (size_t i = 0; i < lines[j].size(); ++i) {
      const uint64_t alongAt = layout.margin + i * (cell + charGap);
      // Vertical lines run from right to left: of three lines the first gets column 2, the last
      // column 0.
      const uint64_t acrossAt =
          layout.margin + (layout.vertical ? lines.size() - 1 - j : j) * (cell + lineGap);
      const auto x = static_cast<uint32_t>(layout.vertical ? acrossAt : alongAt);
      const auto y = static_cast<uint32_t>(layout.vertical ? alongAt : acrossAt);
      const char32_t c = lines[j][i];
      ++picture.characters;
      if (const std::optional<uint32_t> n = GlyphOfCharacter(font, jis, c)) {
        DrawGlyph(s, font, *n, x, y, layout.scale);
        continue;
      }
      // Counts each occurrence, while lackingChars keeps a character once, in order of first
      // appearance; the message can thus name fewer characters than it counts.
      ++picture.lacking;
      DrawEmptyBox(s, font.Width(), x, y, layout.scale);
      const auto& seen = picture.lackingChars;
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) picture.lackingChars.push_back(c);
    }
  }
  return picture;
}

std::string LackingMessage(const TextPicture& picture) {
  if (picture.lacking == 0) return {};
  std::string text =
      std::to_string(picture.lacking) +
      (picture.lacking == 1 ? " character the font lacks is drawn as an empty box:"
                            : " characters the font lacks are drawn as empty boxes:");
  for (size_t i = 0; i < picture.lackingChars.size(); ++i) {
    text += (i == 0 ? " " : ", ") + Shown(picture.lackingChars[i]);
  }
  return text;
}

Outcome RunPreview(const Invocation& call, std::ostream& report) {
  const std::optional<std::u32string> text = DecodeUtf8(call.text.value_or(""));
  if (!text) return Outcome::WrongCall("the text is not UTF-8");
  if (text->empty()) return Outcome::WrongCall("preview needs some text to draw");
  // Writing the picture would replace the font, so this is settled before anything is loaded.
  if (SameFile(call.operands[0], call.output)) {
    return Outcome::Failed("the output '" + call.output + "' is the font being drawn");
  }
  const Expected<FontImage> font = LoadFont(call.operands[0]);
  if (!font.ok()) return Outcome::Failed(font.error());
  const Expected<JisUnicode> jis = JisUnicode::Load();
  if (!jis.ok()) return Outcome::Failed(jis.error());
  const TextLayout layout{call.vertical, call.scale,
                          PreviewMargin(font.value().Width(), call.scale)};
  const Expected<TextPicture> picture = DrawText(font.value(), jis.value(), *text, layout);
  if (!picture.ok()) return Outcome::Failed(picture.error());
  const Sheet& sheet = picture.value().sheet;
  if (Status why = WritePng(call.output, sheet); !why.empty()) return Outcome::Failed(why);
  report << call.output << ": " << sheet.width << " x " << sheet.height << " pixels, "
         << picture.value().characters << " characters"
         << (call.vertical ? " in vertical writing\n" : "\n");
  // Lacking characters do not make the call fail: the exit code is still kExitDone and main prints
  // the note on standard error.
  return Outcome::Done(LackingMessage(picture.value()));
}

}  // namespace mojikit
