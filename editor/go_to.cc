/*
 * Turns what was typed into a glyph number of the font, or into a sentence that says why there is
 * none. An answer is tried as #number, then as a U+ code, then as a JIS code, and last as a single
 * character. All forms but #number lead to a JIS code, which the layout table maps to a glyph
 * number that must not exceed the font's glyph count. Running text goes the same way one character
 * at a time, with 0 in place of a message.
 */
#include "editor/go_to.h"

#include <cctype>
#include <optional>
#include <vector>

#include "font/layout_table.h"

namespace mojikit {
namespace {

constexpr uint16_t kFirstJisByte = 0x21;
constexpr uint16_t kLastJisByte = 0x7E;
constexpr char32_t kFullWidthOffset = 0xFF01 - '!';

// The limit of eight digits keeps n from overflowing: FFFFFFFF just fits 32 bits, and 99999999 is
// well below that. A sign, a space or a hex letter in base 10 refuses the whole text.
std::optional<uint32_t> ParseNumber(std::string_view digits, int base) {
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  uint32_t n = 0;
  for (const char c : digits) {
    const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                  : base == 16 && std::isxdigit(static_cast<unsigned char>(c))
                      ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                      : -1;
    if (d < 0) return std::nullopt;
    n = n * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
  }
  return n;
}

// The code points of UTF-8 text; nothing for a broken sequence.
std::optional<std::u32string> Decode(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (i + length > text.size()) return std::nullopt;
    // The mask keeps the lead byte's own bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // E4 BA 9C gives 4, then 0x13A, then 0x4E9C.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3F);
    out += c;
    i += length;
  }
  return out;
}

std::string Hex(uint32_t n, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, n >>= 4) text[static_cast<size_t>(i)] = kDigits[n & 15];
  return text;
}

GoToAnswer GlyphOfJis(uint16_t jis, bool fullLayout, uint32_t glyphs) {
  // The layout may have no place for the code, or one past the last glyph this font holds; both
  // get the same message.
  const std::optional<uint32_t> n = GlyphNumberOfJis(fullLayout, jis);
  if (!n || *n > glyphs) return "This font has no glyph for JIS " + Hex(jis, 4) + ".";
  return *n;
}

}  // namespace

uint16_t JisOfCharacter(char32_t c, JisCharConverter& chars) {
  // 'A', 0x41, plus 0xFEE0 is 0xFF21. The space stays out of this range because the offset would
  // make it 0xFF00, not 0x3000.
  if (c > ' ' && c < 0x7F) c += kFullWidthOffset;
  if (c == ' ') c = 0x3000;  // the ideographic space
  // Every cell asked once: the converter knows the map one way only.
  for (uint16_t high = kFirstJisByte; high <= kLastJisByte; ++high) {
    for (uint16_t low = kFirstJisByte; low <= kLastJisByte; ++low) {
      const auto jis = static_cast<uint16_t>(high << 8 | low);
      // The lowest matching code wins. A character without one costs all 94 x 94 = 8836
      // conversions.
      if (chars.Convert(jis) == c) return jis;
    }
  }
  // No cell has this value, as the lowest code asked is 0x2121.
  return 0;
}

GoToAnswer FindGoToGlyph(std::string_view text, bool fullLayout, uint32_t glyphs,
                         JisCharConverter& chars) {
  const std::string typed(text);
  if (text.empty()) return std::string("Nothing typed.");
  // A lone # ends here too, as a number without digits, and is not looked up as a character.
  if (text[0] == '#') {
    const std::optional<uint32_t> n = ParseNumber(text.substr(1), 10);
    if (!n) return "Not a glyph number: " + typed;
    if (*n < 1 || *n > glyphs) {
      return "This font has glyphs 1 to " + std::to_string(glyphs) + " only.";
    }
    return *n;
  }
  if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') {
    const std::optional<uint32_t> c = ParseNumber(text.substr(2), 16);
    if (!c || *c > 0x10FFFF) return "Not a character code: " + typed;
    const uint16_t jis = JisOfCharacter(*c, chars);
    if (jis == 0) return "JIS X 0208 has no U+" + Hex(*c, *c > 0xFFFF ? 6 : 4) + ".";
    return GlyphOfJis(jis, fullLayout, glyphs);
  }
  std::string_view hex = text;
  const bool prefixed = hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X');
  if (prefixed) hex.remove_prefix(2);
  // Four bytes may also be one UTF-8 character or a short word. Text that does not parse as hex
  // falls through to the character case unless 0x stood before it.
  if (hex.size() == 4 || prefixed) {
    const std::optional<uint32_t> jis = ParseNumber(hex, 16);
    // Both bytes are checked, so 3441 passes and 2000 does not. The upper limit also refuses
    // longer numbers: 0x13441 >> 8 is 0x134, so the cast below loses nothing.
    const bool cell = jis && (*jis >> 8) >= kFirstJisByte && (*jis >> 8) <= kLastJisByte &&
                      (*jis & 0xFF) >= kFirstJisByte && (*jis & 0xFF) <= kLastJisByte;
    if (cell) return GlyphOfJis(static_cast<uint16_t>(*jis), fullLayout, glyphs);
    if (prefixed || jis) return "Not a JIS code: " + typed;
  }
  const std::optional<std::u32string> characters = Decode(text);
  if (!characters || characters->size() != 1) {
    return "Type one character, U+XXXX, a JIS code or #number.";
  }
  const uint16_t jis = JisOfCharacter((*characters)[0], chars);
  if (jis == 0) return "JIS X 0208 has no " + typed + ".";
  return GlyphOfJis(jis, fullLayout, glyphs);
}

std::vector<TextGlyph> GlyphsOfText(std::string_view text, bool fullLayout, uint32_t glyphs,
                                    JisCharConverter& chars) {
  std::vector<TextGlyph> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // substr stops at the end of the text, so a sequence cut off there fails in Decode and is
    // skipped.
    const std::optional<std::u32string> c = Decode(text.substr(i, length));
    i += length;
    if (!c || c->size() != 1) continue;
    const uint16_t jis = JisOfCharacter((*c)[0], chars);
    const std::optional<uint32_t> n = jis != 0 ? GlyphNumberOfJis(fullLayout, jis) : std::nullopt;
    // A character without a glyph keeps its place in the result.
    out.push_back({(*c)[0], n && *n <= glyphs ? *n : 0});
  }
  return out;
}

}  // namespace mojikit
