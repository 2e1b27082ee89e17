// The row size of a box (1 to 10 bytes) as a compile-time constant, so that
// per-row copies are fixed-size moves rather than library calls.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace mojikit {

template <typename F>
void WithRowBytes(uint16_t bytesPerRow, F&& f) {
  switch (bytesPerRow) {
    case 1:
      return f(std::integral_constant<int, 1>{});
    case 2:
      return f(std::integral_constant<int, 2>{});
    case 3:
      return f(std::integral_constant<int, 3>{});
    case 4:
      return f(std::integral_constant<int, 4>{});
    case 5:
      return f(std::integral_constant<int, 5>{});
    case 6:
      return f(std::integral_constant<int, 6>{});
    case 7:
      return f(std::integral_constant<int, 7>{});
    case 8:
      return f(std::integral_constant<int, 8>{});
    case 9:
      return f(std::integral_constant<int, 9>{});
    default:
      return f(std::integral_constant<int, 10>{});
  }
}

// Row r of a glyph of kRows rows of kBytes (1 to 8) bytes as the top bytes of
// a word, leftmost dot in bit 63, with one 8-byte load that stays inside the
// glyph: the last rows come from its last 8 bytes, moved up. The bits below
// the row hold whatever follows it in the glyph.
template <int kBytes, int kRows>
[[gnu::always_inline]] inline uint64_t LoadRowWord(const uint8_t* glyph, int r) {
  static_assert(kBytes >= 1 && kBytes <= 8 && kBytes * kRows >= 8);
  constexpr int kLastLoad = kBytes * kRows - 8;
  const int at = r * kBytes;
  const int from = at < kLastLoad ? at : kLastLoad;
  uint64_t v;
  std::memcpy(&v, glyph + from, 8);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v << (8 * (at - from));
}

// The top kBytes bytes of v as row r. Rows are stored first to last: a row
// stored as 8 bytes spills into the next rows, which their own stores then
// overwrite; the rows that 8 bytes would carry past the glyph are stored
// byte-exact.
template <int kBytes, int kRows>
[[gnu::always_inline]] inline void StoreRowWord(uint8_t* glyph, int r, uint64_t v) {
  static_assert(kBytes >= 1 && kBytes <= 8);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  const int at = r * kBytes;
  if (at + 8 <= kBytes * kRows) {
    std::memcpy(glyph + at, &v, 8);
  } else {
    std::memcpy(glyph + at, &v, kBytes);
  }
}

}  // namespace mojikit
