/*
 * Turns teletype calls into UTF-8 on an output and an error descriptor, and keeps a model of cells
 * and cursor that answers ReadCell and RowStart. Teletype and SetCursor change the model and
 * append to outputBuffer_, which goes out on Flush or once Teletype finds it at 8192 bytes. On a
 * plain stream SetCursor sets positioned_, and text then collects in pendingText_ until a line
 * feed or Flush releases it or a jump drops it. Error text typed directly moves the same cursor.
 */
#include "platform/posix/posix_console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/terminal_probe.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/width_probe.h"

namespace mojikit {
namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kBel = 0x07;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kBlank = 0x20;
constexpr size_t kOutputFlushSize = 8192;

bool IsControl(char byte) {
  return byte == kCr || byte == kLf || byte == kBel || byte == kBackspace;
}

// How many bytes of `cp437` come before its first control: the cells it fills.
size_t CellRun(std::string_view cp437) {
  size_t n = 0;
  while (n < cp437.size() && !IsControl(cp437[n])) ++n;
  return n;
}

// Cells as a terminal or a plain stream should get them.
void RenderCells(std::string_view cells, bool terminal, bool narrow, std::string& out) {
  if (terminal && narrow) {
    for (char c : cells) out += NarrowForm(static_cast<uint8_t>(c));
  } else {
    AppendCp437(out, cells);
  }
}

// A control: a plain stream gets only the line ends.
void RenderControl(char byte, bool terminal, std::string& out) {
  if (byte == kLf) {
    out += '\n';
  } else if (terminal) {
    out += byte;
  }
}

std::string CursorMove(unsigned count, char direction) {
  return "\x1b[" + std::to_string(count) + direction;
}

}  // namespace

void WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data.remove_prefix(static_cast<size_t>(n));
  }
}

PosixConsole::PosixConsole(int output, int error)
    : output_(output),
      error_(error),
      outputIsTerminal_(isatty(output) == 1),
      errorIsTerminal_(isatty(error) == 1) {}

// A row grows only as far as it is written, with blanks over a gap: row "AB" with the cursor at
// column 5 and the cell "X" becomes "AB   X".
void PosixConsole::PutCells(std::string_view cells) {
  if (cells_.size() <= cursor_.row) cells_.resize(cursor_.row + 1u);
  std::string& row = cells_[cursor_.row];
  const size_t end = cursor_.column + cells.size();
  if (row.size() < end) row.resize(end, static_cast<char>(kBlank));
  row.replace(cursor_.column, cells.size(), cells);
}

// Returns 0 when the first byte is a control, which the caller then handles. PutCells writes at
// the cursor, so the cursor moves only after it. The model has no right edge: a long line stays
// one row.
size_t PosixConsole::TypeCells(std::string_view cp437, bool terminal, std::string& out) {
  const std::string_view cells = cp437.substr(0, CellRun(cp437));
  if (cells.empty()) return 0;
  RenderCells(cells, terminal, narrow_, out);
  PutCells(cells);
  cursor_.column = static_cast<uint16_t>(cursor_.column + cells.size());
  return cells.size();
}

// The teletype's own cursor rules, for the model.
void PosixConsole::MoveForControl(char byte) {
  switch (byte) {
    case kCr:
      cursor_.column = 0;
      break;
    case kLf:
      ++cursor_.row;
      break;
    case kBackspace:
      if (cursor_.column > 0) --cursor_.column;
      break;
    default:
      break;
  }
}

// Runs of cells go in one piece; the controls between them one by one.
void PosixConsole::Teletype(std::string_view cp437, OutputStream stream) {
  if (stream == OutputStream::Error) {
    // What was typed before the message must go out first, held text included.
    Flush();
    std::string text;
    for (size_t i = 0; i < cp437.size();) {
      i += TypeCells(cp437.substr(i), errorIsTerminal_, text);
      if (i == cp437.size()) break;
      RenderControl(cp437[i], errorIsTerminal_, text);
      MoveForControl(cp437[i++]);
    }
    WriteAll(error_, text);
    return;
  }
  for (size_t i = 0; i < cp437.size();) {
    // The buffer is chosen anew for each piece, since a line feed in the middle of the text clears
    // positioned_ and the rest goes straight to outputBuffer_.
    i += TypeCells(cp437.substr(i), outputIsTerminal_, positioned_ ? pendingText_ : outputBuffer_);
    if (i == cp437.size()) break;
    const char byte = cp437[i++];
    RenderControl(byte, outputIsTerminal_, positioned_ ? pendingText_ : outputBuffer_);
    if (positioned_ && byte == kLf) {
      outputBuffer_ += pendingText_;
      pendingText_.clear();
      positioned_ = false;
    }
    MoveForControl(byte);
  }
  if (outputBuffer_.size() >= kOutputFlushSize) {
    WriteAll(output_, outputBuffer_);
    outputBuffer_.clear();
  }
}

