#include "fonttool/terminal_width.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/posix/terminal_probe.h"
#include "platform/terminal/width_probe.h"

namespace mojikit {
namespace {

constexpr std::string_view kEraseToEndOfLine = "\x1b[K";

// The signals a key or a hang-up may send while the terminal is set for the
// answers: held back until its settings are put back, then they act as usual.
sigset_t HeldSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : {SIGINT, SIGQUIT, SIGTSTP, SIGTERM, SIGHUP}) sigaddset(&set, s);
  return set;
}

// Writes all of `bytes` unless the terminal takes nothing until `deadline`.
bool WriteAll(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait = {fd, POLLOUT, 0};
    poll(&wait, 1, static_cast<int>(left.count()));
  }
  return true;
}

// Asks the terminal `fd`, in quiet mode, and gathers what it answers until
// its device attributes come or the wait is over.
std::string Answers(int fd) {
  std::string answers;
  const auto deadline = std::chrono::steady_clock::now() + width_probe::kTimeout;
  const std::string questions =
      std::string(width_probe::kSaveCursor) + std::string(width_probe::kCursorQuestion) +
      std::string(width_probe::kCharacter) + std::string(width_probe::kCursorQuestion) +
      std::string(width_probe::kAttributesQuestion) + std::string(width_probe::kRestoreCursor) +
      std::string(kEraseToEndOfLine);
  if (!WriteAll(fd, questions, deadline)) return answers;
  while (!width_probe::ReadWidthReplies(answers).attributes) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd wait = {fd, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    char bytes[256];
    const ssize_t n = read(fd, bytes, sizeof bytes);
    if (n > 0) answers.append(bytes, static_cast<size_t>(n));
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;  // hung up
  }
  return answers;
}

}  // namespace

TerminalWidth::TerminalWidth(int outputFd, const char* term, const char* ttyPath)
    : outputFd_(outputFd), term_(term), ttyPath_(ttyPath) {}

bool TerminalWidth::DrawsWide() {
  if (!wide_) wide_ = Ask();
  return *wide_;
}

// The character is drawn where the cursor stands, between two questions for
// the cursor's place; then the cursor goes back and the line from there on is
// cleared, which at the start of a run holds nothing else. A job in the
// background is not asked: setting up its terminal would stop it; nor is a
// terminal with keys typed ahead, which the answers would swallow.
bool TerminalWidth::Ask() const {
  if (!isatty(outputFd_) || !width_probe::TerminalAnswers(term_)) return false;
  const int fd = open(ttyPath_, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  termios saved;
  if (!width_probe::SameTerminal(fd, outputFd_) || tcgetpgrp(fd) != getpgrp() ||
      tcgetattr(fd, &saved) != 0) {
    close(fd);
    return false;
  }
  const sigset_t held = HeldSignals();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &held, &before);
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  std::string answers;
  if (tcsetattr(fd, TCSANOW, &quiet) == 0) {
    if (!width_probe::TypedAhead(fd)) answers = Answers(fd);
    tcsetattr(fd, TCSANOW, &saved);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  close(fd);
  return width_probe::RepliesSayWide(width_probe::ReadWidthReplies(answers));
}

}  // namespace mojikit
