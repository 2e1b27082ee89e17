// The running glyph counter of /B: each glyph's number, written over the last
// at one place of the screen.
#pragma once

#include <cstdint>

#include "font/number_text.h"
#include "platform/platform.h"

namespace mojikit {

class GlyphCounter {
 public:
  GlyphCounter(Platform& platform, CursorPos at) : platform_(platform), at_(at) {}

  void Count() {
    const auto digits = FormatNumber5(next_++);
    char text[7] = {digits[0], digits[1], digits[2], digits[3], digits[4], ' ', ' '};
    platform_.SetCursor(at_);
    platform_.Teletype({text, sizeof text}, OutputStream::Normal);
  }

 private:
  Platform& platform_;
  CursorPos at_;
  uint16_t next_ = 1;
};

}  // namespace mojikit
