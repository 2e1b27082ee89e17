// The keys: bytes of standard input for /M, keys from the terminal on the
// normal screen, and in full screen the key queue with the lock keys, the
// Ctrl-] prefix and the kitty keyboard protocol's key reports.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/platform.h"
#include "platform/posix/posix_terminal.h"
#include "platform/terminal/terminal_keys.h"

namespace mojikit {

class PosixKeyboard {
 public:
  PosixKeyboard(int input, PosixTerminal& terminal);

  // A byte of standard input; nothing at its end.
  std::optional<uint8_t> ReadInputByte();
  bool InputWaiting() const;  // whether a byte of standard input has come
  int input() const { return input_; }

  // On the normal screen: the next key from the terminal; nothing without one.
  std::optional<KeyWord> WaitLineKey();

  // Full screen. Decodes the bytes read so far into the queue; while
  // `moreMayFollow` an unfinished sequence waits for the rest.
  void DecodeKeys(bool moreMayFollow);
  // A key, or a mouse report that the full screen turns into keys.
  struct Input {
    KeyWord key = 0;
    std::optional<MouseReport> mouse;
    char32_t text = 0;
  };
  std::optional<Input> TakeQueued();
  // Reads what the terminal has sent without waiting, so that the lock keys act at once.
  void PollKeys();
  // Whether the kitty keyboard protocol is on: its reports carry the lock
  // states, which cannot be asked for, so they are not known before the first.
  void SetKittyKeys(bool on);
  bool kittyKeys() const { return kittyKeys_; }
  uint8_t KnownLocks() const;         // the lock bits of LockState that are known
  std::string_view LockHint() const;  // what switches the locks, for the status row
  // Whether Ctrl-C came as a kitty key report since the last call: the full
  // screen ends the protocol and then interrupts, as the terminal would.
  bool TakeInterrupt() { return std::exchange(interruptDue_, false); }
  // Leaving full screen drops the keys waiting and the Shift keys' state.
  void LeaveFullScreen();

  // The shift-state byte. F4 holds both Shift keys until a key typed after
  // it is read, so that every read before then sees them, whatever it tests.
  uint8_t ShiftState() const;
  uint8_t LockState() const { return shiftState_; }  // without the Shift keys
  void SetShiftState(uint8_t state);
  // F3: square dots (the start) or the page as it is.
  bool squareView() const { return squareView_; }

 private:
  void TakeKey(const DecodedKey& decoded);
  void TakeReport(const KeyReport& report);

  int input_;
  // Standard input is read in blocks: a macro stream of a whole font is
  // hundreds of thousands of bytes.
  uint8_t inputBytes_[4096];
  uint16_t inputAt_ = 0, inputEnd_ = 0;
  PosixTerminal& terminal_;
  TerminalReader& reader_;
  uint8_t shiftState_ = 0;
  std::deque<Input> keyQueue_;
  KeyPrefix prefix_;
  bool kittyKeys_ = false;
  bool locksReported_ = false;      // a kitty report has told Num and Caps Lock
  uint8_t heldShift_ = 0;           // Shift keys the kitty protocol reports held
  uint8_t momentaryShift_ = 0;      // F4: both Shift keys, until the next key is read
  size_t keysBeforeMomentary_ = 0;  // keys queued before that F4, still to be read
  bool squareView_ = true;
  bool interruptDue_ = false;
};

}  // namespace mojikit
