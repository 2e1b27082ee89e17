// The row size of a box (1 to 10 bytes) as a compile-time constant, so that
// per-row copies are fixed-size moves rather than library calls.
#pragma once

#include <cstdint>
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

}  // namespace mojikit
