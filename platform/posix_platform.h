// The platform on Linux: POSIX files, a UTF-8 terminal or a plain stream for
// the screen, and the controlling terminal for the keyboard.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>
#include <vector>

#include "platform/platform.h"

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
  explicit PosixPlatform(PosixStreams streams = {});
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
  OpenResult OpenWithFlags(const std::string& name, int flags);
  bool IsOpenFile(FileHandle file) const;

  void PutCell(uint8_t character);
  void AdvanceCursor(uint8_t byte);
  void FlushOutput();

  bool OpenKeyboard();
  void EnterRawMode();
  void LeaveRawMode();
  bool ReadKeyboardBytes(int timeoutMs);

  PosixStreams streams_;
  bool outputIsTerminal_;
  bool errorIsTerminal_;
  std::vector<FileHandle> openFiles_;

  CursorPos cursor_;
  std::vector<std::string> cells_;  // what was written where, in code page 437
  std::string outputBuffer_;        // UTF-8 for the output fd, not yet written
  bool positioned_ = false;         // on a plain stream: text after a cursor jump is held
  std::string pendingText_;

  int ttyFd_ = -1;
  bool keyboardUnusable_ = false;
  bool rawMode_ = false;
  termios savedTermios_{};
  struct sigaction savedActions_[3] = {};  // for SIGINT, SIGTERM and SIGHUP
  std::string keyBytes_;                   // read from the terminal but not decoded yet
  uint8_t shiftState_ = 0;
};

}  // namespace mojikit
