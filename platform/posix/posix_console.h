// The teletype console on the standard streams: code page 437 text as UTF-8,
// and a model of the cells written so far so that the cursor and the cell
// services work on a terminal and on a plain stream alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace mojikit {

// Writes all of `data`, giving up on an error: the screen has no error path.
void WriteAll(int fd, std::string_view data);

class PosixConsole {
 public:
  PosixConsole(int output, int error);

  void Teletype(std::string_view cp437, OutputStream stream);
  CursorPos GetCursor() const { return cursor_; }
  void SetCursor(CursorPos pos);
  uint8_t ReadCell() const;
  void WriteCell(uint8_t character);  // the cursor stays
  void Bell();                        // on the output, when it is a terminal
  void Flush();                       // writes out the output held so far
  // On a terminal: the cursor to the start of a line below all the text the
  // run wrote, so that the shell's prompt overwrites none of it.
  void EndBelowText();

  // Whether standard output is the terminal open as `fd`.
  bool WritesTo(int fd) const;
  // Draws code page 437 graphics as ASCII look-alikes on a terminal that
  // draws them two columns wide.
  void SetNarrow(bool narrow) { narrow_ = narrow; }
  // The first `count` cells of the cursor's row as written, blanks where none was.
  std::string RowStart(size_t count) const;

  // Error text while the normal screen is away (in full screen), written out
  // by WriteHeldErrors once it is back.
  void HoldError(std::string_view cp437);
  void WriteHeldErrors();

 private:
  // Cells from the cursor on, in the model; the cursor stays.
  void PutCells(std::string_view cells);
  // The cells before the first control of `cp437`: drawn into `out`, put in
  // the model, the cursor after them. How many there were.
  size_t TypeCells(std::string_view cp437, bool terminal, std::string& out);
  void MoveForControl(char byte);

  int output_;
  int error_;
  bool outputIsTerminal_;
  bool errorIsTerminal_;
  bool narrow_ = false;
  CursorPos cursor_;
  std::vector<std::string> cells_;  // what was written where, in code page 437
  std::string outputBuffer_;        // UTF-8 for the output fd, not yet written
  bool positioned_ = false;         // on a plain stream: text after a cursor jump is held
  std::string pendingText_;
  std::string heldErrors_;
};

}  // namespace mojikit
