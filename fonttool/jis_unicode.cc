#include "fonttool/jis_unicode.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace mojikit {
namespace {

constexpr uint8_t kEucHighBit = 0x80;

// A converter from EUC-JP to UTF-32 that closes itself.
class EucToUtf32 {
 public:
  EucToUtf32() : cd_(iconv_open("UTF-32LE", "EUC-JP")) {}
  ~EucToUtf32() {
    if (ok()) iconv_close(cd_);
  }
  EucToUtf32(const EucToUtf32&) = delete;
  EucToUtf32& operator=(const EucToUtf32&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The one code point of a two-byte EUC-JP character, or 0.
  char32_t Convert(uint16_t jis) {
    char in[2] = {static_cast<char>((jis >> 8) | kEucHighBit),
                  static_cast<char>((jis & 0xFF) | kEucHighBit)};
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = sizeof in;
    size_t outLeft = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // forget any earlier failure
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
    if (inLeft != 0 || sizeof out - outLeft != 4) return 0;  // not exactly one code point
    return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
  }

 private:
  iconv_t cd_;
};

}  // namespace

Expected<JisUnicode> JisUnicode::Load() {
  EucToUtf32 converter;
  if (!converter.ok()) {
    return Expected<JisUnicode>::Failure(std::string("iconv cannot convert EUC-JP: ") +
                                         std::strerror(errno));
  }
  JisUnicode table;
  for (uint32_t n = 1; n <= table.unicode_.size(); ++n) {
    const uint16_t jis = JisOfCell(*CellOfFullNumber(n));
    const char32_t c = converter.Convert(jis);
    table.unicode_[n - 1] = c;
    if (c != 0) table.jis_.emplace(c, jis);
  }
  return table;
}

char32_t JisUnicode::ToUnicode(uint16_t jis) const {
  const std::optional<GridCell> cell = CellOfJis(jis);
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
