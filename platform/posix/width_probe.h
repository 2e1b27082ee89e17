// Whether a terminal draws the characters of ambiguous East Asian width (the
// block, shade and frame characters among them) two columns wide, as many do
// for CJK users: one is drawn and the terminal is asked where the cursor went.
// Header only, asking nothing itself: mojikit and mojikit-font each talk to the terminal
// their own way and share the questions and what the answers mean.
#pragma once

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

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

// Whether the terminals open as `a` and `b` are one: the same device, or both
// the controlling terminal of this process (what /dev/tty opens stands for
// that terminal but is a device of its own).
inline bool SameTerminal(int a, int b) {
  struct stat sa;
  struct stat sb;
  if (!isatty(a) || !isatty(b) || fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  if (sa.st_rdev == sb.st_rdev) return true;
  const pid_t session = getsid(0);
  return session >= 0 && tcgetsid(a) == session && tcgetsid(b) == session;
}

// Whether keys typed ahead wait on the terminal `fd` (in raw mode, where a
// line not yet ended counts too). Such keys are for whatever reads the
// terminal next, the shell as often as not: the answers could only be read
// by reading them too, so the terminal is not asked then.
inline bool TypedAhead(int fd) {
  int waiting = 0;
  return ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0;
}

// Whether the character took more than one column, from the cursor's column
// (counted from 1) before and after it.
inline bool DrawnWide(int columnBefore, int columnAfter) { return columnAfter - columnBefore > 1; }

}  // namespace mojikit::width_probe
