// JIS X 0208 to Unicode and back, taken once from iconv's EUC-JP converter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "fonttool/glyph_codes.h"
#include "fonttool/outcome.h"

namespace mojikit {

class JisUnicode {
 public:
  static Expected<JisUnicode> Load();

  // 0 when the cell has no character.
  char32_t ToUnicode(uint16_t jis) const;
  std::optional<uint16_t> ToJis(char32_t unicode) const;

 private:
  std::array<char32_t, kGridRows * kCellsPerRow> unicode_{};  // by full number - 1
  std::unordered_map<char32_t, uint16_t> jis_;
};

// One code point as UTF-8.
std::string Utf8(char32_t c);

}  // namespace mojikit