// On a plain stream, a jump to the start of a row, "10%", a jump back and "20%" with a line feed
// write only "20%" and the line end.
void PosixConsole::SetCursor(CursorPos pos) {
  if (!outputIsTerminal_) {
    // A plain stream cannot move back. Text from here on is held; a jump
    // elsewhere drops it as overwritten, a line end writes it out.
    if (pos != cursor_) pendingText_.clear();
    positioned_ = true;
    cursor_ = pos;
    return;
  }
  if (pos == cursor_) return;
  // Relative moves, as the run may have started anywhere on the screen. Down
  // goes by line feeds so that the terminal scrolls when it has to.
  if (pos.row < cursor_.row) outputBuffer_ += CursorMove(cursor_.row - pos.row, 'A');
  if (pos.row > cursor_.row) outputBuffer_.append(pos.row - cursor_.row, '\n');
  // Whether a line feed also returns to column 0 depends on the terminal's mode, so the column is
  // counted anew from 0. Row 2, column 7 to row 4, column 3 gives two line feeds, a return and 3
  // to the right.
  outputBuffer_ += '\r';
  if (pos.column > 0) outputBuffer_ += CursorMove(pos.column, 'C');
  cursor_ = pos;
}

uint8_t PosixConsole::ReadCell() const {
  if (cursor_.row >= cells_.size() || cursor_.column >= cells_[cursor_.row].size()) return kBlank;
  return static_cast<uint8_t>(cells_[cursor_.row][cursor_.column]);
}

void PosixConsole::WriteCell(uint8_t character) {
  const char cell = static_cast<char>(character);
  PutCells({&cell, 1});
  if (!outputIsTerminal_) return;
  RenderCells({&cell, 1}, true, narrow_, outputBuffer_);
  // The terminal's cursor has moved past the cell; the backspace brings it back to where the
  // model's cursor stayed.
  outputBuffer_ += '\b';
}

void PosixConsole::Bell() {
  if (outputIsTerminal_) WriteAll(output_, "\a");
}

// Leaves positioned_ as it is, so on a plain stream later text may still be held; what is written
// here can no longer be dropped by a jump.
void PosixConsole::Flush() {
  outputBuffer_ += pendingText_;
  pendingText_.clear();
  WriteAll(output_, outputBuffer_);
  outputBuffer_.clear();
}

void PosixConsole::EndBelowText() {
  if (!outputIsTerminal_) return;
  size_t below = 0;
  for (size_t row = 0; row < cells_.size(); ++row) {
    if (!cells_[row].empty()) below = row + 1;
  }
  if (cursor_.row >= below && cursor_.column == 0) return;
  // With text down to row 4 and the cursor in row 2, below is 5 and the cursor goes to row 5; from
  // row 7, column 3 it goes to row 8. The move is only buffered, so a Flush must follow.
  SetCursor({static_cast<uint16_t>(std::max<size_t>(below, cursor_.row + 1u)), 0});
}

bool PosixConsole::WritesTo(int fd) const {
  return outputIsTerminal_ && width_probe::SameTerminal(output_, fd);
}

std::string PosixConsole::RowStart(size_t count) const {
  std::string cells(count, static_cast<char>(kBlank));
  if (cursor_.row < cells_.size()) {
    const std::string& row = cells_[cursor_.row];
    std::copy_n(row.begin(), std::min(count, row.size()), cells.begin());
  }
  return cells;
}

// Leaves cells_ and cursor_ untouched, and renders with narrow_ as it is now, not as it is when
// WriteHeldErrors runs.
void PosixConsole::HoldError(std::string_view cp437) {
  for (size_t i = 0; i < cp437.size();) {
    const size_t cells = CellRun(cp437.substr(i));
    RenderCells(cp437.substr(i, cells), errorIsTerminal_, narrow_, heldErrors_);
    i += cells;
    if (i < cp437.size()) RenderControl(cp437[i++], errorIsTerminal_, heldErrors_);
  }
}

void PosixConsole::WriteHeldErrors() {
  WriteAll(error_, heldErrors_);
  heldErrors_.clear();
}

}  // namespace mojikit
