// The code points Windows gives JIS X 0208 characters where EUC-JP gives
// others (CP932's mapping: U+FF5E for 〜, U+2225 for ‖, U+FFE0 for ¢ ...),
// taken from iconv's CP932 and EUC-JP converters, so that text from Windows
// and Shift_JIS sources finds the same glyphs.
#pragma once

#include <cstdint>
#include <vector>

#include "fonttool/jis_unicode.h"
#include "fonttool/outcome.h"

namespace mojikit {

struct WindowsCode {
  char32_t unicode;  // CP932's
  uint16_t jis;
};

Expected<std::vector<WindowsCode>> LoadWindowsCodes(const JisUnicode& jis);

}  // namespace mojikit
