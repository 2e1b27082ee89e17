#include "platform/cp437.h"

#include <algorithm>

namespace mojikit {
namespace {

// What the PC draws for the control bytes 0x01 to 0x1F.
constexpr std::u32string_view kControlGlyphs = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";

// Bytes 0x80 to 0xFF, sixteen to a line.
constexpr std::u32string_view kHighHalf =
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

static_assert(kControlGlyphs.size() == 31);
static_assert(kHighHalf.size() == 128);

constexpr std::array<char32_t, 256> BuildTable() {
  std::array<char32_t, 256> table{};
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<char32_t>(i);
  table[0x00] = U' ';  // the zero byte shows as an empty cell
  for (size_t i = 0; i < kControlGlyphs.size(); ++i) table[1 + i] = kControlGlyphs[i];
  table[0x7F] = U'⌂';
  for (size_t i = 0; i < kHighHalf.size(); ++i) table[0x80 + i] = kHighHalf[i];
  return table;
}

}  // namespace

constinit const std::array<char32_t, 256> kCp437Unicode = BuildTable();

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
    return;
  }
  // Gathered first and appended once: the usage screens are mostly
  // box-drawing characters, and a push per byte was most of their cost.
  char bytes[4];
  size_t n;
  if (cp < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    n = 2;
  } else if (cp < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    n = 3;
  } else {
    bytes[0] = static_cast<char>(0xF0 | (cp >> 18));
    bytes[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    n = 4;
  }
  bytes[n - 1] = static_cast<char>(0x80 | (cp & 0x3F));
  out.append(bytes, n);
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 3);
  for (char c : cp437) AppendUtf8(out, kCp437Unicode[static_cast<uint8_t>(c)]);
  return out;
}

std::optional<uint8_t> Cp437HighByte(char32_t cp) {
  auto high = kCp437Unicode.begin() + 0x80;
  auto found = std::find(high, kCp437Unicode.end(), cp);
  if (found == kCp437Unicode.end()) return std::nullopt;
  return static_cast<uint8_t>(found - kCp437Unicode.begin());
}

}  // namespace mojikit
