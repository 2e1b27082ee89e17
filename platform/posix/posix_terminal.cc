#include "platform/posix/posix_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <type_traits>

namespace mojikit {
namespace {

// Every catchable signal whose default action ends the process, crashes
// among them; the real-time signals end it too. SIGXFSZ is ignored instead.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,  SIGILL,    SIGTRAP, SIGABRT,
                                  SIGBUS,  SIGFPE,  SIGUSR1,  SIGSEGV,   SIGUSR2, SIGPIPE,
                                  SIGALRM, SIGTERM, SIGXCPU,  SIGVTALRM, SIGPROF, SIGIO,
                                  SIGPWR,  SIGSYS,  SIGSTKFLT};
// Signals that stop the process: the terminal is given back while it stands.
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr int kWriteWaitMs = 2000;

bool EndsProcess(int signal) {
  if (signal >= SIGRTMIN && signal <= SIGRTMAX) return true;
  return std::find(std::begin(kEndingSignals), std::end(kEndingSignals), signal) !=
         std::end(kEndingSignals);
}

bool StopsProcess(int signal) {
  return std::find(std::begin(kStopSignals), std::end(kStopSignals), signal) !=
         std::end(kStopSignals);
}

// A signal handler cannot reach the platform object, so while raw mode is on
// the terminal settings and the bytes that restore the screen are kept here as
// well. This is the one piece of process-wide state: a signal may end the
// process at any moment and must not leave the user's terminal without echo.
struct RawModeRescue {
  volatile sig_atomic_t active = 0;
  int fd = -1;
  termios saved{};
  termios raw{};
  char restore[256] = {};
  volatile sig_atomic_t restoreLength = 0;
  // Set when the process goes on after a stop, for the owner to take the
  // terminal back and draw everything again.
  volatile sig_atomic_t continued = 0;
  // The stop handler gave the terminal back (left the screen, popped the
  // title), so going on must take it again, not only redraw.
  volatile sig_atomic_t gaveBack = 0;
};
RawModeRescue rawModeRescue;

void GiveTerminalBack() {
  if (!rawModeRescue.active) return;
  if (rawModeRescue.restoreLength > 0) {
    ssize_t ignored = write(rawModeRescue.fd, rawModeRescue.restore,
                            static_cast<size_t>(rawModeRescue.restoreLength));
    (void)ignored;
  }
  tcsetattr(rawModeRescue.fd, TCSANOW, &rawModeRescue.saved);
}

void RestoreTerminalAndDie(int signal) {
  GiveTerminalBack();
  // SA_RESETHAND has put back the default action; it takes effect on return.
  raise(signal);
}

// The terminal goes back as it was, then the process stops as the signal
// would stop it. When it goes on, raw mode is set again here and the owner
// redraws the screen.
void RestoreTerminalAndStop(int signal) {
  const int savedErrno = errno;
  GiveTerminalBack();
  struct sigaction ours = {};
  struct sigaction stop = {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(signal, &stop, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  raise(signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);  // stops here until SIGCONT
  sigprocmask(SIG_BLOCK, &only, nullptr);
  sigaction(signal, &ours, nullptr);
  if (rawModeRescue.active) {
    tcsetattr(rawModeRescue.fd, TCSANOW, &rawModeRescue.raw);
    rawModeRescue.gaveBack = 1;
    rawModeRescue.continued = 1;
  }
  errno = savedErrno;
}

// Does nothing but wake a waiting poll after the process went on.
void NoteContinue(int) {
  if (rawModeRescue.active) rawModeRescue.continued = 1;
}

// Does nothing but wake a waiting poll, which then looks at the size.
void NoteResize(int) {}

termios RawSettings(const termios& saved, PosixTerminal::Mode mode) {
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);  // ISIG stays: Ctrl-C still works
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (mode == PosixTerminal::Mode::FullScreen) {
    // Ctrl-V, Ctrl-O, Ctrl-Z and Ctrl-\ reach the editor as keys instead of
    // stopping it or quitting without a restore.
    raw.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  }
  return raw;
}

}  // namespace

PosixTerminal::PosixTerminal(const char* path, PlatformClock clock)
    : path_(path), reader_(std::move(clock)) {}

PosixTerminal::~PosixTerminal() {
  LeaveRawMode();
  if (fd_ >= 0) close(fd_);
}

bool PosixTerminal::Open() {
  if (fd_ >= 0) return true;
  if (unusable_) return false;
  // Non-blocking, so that neither the open nor a read can hang; poll waits.
  int fd = open(path_, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0 && isatty(fd) == 1) {
    fd_ = fd;
    reader_.SetFd(fd);
    return true;
  }
  if (fd >= 0) close(fd);
  unusable_ = true;
  return false;
}

void PosixTerminal::EnterRawMode(Mode mode) {
  if (mode_ >= mode) return;
  if (mode_ == Mode::Cooked) {
    if (tcgetattr(fd_, &savedTermios_) != 0) return;
    rawModeRescue.fd = fd_;
    rawModeRescue.saved = savedTermios_;
    SetRescueText("");
    rawModeRescue.continued = 0;
    rawModeRescue.gaveBack = 0;
    rawModeRescue.active = 1;
    CatchSignals();
  }
  termios raw = RawSettings(savedTermios_, mode);
  rawModeRescue.raw = raw;
  tcsetattr(fd_, TCSANOW, &raw);
  mode_ = mode;
}

// A signal the process was started ignoring stays ignored.
void PosixTerminal::CatchSignals() {
  struct sigaction ending = {};
  ending.sa_handler = RestoreTerminalAndDie;
  ending.sa_flags = SA_RESETHAND;
  sigemptyset(&ending.sa_mask);
  struct sigaction stopping = {};
  stopping.sa_handler = RestoreTerminalAndStop;
  sigemptyset(&stopping.sa_mask);
  for (int signal : kStopSignals) sigaddset(&stopping.sa_mask, signal);
  struct sigaction going = {};
  going.sa_handler = NoteContinue;
  sigemptyset(&going.sa_mask);
  for (int signal = 1; signal < kSignalCount; ++signal) {
    const struct sigaction* ours = EndsProcess(signal)    ? &ending
                                   : StopsProcess(signal) ? &stopping
                                   : signal == SIGCONT    ? &going
                                                          : nullptr;
    caught_[signal] = false;
    if (ours == nullptr || sigaction(signal, nullptr, &savedActions_[signal]) != 0) continue;
    if (savedActions_[signal].sa_handler == SIG_IGN) continue;
    caught_[signal] = sigaction(signal, ours, nullptr) == 0;
  }
}

void PosixTerminal::LeaveRawMode() {
  if (mode_ == Mode::Cooked) return;
  tcsetattr(fd_, TCSANOW, &savedTermios_);
  rawModeRescue.active = 0;
  rawModeRescue.continued = 0;
  rawModeRescue.gaveBack = 0;
  for (int signal = 1; signal < kSignalCount; ++signal) {
    if (caught_[signal]) sigaction(signal, &savedActions_[signal], nullptr);
    caught_[signal] = false;
  }
  mode_ = Mode::Cooked;
}

PosixTerminal::Resumed PosixTerminal::TakeContinued() {
  if (!rawModeRescue.continued) return Resumed::No;
  rawModeRescue.continued = 0;
  const bool gaveBack = rawModeRescue.gaveBack;
  rawModeRescue.gaveBack = 0;
  // Whoever had the terminal meanwhile may have changed it: raw mode again.
  if (mode_ != Mode::Cooked) tcsetattr(fd_, TCSANOW, &rawModeRescue.raw);
  return gaveBack ? Resumed::AfterGivingBack : Resumed::Redraw;
}

void PosixTerminal::SetRescueText(std::string_view text) {
  rawModeRescue.restoreLength = 0;
  size_t n = std::min(text.size(), sizeof rawModeRescue.restore);
  std::copy_n(text.begin(), n, rawModeRescue.restore);
  rawModeRescue.restoreLength = static_cast<sig_atomic_t>(n);
}

void PosixTerminal::WatchResize(bool on) {
  if (!on) {
    sigaction(SIGWINCH, &savedResize_, nullptr);
    return;
  }
  struct sigaction action = {};
  action.sa_handler = NoteResize;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, &savedResize_);
}

std::optional<PosixTerminal::Size> PosixTerminal::GetSize() const {
  winsize size = {};
  if (ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return std::nullopt;
  }
  return Size{size.ws_row, size.ws_col};
}

// A process outside the terminal's foreground group signals only itself.
void PosixTerminal::Interrupt() {
  if (fd_ >= 0 && tcgetpgrp(fd_) == getpgrp()) {
    kill(0, SIGINT);
  } else {
    raise(SIGINT);
  }
}

// The descriptor does not block; a terminal that takes no bytes for a long
// while loses the rest.
bool PosixTerminal::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    pollfd wait = {fd_, POLLOUT, 0};
    if (n < 0 && errno == EAGAIN && poll(&wait, 1, kWriteWaitMs) > 0) continue;
    return false;
  }
  return true;
}

}  // namespace mojikit
