/*
 * Keeps a text screen as one vector of cells, row after row, and applies teletype output to it.
 * Put acts on control bytes and draws the rest, calling LineFeed for a newline or a wrap. ReadCell
 * and WriteCell work at the cursor and do not move it.
 */
#include "platform/terminal/text_screen.h"

#include <algorithm>

namespace mojikit {

TextScreen::TextScreen(uint16_t rows, uint16_t columns)
    : rows_(rows), columns_(columns), cells_(size_t{rows} * columns) {}

void TextScreen::LineFeed() {
  if (cursor_.row + 1 < rows_) {
    ++cursor_.row;
    return;
  }
  // Scroll up one row; the new bottom row keeps the attributes it had.
  std::copy(cells_.begin() + columns_, cells_.end(), cells_.begin());
  for (size_t i = cells_.size() - columns_; i < cells_.size(); ++i) cells_[i].character = ' ';
}

bool TextScreen::Put(uint8_t byte) {
  switch (byte) {
    case '\r':
      cursor_.column = 0;
      return false;
    case '\n':
      LineFeed();
      return false;
    case '\a':
      return true;
    case '\b':
      if (cursor_.column > 0) --cursor_.column;
      return false;
    default:
      break;
  }
  // Teletype keeps the attribute that the cell already has.
  if (CursorInside()) cells_[size_t{cursor_.row} * columns_ + cursor_.column].character = byte;
  // The cursor advances even if nothing was drawn. With 80 columns, column 79 becomes 80 and wraps
  // to 0 on the next row.
  if (++cursor_.column >= columns_) {
    cursor_.column = 0;
    LineFeed();
  }
  return false;
}

uint8_t TextScreen::ReadCell() const {
  return CursorInside() ? At(cursor_.row, cursor_.column).character : ' ';
}

void TextScreen::WriteCell(uint8_t character, uint8_t attribute) {
  if (CursorInside())
    cells_[size_t{cursor_.row} * columns_ + cursor_.column] = {character, attribute};
}

}  // namespace mojikit
