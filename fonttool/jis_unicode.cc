#include "fonttool/jis_unicode.h"

#include <algorithm>

#include "fonttool/jis_unicode_table.h"

namespace mojikit {

Expected<JisUnicode> JisUnicode::Load() { return JisUnicode(); }

char32_t JisUnicode::ToUnicode(uint16_t jis) const {
  const std::optional<GridCell> cell = CellOfJis(jis);
  return cell ? kUnicodeOfCell[FullNumberOfCell(*cell) - 1] : 0;
}

std::optional<uint16_t> JisUnicode::ToJis(char32_t unicode) const {
  const UnicodeJis* end = kJisOfUnicode + kJisOfUnicodeCount;
  const UnicodeJis* it = std::lower_bound(
      kJisOfUnicode, end, unicode, [](const UnicodeJis& e, char32_t c) { return e.unicode < c; });
  if (it == end || it->unicode != unicode) return std::nullopt;
  return it->jis;
}

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | c >> 6);
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | c >> 12);
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | c >> 18);
    s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

}  // namespace mojikit
