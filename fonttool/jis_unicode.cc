/*
 * Looks characters up in two constant tables: JIS to Unicode by direct index, Unicode to JIS by
 * binary search over entries sorted by code point.
 */
#include "fonttool/jis_unicode.h"

#include <algorithm>

#include "fonttool/jis_unicode_table.h"
#include "platform/terminal/cp437.h"

namespace mojikit {

Expected<JisUnicode> JisUnicode::Load() { return JisUnicode(); }

char32_t JisUnicode::ToUnicode(uint16_t jis) const {
  const std::optional<GridCell> cell = CellOfJis(jis);
  // Full numbers count from 1, so number 1 reads entry 0.
  return cell ? kUnicodeOfCell[FullNumberOfCell(*cell) - 1] : 0;
}

std::optional<uint16_t> JisUnicode::ToJis(char32_t unicode) const {
  const UnicodeJis* end = kJisOfUnicode + kJisOfUnicodeCount;
  const UnicodeJis* it = std::lower_bound(
      kJisOfUnicode, end, unicode, [](const UnicodeJis& e, char32_t c) { return e.unicode < c; });
  // The search stops at the first entry not below the character, which may be another one.
  if (it == end || it->unicode != unicode) return std::nullopt;
  return it->jis;
}

// The one UTF-8 encoder, shared with the terminal model.
std::string Utf8(char32_t c) {
  std::string s;
  AppendUtf8(s, c);
  return s;
}

}  // namespace mojikit
