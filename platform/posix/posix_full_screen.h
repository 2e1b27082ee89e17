// The editor's screen: the text page kept in memory and, when there is a
// terminal, mirrored to it on the alternate screen. The terminal is asked at
// start what it draws and which keyboard protocol it speaks; while a macro
// plays, the mirror is brought up to date at a bounded rate.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/posix_keyboard.h"
#include "platform/posix/posix_terminal.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/text_screen.h"

namespace mojikit {

class PosixFullScreen {
 public:
  PosixFullScreen(PosixTerminal& terminal, PosixKeyboard& keyboard);

  // A blank page; on a terminal that can be set up, the mirror too.
  void Enter(uint16_t rows, uint16_t columns);
  // Puts the terminal back as it was; nothing when not in full screen.
  void Leave();
  bool active() const { return page_.has_value(); }
  bool mirrored() const { return mirror_.has_value(); }  // false when headless
  TextScreen& page() { return *page_; }

  // The next key or mouse event, with the mirror up to date while it is
  // awaited; nothing when headless or when the terminal is gone.
  std::optional<TerminalInput> WaitInput();
  // Under /M: waits until standard input has a byte, with the mirror up to
  // date and the terminal's lock and stop keys acting meanwhile.
  void WaitForInput();
  // Takes the keys typed so far and updates the mirror when it is due.
  void PollKeys();
  void Update();  // brings the mirror up to date
  void Beep();
  void SetDotView(const DotView& view);

 private:
  void StartMirror();
  void AskTerminal();
  void RetakeAfterStop();
  void EndKittyKeys();
  void InterruptIfDue();
  void Write(std::string_view bytes);
  std::string RestoreSequence() const;

  PosixTerminal& terminal_;
  PosixKeyboard& keyboard_;
  std::optional<TextScreen> page_;
  std::optional<TerminalScreen> mirror_;
  TerminalControls controls_;
  std::chrono::milliseconds lastUpdate_{};
  DotView view_;
  bool xterm_ = false;  // the terminal said it is XTerm
};

}  // namespace mojikit
