// The one key reader: keys from a playing macro, from standard input under
// /M, or from the keyboard.
#pragma once

#include <cstdint>

#include "core/run_state.h"
#include "platform/key_codes.h"

namespace mojikit {

inline constexpr uint8_t kEndOfInputByte = ControlCode('Z');
inline constexpr uint8_t kLockMask = 0x70;

struct Key {
  uint8_t code = 0;  // the character, or the scan code of an extended key
  bool extended = false;
  bool operator==(const Key&) const = default;
};

KeyWord ReadRawKey(RunState& run);
// Whether keys can be had: from standard input under /M, or a keyboard.
bool HasKeySource(RunState& run);
// Ends the run: a key is needed and there is no terminal to read it from.
[[noreturn]] void FailWithNoKeyboard(RunState& run);
Key SplitKey(KeyWord word);
Key ReadKey(RunState& run);
Key ReadKeyUpper(RunState& run);

}  // namespace mojikit
