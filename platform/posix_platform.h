// The platform on Linux: POSIX files (posix_files.h), a UTF-8 terminal or a plain stream for
// the screen, and the controlling terminal for the keyboard. In full screen
// the text page is kept in memory and mirrored to the terminal, if there is one.
#pragma once

#include <signal.h>
#include <termios.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix_console.h"
#include "platform/posix_files.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_screen.h"
#include "platform/text_screen.h"

namespace mojikit {

// The descriptors the platform works on; tests hand in pipes and pseudo-terminals.
struct PosixStreams {
  int input = 0;
  int output = 1;
  int error = 2;
  const char* ttyPath = "/dev/tty";
};

// Paces the screen updates while a macro plays; the steady clock when empty.
using PlatformClock = std::function<std::chrono::milliseconds()>;

class PosixPlatform : public Platform {
 public:
  explicit PosixPlatform(PosixStreams streams = {}, PlatformClock clock = {});
  ~PosixPlatform() override;
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  OpenResult Open(const std::string& name, OpenMode mode) override;
  OpenResult Create(const std::string& name) override;
  IoResult Read(FileHandle file, void* buffer, uint32_t count) override;
  IoResult Write(FileHandle file, const void* buffer, uint32_t count) override;
  IoResult Seek(FileHandle file, uint32_t offset) override;
  IoResult Close(FileHandle file) override;
  IoResult Delete(const std::string& name) override;
  bool IsSameFile(const std::string& name, FileHandle file) override;

  void Teletype(std::string_view cp437, OutputStream stream) override;
  CursorPos GetCursor() override;
  void SetCursor(CursorPos pos) override;
  uint8_t ReadCell() override;
  void WriteCell(uint8_t character, uint8_t attribute) override;
  void EnterFullScreen(uint16_t rows, uint16_t columns) override;
  void LeaveFullScreen() override;

  std::optional<uint8_t> ReadInputByte() override;
  std::optional<KeyWord> WaitKey() override;
  uint8_t ShiftState() override;
  void SetShiftState(uint8_t state) override;

  void Beep() override;
  void Restore() override;

 private:
  bool OpenKeyboard();
  void EnterRawMode(int level);
  void LeaveRawMode();
  bool ReadKeyboardBytes(int timeoutMs);
  std::optional<KeyWord> WaitLineKey();

  // Full screen on a terminal.
  enum class Wait { Bytes, Timeout, Interrupted, Closed };
  void StartTerminal();
  void ProbeTerminal();
  void TakeReplies(std::string& replies, bool& answered);
  void UpdateTerminal();
  void RefreshSize();
  void WriteTerminal(std::string_view bytes);
  std::string RestoreSequence() const;
  void WatchResize(bool on);
  Wait WaitForBytes(int timeoutMs);
  void PollKeys();
  void DecodeKeys(bool moreMayFollow);
  void TakeKey(const DecodedKey& decoded);
  void TakeReport(const KeyReport& report);
  std::chrono::milliseconds Now() const;

  PosixStreams streams_;
  PlatformClock clock_;
  PosixFiles files_;
  PosixConsole console_;

  int ttyFd_ = -1;
  bool keyboardUnusable_ = false;
  int rawLevel_ = 0;  // 0 cooked, 1 keys, 2 full screen
  termios savedTermios_{};
  struct sigaction savedActions_[8] = {};  // for the signals that end the process
  std::string keyBytes_;                   // read from the terminal but not decoded yet
  uint8_t shiftState_ = 0;

  std::optional<TextScreen> screen_;        // the text page while in full screen
  std::optional<TerminalScreen> terminal_;  // what shows it, unless headless
  TerminalControls controls_;
  std::deque<KeyWord> keyQueue_;
  KeyPrefix prefix_;
  bool kittyKeys_ = false;
  uint8_t heldShift_ = 0;       // Shift keys the kitty protocol reports held
  uint8_t momentaryShift_ = 0;  // F4: both Shift keys, for one read
  std::chrono::milliseconds lastUpdate_{};
  std::chrono::milliseconds pendingSince_{};  // when the undecoded key bytes came
  struct sigaction savedResize_ = {};
};

}  // namespace mojikit
