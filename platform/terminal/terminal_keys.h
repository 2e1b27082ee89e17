// Turns the bytes that a terminal sends for key presses into BIOS key words,
// and picks out the terminal's answers to the questions asked at start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace mojikit {

enum class DecodeStatus { Key, NeedMore, Ignored, Mouse };

// A mouse report in the SGR form (ESC [ < b ; x ; y M, or m for a release).
struct MouseReport {
  unsigned button =
      0;  // 0 left, 1 middle, 2 right; +4 Shift, +8 Alt, +16 Ctrl, +32 motion, 64 up: wheel
  uint16_t row = 0;  // the terminal cell, from 0
  uint16_t column = 0;
  bool release = false;
  bool operator==(const MouseReport&) const = default;
};
inline constexpr unsigned kMouseShift = 4;
inline constexpr unsigned kMouseMotion = 32;
inline constexpr unsigned kMouseWheel = 64;
inline constexpr unsigned kMouseMoreButtons = 128;  // 128 back, 129 forward and so on
// What a report says, its cell not yet found on the page.
MouseEvent MouseEventOf(const MouseReport& report);
// Mouse reporting in the SGR form, with motion while a button is held.
inline constexpr std::string_view kMouseOn = "\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l";

// What a key sequence tells besides the key; the kitty keyboard protocol sends
// it with every key, releases and the lock states included.
struct KeyReport {
  bool present = false;    // the key came as an escape sequence
  unsigned modifiers = 0;  // as sent, less one: 1 Shift, 2 Alt, 4 Ctrl, 64 Caps, 128 Num Lock
  bool release = false;
  uint8_t shiftKey = 0;  // kShiftLeft or kShiftRight when a Shift key itself is reported
  uint8_t lockKey = 0;   // kCapsLock or kNumLock when that lock key itself is reported
  bool press = false;    // a press, not a repeat or a release
};

// The key at the start of the bytes (when status is Key) and the bytes it took.
struct DecodedKey {
  DecodeStatus status;
  KeyWord key;
  size_t length;
  KeyReport report = {};
  MouseReport mouse = {};  // when status is Mouse
  // A character that no PC key gives (status Ignored), kept for the prompts
  // that take text typed or pasted: 0 for none.
  char32_t text = 0;
};

// Decodes the first key in `bytes`. While `moreMayFollow`, a lone ESC or the
// start of a longer sequence asks for more; otherwise it is decided at once.
DecodedKey DecodeKey(std::string_view bytes, bool moreMayFollow);
// A mouse report at the start of `bytes` (status Mouse), or the rest of one
// still to come; nothing when the bytes do not start one. DecodeKey passes
// over mouse reports.
std::optional<DecodedKey> DecodeMouse(std::string_view bytes, bool moreMayFollow);

// Kitty keyboard protocol flags asked for: distinct escape codes, press and
// release events, every key as an escape code, and the text of text keys.
inline constexpr unsigned kKittyKeyFlags = 1 | 2 | 8 | 16;

// Answers to the cursor-position (CSI 6 n), kitty flags (CSI ? u) and device
// attributes (CSI c) questions.
enum class ReplyKind { None, NeedMore, CursorPosition, KeyboardFlags, DeviceAttributes };

struct TerminalReply {
  ReplyKind kind;
  size_t length;
  unsigned row = 0;  // 1-based, for a cursor position
  unsigned column = 0;
};

TerminalReply ParseReply(std::string_view bytes, bool moreMayFollow);

// Ctrl-] followed by a letter or digit: the second way to the keys that
// terminals keep for themselves (docs/keys.md has the table).
class KeyPrefix {
 public:
  // The key to hand on; nothing while a prefix is open or when it swallows the key.
  std::optional<KeyWord> Feed(KeyWord key);

 private:
  enum class Stage { None, Open, Shift, Ctrl };
  Stage stage_ = Stage::None;
};

// F5, F6 and F7 toggle Scroll, Num and Caps Lock; F4 stands for both Shift
// keys held. What such a key does to the shift-state byte, if it is one.
struct LockKey {
  uint8_t toggle = 0;     // lock bits to flip
  uint8_t momentary = 0;  // bits held until the next key is read
};
std::optional<LockKey> LockKeyFor(KeyWord key);

// F3 switches the terminal between square dots and the page, cell for cell;
// like the lock keys it acts below the editor.
inline constexpr KeyWord kViewSwitchKey = ExtendedKey(kScanF3);

}  // namespace mojikit
