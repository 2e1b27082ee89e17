// The JIS X 0208 to Unicode table as jis_unicode_gen writes it at build time
// from iconv's EUC-JP converter, so that no run pays for 8836 conversions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "font/jis_grid.h"

namespace mojikit {

inline constexpr size_t kJisTableCells = size_t{kGridRows} * kCellsPerRow;

// By full number - 1, every cell of the 94 rows; 0 for a cell without a character.
extern const char32_t kUnicodeOfCell[kJisTableCells];

// Every character once, sorted by it, with the first cell that has it.
struct UnicodeJis {
  char32_t unicode;
  uint16_t jis;
};
extern const UnicodeJis kJisOfUnicode[];
extern const size_t kJisOfUnicodeCount;

}  // namespace mojikit
