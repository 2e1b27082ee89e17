// Everything one run owns: its options, the header copy, the three glyph-file
// records, the glyph buffers and the console and key state. It is passed to
// the code that needs it, so tests can run many runs in one process.
#pragma once

#include <cstdint>
#include <string>

#include "core/run_options.h"
#include "font/font_header.h"
#include "font/glyph_buffer.h"
#include "font/glyph_file.h"
#include "platform/platform.h"

namespace mojikit {

// The editor's keystroke macros sit inside the key reader.
class MacroHooks {
 public:
  virtual ~MacroHooks() = default;
  virtual bool Playing() const = 0;
  virtual bool Recording() const = 0;
  virtual KeyWord PlayNextKey() = 0;
  virtual void RecordKey(KeyWord key) = 0;
};

// The editor's end when the keys of /M run out while it runs.
class InputEndHook {
 public:
  virtual ~InputEndHook() = default;
  [[noreturn]] virtual void AtEndOfInput() = 0;
};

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
  GlyphFile input;   // the font named on the command line
  GlyphFile second;  // the output font, or the editor's second font
  GlyphFile third;   // the overlay font of T

  // Console state.
  uint16_t glyphCounter = 1;
  CursorPos runCursor;

  // The backup copy of the edited font: the suffix of its name (empty: none),
  // and whether it has been made.
  std::string backupSuffix = "~";
  bool backedUp = false;

  // Key state, taken with every key from a real source.
  uint8_t lastKeyShiftState = 0;
  uint8_t lastKeyLocks = 0;
  MacroHooks* macros = nullptr;      // set by the editor while it runs
  InputEndHook* inputEnd = nullptr;  // likewise
};

// Thrown to end the run; main catches it, restores the terminal and returns
// the exit code.
struct ExitRequest {
  int code;
};

}  // namespace mojikit
