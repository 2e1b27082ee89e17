// Turns the bytes that a terminal sends for key presses into BIOS key words.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/platform.h"

namespace mojikit {

enum class DecodeStatus { Key, NeedMore, Ignored };

// The key at the start of the bytes (when status is Key) and the bytes it took.
struct DecodedKey {
  DecodeStatus status;
  KeyWord key;
  size_t length;
};

// Decodes the first key in `bytes`. While `moreMayFollow`, a lone ESC or the
// start of a longer sequence asks for more; otherwise it is decided at once.
DecodedKey DecodeKey(std::string_view bytes, bool moreMayFollow);

}  // namespace mojikit
