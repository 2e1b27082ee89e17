/*
 * Turns a JIS code into its EUC-JP bytes by setting the high bit of both, and lets iconv give the
 * UTF-32 code point; a failed conversion gives 0.
 */
#include "font/jis_char.h"

namespace mojikit {
namespace {

constexpr uint8_t kEucHighBit = 0x80;

}  // namespace

JisCharConverter::JisCharConverter() : cd_(iconv_open("UTF-32LE", "EUC-JP")) {}

JisCharConverter::~JisCharConverter() {
  if (ok()) iconv_close(cd_);
}

char32_t JisCharConverter::Convert(uint16_t jis) {
  if (!ok()) return 0;
  // 0x3021 becomes the bytes B0 A1.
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
  // UTF-32LE puts the lowest byte first on every machine.
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

}  // namespace mojikit
