// The platform on Linux, one service a class: POSIX files (posix_files.h), the
// teletype console on the standard streams (posix_console.h), the controlling
// terminal with its one reader (posix_terminal.h), the keys (posix_keyboard.h)
// and the editor's full screen (posix_full_screen.h). This class only routes
// each call to the service that serves it in the current screen mode.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/posix/posix_console.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_full_screen.h"
#include "platform/posix/posix_keyboard.h"
#include "platform/posix/posix_terminal.h"
#include "platform/posix/terminal_reader.h"

namespace mojikit {

// The descriptors the platform works on; tests hand in pipes and pseudo-terminals.
struct PosixStreams {
  int input = 0;
  int output = 1;
  int error = 2;
  const char* ttyPath = "/dev/tty";
};

// Run once at the start of the process: a standard descriptor that came
// closed is opened on /dev/null, so that no font is opened in its place and
// read as keys or written as text; and a file grown past the size limit gives
// a write error instead of ending the process.
void PrepareProcess();

class PosixPlatform : public Platform {
 public:
  explicit PosixPlatform(PosixStreams streams = {}, PlatformClock clock = {});
  ~PosixPlatform() override;
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  IoHandle Open(const std::string& name, OpenMode mode) override;
  IoHandle Create(const std::string& name) override;
  IoCount Read(FileHandle file, void* buffer, uint32_t count) override;
  IoCount Write(FileHandle file, const void* buffer, uint32_t count) override;
  IoCount ReadAt(FileHandle file, uint64_t offset, void* buffer, uint32_t count) override;
  IoCount WriteAt(FileHandle file, uint64_t offset, const void* buffer, uint32_t count) override;
  IoStatus Close(FileHandle file) override;
  IoStatus Delete(const std::string& name) override;
  bool IsSameFile(const std::string& name, FileHandle file) override;
  IoStatus CopyFile(FileHandle file, const std::string& copyName) override;
  FileKind KindOf(const std::string& name) override;

  void Teletype(std::string_view cp437, OutputStream stream) override;
  CursorPos GetCursor() override;
  void SetCursor(CursorPos pos) override;
  uint8_t ReadCell() override;
  void WriteCell(uint8_t character, uint8_t attribute) override;
  void EnterFullScreen(uint16_t rows, uint16_t columns) override;
  void LeaveFullScreen() override;
  void SetDotView(const DotView& view) override;
  bool ShowsDotView() override;
  bool ShowsSquareView() override;

  std::optional<uint8_t> ReadInputByte() override;
  std::optional<TerminalInput> WaitInput() override;
  bool HasKeyboard() override;
  uint8_t ShiftState() override;
  void SetShiftState(uint8_t state) override;

  void Beep() override;
  void Restore() override;

 private:
  void CheckWidth(std::string_view cp437);

  PosixFiles files_;
  PosixConsole console_;
  PosixTerminal tty_;
  PosixKeyboard keyboard_;
  PosixFullScreen fullScreen_;
  bool widthChecked_ = false;
};

}  // namespace mojikit
