// The JIS X 0208 code of a glyph and the character it stands for, taken from
// iconv's EUC-JP converter: the editor's status row and mojikit-font share it.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <optional>

namespace mojikit {

// The JIS code of glyph n (from 1) in a font of the full or the compact
// layout; nothing past the layout.
std::optional<uint16_t> JisOfGlyph(bool fullLayout, uint32_t n);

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
