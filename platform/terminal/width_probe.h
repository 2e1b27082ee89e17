// Whether a terminal draws the characters of ambiguous East Asian width (the
// block, shade and frame characters among them) two columns wide, as many do
// for CJK users: one is drawn and the terminal is asked where the cursor went.
// The questions and what the answers mean; mojikit and mojikit-font each ask
// in their own way (the I/O is in platform/posix/terminal_probe.h).
#pragma once

#include <chrono>
#include <string_view>

namespace mojikit::width_probe {

inline constexpr std::string_view kCharacter = "\u2592";  // medium shade
// Where the cursor is, then the device attributes, which every terminal
// answers, and answers last: once they are in, nothing more will come.
inline constexpr std::string_view kCursorQuestion = "\x1b[6n";
inline constexpr std::string_view kAttributesQuestion = "\x1b[c";
// The probe draws where the cursor is and puts it back afterwards.
inline constexpr std::string_view kSaveCursor =
    "\x1b"
    "7";
inline constexpr std::string_view kRestoreCursor =
    "\x1b"
    "8";
// A terminal that has not answered by then is taken to draw them narrow.
inline constexpr std::chrono::milliseconds kTimeout{400};

// Whether TERM names a terminal that can be asked: set, and not "dumb".
inline bool TerminalAnswers(const char* term) {
  return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

// Whether the character took more than one column, from the cursor's column
// (counted from 1) before and after it.
inline bool DrawnWide(int columnBefore, int columnAfter) { return columnAfter - columnBefore > 1; }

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

}  // namespace mojikit::width_probe
