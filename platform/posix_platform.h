// The platform on Linux: POSIX files (posix_files.h), a UTF-8 terminal or a plain stream for
// the screen, and the controlling terminal for the keyboard. In full screen
// the text page is kept in memory and mirrored to the terminal, if there is one.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/posix_console.h"
#include "platform/posix_files.h"
#include "platform/posix_keyboard.h"
#include "platform/posix_terminal.h"
#include "platform/terminal_reader.h"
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
  // Full screen on a terminal.
  void StartTerminal();
  void ProbeTerminal();
  void UpdateTerminal();
  void WriteTerminal(std::string_view bytes);
  std::string RestoreSequence() const;

  PosixFiles files_;
  PosixConsole console_;
  PosixTerminal tty_;
  PosixKeyboard keyboard_;

  std::optional<TextScreen> screen_;        // the text page while in full screen
  std::optional<TerminalScreen> terminal_;  // what shows it, unless headless
  TerminalControls controls_;
  std::chrono::milliseconds lastUpdate_{};
};

}  // namespace mojikit
