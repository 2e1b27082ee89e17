// The controlling terminal: opened once and never blocking, raw mode entered
// in one place and left from one idempotent function, and a rescue that puts
// the terminal back when a signal ends the process meanwhile. Its input comes
// through its one reader.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/posix/terminal_reader.h"

namespace mojikit {

class PosixTerminal {
 public:
  enum class Mode { Cooked, Keys, FullScreen };
  struct Size {
    uint16_t rows;
    uint16_t columns;
  };

  PosixTerminal(const char* path, PlatformClock clock);
  ~PosixTerminal();
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  // Whether there is a terminal; the first call opens it, a failure is final.
  bool Open();
  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  TerminalReader& reader() { return reader_; }

  // Keys: no line editing, no echo. FullScreen: the stop and quit keys too
  // reach the program. Asking for a mode at or below the current one does nothing.
  void EnterRawMode(Mode mode);
  void LeaveRawMode();
  Mode mode() const { return mode_; }
  // Whether the process went on after a stop since the last call: raw mode is
  // set again, and the screen must be drawn anew; after a stop that gave the
  // terminal back, also entered again (a SIGSTOP gives nothing back).
  enum class Resumed { No, Redraw, AfterGivingBack };
  Resumed TakeContinued();
  // What the rescue writes before it puts the settings back.
  void SetRescueText(std::string_view text);
  // While on, a change of the terminal's size wakes a waiting read.
  void WatchResize(bool on);
  std::optional<Size> GetSize() const;

  // What the terminal does for its interrupt key: SIGINT to the foreground
  // process group, which the rescue turns into a restored terminal and the
  // signal's end. For a Ctrl-C that arrives as a key report instead.
  void Interrupt();

  // Writes with a bounded wait; false when the rest had to be dropped.
  bool Write(std::string_view bytes);

 private:
  const char* path_;
  int fd_ = -1;
  bool unusable_ = false;
  Mode mode_ = Mode::Cooked;
  void CatchSignals();

  static constexpr int kSignalCount = NSIG;
  termios savedTermios_{};
  // The actions of the signals caught while raw mode is on, by signal number.
  struct sigaction savedActions_[kSignalCount] = {};
  bool caught_[kSignalCount] = {};
  struct sigaction savedResize_ = {};
  TerminalReader reader_;
};

}  // namespace mojikit
