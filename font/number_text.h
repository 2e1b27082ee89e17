// Numbers as the tool shows them: the glyph counter, the status row and the
// gap report.
#pragma once

#include <array>
#include <cstdint>

namespace mojikit {

// A value as exactly five characters, leading zeros as blanks.
inline std::array<char, 5> FormatNumber5(uint16_t value) {
  std::array<char, 5> out{};
  bool seen = false;
  unsigned divisor = 10000;
  for (char& c : out) {
    const unsigned digit = value / divisor;
    value = static_cast<uint16_t>(value % divisor);
    divisor /= 10;
    seen = seen || digit != 0;
    c = seen ? static_cast<char>('0' + digit) : ' ';
  }
  if (!seen) out[4] = '0';
  return out;
}

}  // namespace mojikit
