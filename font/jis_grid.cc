/*
 * Converts between JIS codes, grid cells and full-layout numbers by arithmetic alone. Raw codes
 * and numbers outside the grid give nullopt; a GridCell passed in is not checked.
 */
#include "font/jis_grid.h"

namespace mojikit {
namespace {

constexpr uint8_t kFirstCodeByte = 0x21;
constexpr uint8_t kLastCodeByte = 0x7E;

bool IsCodeByte(unsigned b) { return b >= kFirstCodeByte && b <= kLastCodeByte; }

}  // namespace

std::optional<GridCell> CellOfJis(uint16_t jis) {
  const unsigned high = jis >> 8;
  const unsigned low = jis & 0xFF;
  if (!IsCodeByte(high) || !IsCodeByte(low)) return std::nullopt;
  return GridCell{static_cast<uint16_t>(high - kFirstCodeByte + 1),
                  static_cast<uint16_t>(low - kFirstCodeByte + 1)};
}

uint16_t JisOfCell(GridCell c) {
  return static_cast<uint16_t>(kFirstJis + 0x100 * (c.row - 1) + (c.cell - 1));
}

uint32_t FullNumberOfCell(GridCell c) { return uint32_t{c.row - 1u} * kCellsPerRow + c.cell; }

std::optional<GridCell> CellOfFullNumber(uint32_t n) {
  if (n == 0 || n > uint32_t{kGridRows} * kCellsPerRow) return std::nullopt;
  // Dividing n - 1 keeps the row ends right: 94 gives row 1 cell 94, and 95 gives row 2 cell 1.
  return GridCell{static_cast<uint16_t>((n - 1) / kCellsPerRow + 1),
                  static_cast<uint16_t>((n - 1) % kCellsPerRow + 1)};
}

}  // namespace mojikit
