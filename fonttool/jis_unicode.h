// JIS X 0208 to Unicode and back, as iconv's EUC-JP converter maps them: a
// table made at build time (jis_unicode_table.h), checked against iconv by
// the tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fonttool/glyph_codes.h"
#include "fonttool/outcome.h"

namespace mojikit {

class JisUnicode {
 public:
  // Never fails now that the table is built in; kept a value so that callers
  // need not know where the table comes from.
  static Expected<JisUnicode> Load();

  // 0 when the cell has no character.
  char32_t ToUnicode(uint16_t jis) const;
  // The first cell that has the character.
  std::optional<uint16_t> ToJis(char32_t unicode) const;
};

// One code point as UTF-8.
std::string Utf8(char32_t c);

}  // namespace mojikit
