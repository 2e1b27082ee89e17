#include "core/key_reader.h"

#include "core/console.h"

namespace mojikit {
namespace {

constexpr const char* kNoKeyboardMessage =
    "A key press is needed here, but there is no terminal to read it from.\r\n"
    "With /M the keys are read from standard input.\r\n";

// The bytes of /M input that come before an extended key's scan code.
constexpr uint8_t kExtendedMark = 0;
constexpr uint8_t kExtendedMarkHigh = 128;

[[noreturn]] void EndOfInput(RunState& run) {
  if (run.inputEnd != nullptr) run.inputEnd->AtEndOfInput();
  ExitQuietly(run);
}

// Under /M: one byte per character key, 0 or 128 before an extended key's
// scan code, 26 (or the end of the input) ends the run.
KeyWord ReadInputKey(RunState& run) {
  const auto first = run.platform.ReadInputByte();
  if (!first || *first == kEndOfInputByte) EndOfInput(run);
  if (*first != kExtendedMark && *first != kExtendedMarkHigh) return *first;
  const auto scan = run.platform.ReadInputByte();
  if (!scan) EndOfInput(run);
  return ExtendedKey(*scan);
}

}  // namespace

bool HasKeySource(RunState& run) { return run.options.keysFromInput || run.platform.HasKeyboard(); }

void FailWithNoKeyboard(RunState& run) { FailWithMessage(run, kNoKeyboardMessage); }

KeyWord ReadRawKey(RunState& run) {
  if (run.macros != nullptr && run.macros->Playing()) return run.macros->PlayNextKey();
  KeyWord key;
  if (run.options.keysFromInput) {
    key = ReadInputKey(run);
  } else {
    const auto pressed = run.platform.WaitKey();
    if (!pressed) FailWithNoKeyboard(run);
    key = *pressed;
  }
  run.lastKeyShiftState = run.platform.ShiftState();
  run.lastKeyLocks = run.lastKeyShiftState & kLockMask;
  if (run.macros != nullptr && run.macros->Recording()) run.macros->RecordKey(key);
  return key;
}

Key SplitKey(KeyWord word) {
  const auto character = static_cast<uint8_t>(word & 0xFF);
  if (character != 0) return {character, false};
  return {static_cast<uint8_t>(word >> 8), true};
}

Key ReadKey(RunState& run) { return SplitKey(ReadRawKey(run)); }

Key ReadKeyUpper(RunState& run) {
  Key key = ReadKey(run);
  key.code = ToUpper(key.code);
  return key;
}

}  // namespace mojikit
