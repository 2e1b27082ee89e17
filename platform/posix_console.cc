/*
 * Turns CP437 bytes into UTF-8 for the output and error streams while cells_ and cursor_ model
 * what has been drawn, so that cells can be read back without asking the terminal. Normal output
 * collects in outputBuffer_ until it is large or Flush is called. On a plain stream, SetCursor
 * sends later text to pendingText_ instead, where it waits until a line feed or Flush commits it
 * or a jump drops it. Error text from Teletype shares the cursor model but is written at once,
 * after a flush.
 */
#include "platform/posix_console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/cp437.h"
#include "platform/terminal_screen.h"
#include "platform/width_probe.h"

namespace mojikit {
namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kBel = 0x07;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kBlank = 0x20;
constexpr size_t kOutputFlushSize = 8192;

// Text bytes as a terminal or a plain stream should get them.
void Render(uint8_t byte, bool terminal, bool narrow, std::string& out) {
  switch (byte) {
    case kLf:
      out += '\n';
      return;
    case kCr:
    case kBel:
    case kBackspace:
      if (terminal) out += static_cast<char>(byte);
      return;
    default:
      if (terminal && narrow) {
        out += NarrowForm(byte);
      } else {
        AppendUtf8(out, kCp437Unicode[byte]);
      }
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

void PosixConsole::PutCell(uint8_t character) {
  if (cells_.size() <= cursor_.row) cells_.resize(cursor_.row + 1u);
  std::string& row = cells_[cursor_.row];
  if (row.size() == cursor_.column) return row.push_back(static_cast<char>(character));
  // Fills the gap with blanks: a row of 3 cells written at column 5 grows to 6, with cells 3 and 4
  // blank.
  if (row.size() < cursor_.column) row.resize(cursor_.column + 1u, static_cast<char>(kBlank));
  row[cursor_.column] = static_cast<char>(character);
}

// The teletype's own cursor rules, for the model.
void PosixConsole::AdvanceCursor(uint8_t byte) {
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
    case kBel:
      break;
    default:
      PutCell(byte);
      ++cursor_.column;
  }
}

void PosixConsole::Teletype(std::string_view cp437, OutputStream stream) {
  if (stream == OutputStream::Error) {
    // Earlier output goes first, so that both streams keep their order when they share a terminal.
    Flush();
    std::string text;
    for (char c : cp437) {
      Render(static_cast<uint8_t>(c), errorIsTerminal_, narrow_, text);
      AdvanceCursor(static_cast<uint8_t>(c));
    }
    WriteAll(error_, text);
    return;
  }
  for (char c : cp437) {
    auto byte = static_cast<uint8_t>(c);
    Render(byte, outputIsTerminal_, narrow_, positioned_ ? pendingText_ : outputBuffer_);
    if (positioned_ && byte == kLf) {
      outputBuffer_ += pendingText_;
      pendingText_.clear();
      positioned_ = false;
    }
    AdvanceCursor(byte);
  }
  // Held text does not count here; it moves to the buffer only at a line feed or in Flush.
  if (outputBuffer_.size() >= kOutputFlushSize) {
    WriteAll(output_, outputBuffer_);
    outputBuffer_.clear();
  }
}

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
  outputBuffer_ += '\r';
  // Terminals take a count of 0 as 1, so column 0 is left to the carriage return.
  if (pos.column > 0) outputBuffer_ += CursorMove(pos.column, 'C');
  cursor_ = pos;
}

uint8_t PosixConsole::ReadCell() const {
  if (cursor_.row >= cells_.size() || cursor_.column >= cells_[cursor_.row].size()) return kBlank;
  return static_cast<uint8_t>(cells_[cursor_.row][cursor_.column]);
}

void PosixConsole::WriteCell(uint8_t character) {
  PutCell(character);
  if (!outputIsTerminal_) return;
  if (narrow_) {
    outputBuffer_ += NarrowForm(character);
  } else {
    AppendUtf8(outputBuffer_, kCp437Unicode[character]);
  }
  // Steps back over the drawn cell, since cursor_ has not moved.
  outputBuffer_ += '\b';
}

// Bypasses the buffer, so the bell goes out before text still waiting there.
void PosixConsole::Bell() {
  if (outputIsTerminal_) WriteAll(output_, "\a");
}

// positioned_ stays as it is, so on a plain stream text after a jump is held again until a line
// feed.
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
  // With text down to row 4 and the cursor at row 2, column 7, below is 5 and the cursor goes to
  // row 5; from row 6, column 3 it goes to row 7.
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

// Leaves cursor_ and cells_ alone, unlike Teletype; the text waits in heldErrors_ until
// WriteHeldErrors.
void PosixConsole::HoldError(std::string_view cp437) {
  for (char c : cp437) Render(static_cast<uint8_t>(c), errorIsTerminal_, narrow_, heldErrors_);
}

void PosixConsole::WriteHeldErrors() {
  WriteAll(error_, heldErrors_);
  heldErrors_.clear();
}

}  // namespace mojikit
