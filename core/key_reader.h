// The one key reader: keys from a playing macro, from standard input under
// /M, or from the keyboard.
#pragma once

#include <cstdint>

#include "core/run_state.h"

namespace mojikit {

inline constexpr uint8_t kEndOfInputByte = 26;
inline constexpr uint8_t kLockMask = 0x70;

struct Key {
  uint8_t code = 0;  // the character, or the scan code of an extended key
  bool extended = false;
  bool operator==(const Key&) const = default;
};

inline constexpr KeyWord MakeExtendedKey(uint8_t scan) { return static_cast<KeyWord>(scan << 8); }

KeyWord ReadRawKey(RunState& run);
Key SplitKey(KeyWord word);
Key ReadKey(RunState& run);
Key ReadKeyUpper(RunState& run);

}  // namespace mojikit
