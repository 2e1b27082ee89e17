// `preview`: UTF-8 text set with a font, as a PNG; `show --text` draws the
// same picture in the terminal.
//
// Layout, for a box of W dots at scale S, a cell C = W * S pixels, the font's
// gap between characters H * S and between lines V * S pixels, and a margin
// M pixels all round: horizontally the character i of line j has its top left
// at (M + i (C + H), M + j (C + V)); vertically (top to bottom, the columns
// right to left) at (M + (L - 1 - j) (C + V), M + i (C + H)) for L lines.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fonttool/command_line.h"
#include "fonttool/font_file.h"
#include "fonttool/jis_unicode.h"
#include "fonttool/outcome.h"
#include "fonttool/render.h"

namespace mojikit {

inline constexpr uint32_t kMaxPreviewSide = 1000000;     // what libpng writes
inline constexpr uint64_t kMaxPreviewPixels = 1u << 28;  // a byte each while drawing

// Nothing when `text` is not well-formed UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// The glyph that draws `c`: its own cell, or for printable ASCII the cell of
// its full-width form (the ideographic space for a space). Nothing when the
// font lacks the cell or the cell holds no ink (but for a space).
std::optional<uint32_t> GlyphOfCharacter(const FontImage& font, const JisUnicode& jis, char32_t c);

struct TextLayout {
  bool vertical = false;
  uint16_t scale = 1;
  uint32_t margin = 0;  // pixels
};

// The margin of a PNG preview: a quarter of the box, scaled.
uint32_t PreviewMargin(uint16_t width, uint16_t scale);

struct TextPicture {
  Sheet sheet;                         // ink, paper, and the grid grey of the empty boxes
  uint32_t characters = 0;             // drawn, line breaks not counted
  uint32_t lacking = 0;                // of those, drawn as empty boxes
  std::vector<char32_t> lackingChars;  // each once, in the order met
};

// The text laid out as above; a line feed starts a new line, a carriage
// return is dropped.
Expected<TextPicture> DrawText(const FontImage& font, const JisUnicode& jis,
                               const std::u32string& text, const TextLayout& layout);

// "2 characters the font lacks are drawn as empty boxes: U+00E9 é, U+20BB7 𠮷";
// empty when nothing is lacking.
std::string LackingMessage(const TextPicture& picture);

Outcome RunPreview(const Invocation& call, std::ostream& report);

}  // namespace mojikit
