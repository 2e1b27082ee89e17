/*
 * Builds a two-way table between JIS X 0208 codes and Unicode by converting each cell of the grid
 * once in Load; later lookups need no converter.
 */
#include "fonttool/jis_unicode.h"

#include <cerrno>
#include <cstring>

#include "font/jis_char.h"

namespace mojikit {

Expected<JisUnicode> JisUnicode::Load() {
  JisCharConverter converter;
  if (!converter.ok()) {
    return Expected<JisUnicode>::Failure(std::string("iconv cannot convert EUC-JP: ") +
                                         std::strerror(errno));
  }
  JisUnicode table;
  for (uint32_t n = 1; n <= table.unicode_.size(); ++n) {
    const uint16_t jis = JisOfCell(*CellOfFullNumber(n));
    const char32_t c = converter.Convert(jis);
    table.unicode_[n - 1] = c;
    // emplace keeps the first entry, so if two cells gave the same character, ToJis would return
    // the lower-numbered one.
    if (c != 0) table.jis_.emplace(c, jis);
  }
  return table;
}

char32_t JisUnicode::ToUnicode(uint16_t jis) const {
  const std::optional<GridCell> cell = CellOfJis(jis);
  // A code outside the grid gives 0, just like a cell without a character.
  return cell ? unicode_[FullNumberOfCell(*cell) - 1] : 0;
}

std::optional<uint16_t> JisUnicode::ToJis(char32_t unicode) const {
  const auto it = jis_.find(unicode);
  if (it == jis_.end()) return std::nullopt;
  return it->second;
}

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | c >> 6);
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+3042 takes this branch: 0xE0 | 3, 0x80 | 1 and 0x80 | 2 give E3 81 82.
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
