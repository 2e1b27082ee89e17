// The PC's text page kept as cells (a code page 437 code and an attribute
// each), with the cursor and teletype output. The editor's whole screen lives
// here; a terminal only ever shows a copy of it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace mojikit {

struct ScreenCell {
  uint8_t character = ' ';
  uint8_t attribute = 7;
  bool operator==(const ScreenCell&) const = default;
};

class TextScreen {
 public:
  TextScreen(uint16_t rows, uint16_t columns);

  uint16_t rows() const { return rows_; }
  uint16_t columns() const { return columns_; }
  CursorPos cursor() const { return cursor_; }
  void SetCursor(CursorPos pos) { cursor_ = pos; }

  // Teletype: CR, LF (scrolling at the bottom) and backspace move the cursor,
  // BEL is left to the caller (returns true), anything else is drawn and the
  // cursor advances, wrapping at the right edge.
  bool Put(uint8_t byte);

  // The cell at the cursor; a cursor outside the screen reads a blank and
  // writes nothing.
  uint8_t ReadCell() const;
  void WriteCell(uint8_t character, uint8_t attribute);

  const ScreenCell& At(uint16_t row, uint16_t column) const {
    return cells_[size_t{row} * columns_ + column];
  }

 private:
  bool CursorInside() const { return cursor_.row < rows_ && cursor_.column < columns_; }
  void LineFeed();

  uint16_t rows_;
  uint16_t columns_;
  std::vector<ScreenCell> cells_;
  CursorPos cursor_;
};

}  // namespace mojikit
