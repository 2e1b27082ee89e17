// The character a JIS X 0208 code stands for, taken from iconv's EUC-JP
// converter: the editor's status row and mojikit-font share it. The code of a
// glyph is JisOfGlyphNumber in font/layout_table.h.
#pragma once

#include <iconv.h>

#include <cstdint>

namespace mojikit {

// One JIS code at a time to its Unicode character, through one converter that
// stays open.
class JisCharConverter {
 public:
  JisCharConverter();
  ~JisCharConverter();
  JisCharConverter(const JisCharConverter&) = delete;
  JisCharConverter& operator=(const JisCharConverter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // The one code point of the JIS code, or 0 (no character, or no converter).
  char32_t Convert(uint16_t jis);

 private:
  iconv_t cd_;
};

}  // namespace mojikit
