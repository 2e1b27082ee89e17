// What every run owns, whatever its mode: its options, the header copy, the
// glyph buffers and the console and key state. The files it has open are
// recorded by the mode that opened them (the batch run in cli/, the editor's
// fonts in editor/). It is passed to the code that needs it, so tests can run
// many runs in one process.
#pragma once

#include <cstdint>
#include <string>

#include "core/run_options.h"
#include "font/font_header.h"
#include "font/glyph_buffer.h"
#include "platform/platform.h"

namespace mojikit {

inline void FillPaper(GlyphBuffer& b) {
  for (uint8_t& byte : b.bytes) byte = kPaperByte;
}

struct RunState {
  // The buffers start as paper, so a glyph read short never shows leftovers.
  explicit RunState(Platform& p) : platform(p) {
    FillPaper(buffers.current);
    FillPaper(buffers.work);
    FillPaper(buffers.overlay);
  }
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  Platform& platform;
  RunOptions options;
  FontHeader header{};  // the input header, edited for the output or the editor

  GlyphBuffers buffers;

  // Where the glyph counter and the closing message go.
  CursorPos runCursor;

  // The backup copy of the edited font: the suffix of its name (empty: none),
  // and whether it has been made.
  std::string backupSuffix = "~";
  bool backedUp = false;

  // Key state, taken with every key from a real source.
  uint8_t lastKeyShiftState = 0;
  uint8_t lastKeyLocks = 0;
};

// Thrown to end the run; main catches it, restores the terminal and returns
// the exit code.
struct ExitRequest {
  int code;
};

}  // namespace mojikit
