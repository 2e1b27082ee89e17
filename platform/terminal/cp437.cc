#include "platform/terminal/cp437.h"

#include <algorithm>
#include <cstring>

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

// The UTF-8 bytes of each byte's character, worked out once: every one is
// in the Basic Multilingual Plane, so three bytes hold it.
static_assert(std::ranges::all_of(BuildTable(), [](char32_t cp) { return cp < 0x10000; }));
struct Utf8Form {
  char bytes[3];
  uint8_t size;
};

constexpr std::array<Utf8Form, 256> BuildUtf8Forms() {
  const std::array<char32_t, 256> unicode = BuildTable();
  std::array<Utf8Form, 256> forms{};
  for (size_t i = 0; i < forms.size(); ++i) {
    const char32_t cp = unicode[i];
    Utf8Form& f = forms[i];
    if (cp < 0x80) {
      f = {{static_cast<char>(cp), 0, 0}, 1};
    } else if (cp < 0x800) {
      f = {{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0}, 2};
    } else {
      f = {{static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
            static_cast<char>(0x80 | (cp & 0x3F))},
           3};
    }
  }
  return forms;
}

constinit const std::array<Utf8Form, 256> kCp437Utf8 = BuildUtf8Forms();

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

void AppendCp437(std::string& out, std::string_view cp437) {
  const size_t start = out.size();
  out.resize(start + 3 * cp437.size());
  char* at = out.data() + start;
  for (char c : cp437) {
    const Utf8Form& f = kCp437Utf8[static_cast<uint8_t>(c)];
    std::memcpy(at, f.bytes, sizeof f.bytes);
    at += f.size;
  }
  out.resize(static_cast<size_t>(at - out.data()));
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  AppendCp437(out, cp437);
  return out;
}

std::optional<uint8_t> Cp437HighByte(char32_t cp) {
  auto high = kCp437Unicode.begin() + 0x80;
  auto found = std::find(high, kCp437Unicode.end(), cp);
  if (found == kCp437Unicode.end()) return std::nullopt;
  return static_cast<uint8_t>(found - kCp437Unicode.begin());
}

}  // namespace mojikit
