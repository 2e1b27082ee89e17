// Whether standard output is a terminal that draws the block and frame
// characters two columns wide, so that `show` must draw with ASCII instead.
#pragma once

#include <optional>
#include <string_view>

namespace mojikit {

class TerminalWidth {
 public:
  // `term` is the value of TERM (null when unset); `ttyPath` the controlling
  // terminal, which must be the one `outputFd` writes to.
  TerminalWidth(int outputFd, const char* term, const char* ttyPath = "/dev/tty");

  // Asks the terminal on the first call, within a bounded wait, and only a
  // terminal that can answer; false when it was not asked or did not answer.
  bool DrawsWide();

 private:
  bool Ask() const;

  int outputFd_;
  const char* term_;
  const char* ttyPath_;
  std::optional<bool> wide_;
};

// What the terminal has answered so far to: where is the cursor, the wide
// character, where is the cursor now, and the device attributes. Other bytes
// (keys typed meanwhile) are passed over.
struct WidthReplies {
  int positions = 0;   // cursor reports read, up to two
  int row[2] = {};     // counted from 1
  int column[2] = {};  // counted from 1
  bool attributes = false;
};
WidthReplies ReadWidthReplies(std::string_view bytes);

// The verdict from complete replies: wide when the character moved the cursor
// on by two columns; narrow when it did not, or wrapped to the next row.
bool RepliesSayWide(const WidthReplies& replies);

}  // namespace mojikit
