// The POSIX side of asking the terminal (platform/terminal/width_probe.h has
// the questions and their answers): whether two descriptors are one
// terminal, and whether keys wait on it. Header only: mojikit and mojikit-font
// each talk to the terminal their own way.
#pragma once

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace mojikit::width_probe {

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

}  // namespace mojikit::width_probe
