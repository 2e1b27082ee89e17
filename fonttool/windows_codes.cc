/*
 * Walks the 94 by 94 grid of JIS codes, turns each one that JisUnicode knows into Shift_JIS bytes,
 * decodes those as CP932 through iconv and keeps the code points that differ, in ascending JIS
 * order.
 */
#include "fonttool/windows_codes.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace mojikit {
namespace {

constexpr int kCellsInRow = 94;

// The Shift_JIS bytes of a JIS X 0208 code.
std::array<char, 2> ShiftJis(uint16_t jis) {
  const int j1 = jis >> 8;
  const int j2 = jis & 0xFF;
  // Two rows share a lead byte: 0x2141 gives 0x81 0x60, 0x2221 gives 0x81 0x9F.
  int s1 = ((j1 - 0x21) >> 1) + 0x81;
  // Lead bytes jump from 0x9F to 0xE0, past the half-width katakana.
  if (s1 > 0x9F) s1 += 0x40;
  // In odd rows the trail byte skips 0x7F: 0x5F gives 0x7E, 0x60 gives 0x80.
  const int s2 = (j1 & 1) ? j2 + 0x1F + (j2 >= 0x60 ? 1 : 0) : j2 + 0x7E;
  return {static_cast<char>(s1), static_cast<char>(s2)};
}

}  // namespace

Expected<std::vector<WindowsCode>> LoadWindowsCodes(const JisUnicode& jis) {
  using Result = Expected<std::vector<WindowsCode>>;
  // Naming the byte order keeps a byte order mark out of the four-byte buffer.
  iconv_t cd = iconv_open("UTF-32BE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    return Result::Failure(std::string("iconv cannot convert CP932: ") + std::strerror(errno));
  }
  std::vector<WindowsCode> codes;
  for (int row = 1; row <= kCellsInRow; ++row) {
    for (int cell = 1; cell <= kCellsInRow; ++cell) {
      const uint16_t code = static_cast<uint16_t>((row + 0x20) << 8 | (cell + 0x20));
      const char32_t euc = jis.ToUnicode(code);
      if (euc == 0) continue;
      std::array<char, 2> in = ShiftJis(code);
      unsigned char out[4] = {};
      char* from = in.data();
      char* to = reinterpret_cast<char*>(out);
      size_t inLeft = in.size();
      size_t outLeft = sizeof out;
      // Back to the initial state, so a failed code cannot affect the next.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &from, &inLeft, &to, &outLeft) == static_cast<size_t>(-1) || outLeft != 0) {
        continue;  // no character in CP932
      }
      const char32_t windows =
          char32_t{out[0]} << 24 | char32_t{out[1]} << 16 | char32_t{out[2]} << 8 | out[3];
      if (windows != euc) codes.push_back({windows, code});
    }
  }
  iconv_close(cd);
  return codes;
}

}  // namespace mojikit
