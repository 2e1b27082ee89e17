/*
 * Delivers keys to the run from one of two sources, chosen on each read by keysFromInput.
 * NextInput does the reading, NextKey filters it down to keys, and ReadKeyUpper adds splitting and
 * capitals. Take stores the shift and lock state in RunState, so a short-lived RunKeys loses
 * nothing.
 */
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

// Under /M: one byte per character key, 0 or 128 before an extended key's
// scan code, 26 (or the end of the input) ends the keys.
std::optional<KeyWord> ReadInputKey(Platform& platform) {
  const auto first = platform.ReadInputByte();
  if (!first || *first == kEndOfInputByte) return std::nullopt;
  if (*first != kExtendedMark && *first != kExtendedMarkHigh) return *first;
  // The byte after a mark is always a scan code, so 26 here does not end the keys. Input that
  // stops after the mark yields no key.
  const auto scan = platform.ReadInputByte();
  if (!scan) return std::nullopt;
  return ExtendedKey(*scan);
}

}  // namespace

bool HasKeySource(RunState& run) { return run.options.keysFromInput || run.platform.HasKeyboard(); }

void FailWithNoKeyboard(RunState& run) { FailWithMessage(run, kNoKeyboardMessage); }

std::optional<TerminalInput> RunKeys::NextInput() {
  if (run_.options.keysFromInput) {
    const std::optional<KeyWord> key = ReadInputKey(run_.platform);
    if (!key) return std::nullopt;
    return TerminalInput{Take(*key), std::nullopt};
  }
  const std::optional<TerminalInput> input = run_.platform.WaitInput();
  // Missing terminal input ends the run, whereas the end of /M input is returned to the caller as
  // an empty result.
  if (!input) FailWithNoKeyboard(run_);
  if (input->mouse || input->text != 0) return input;
  return TerminalInput{Take(input->key), std::nullopt};
}

std::optional<KeyWord> RunKeys::NextKey() {
  for (;;) {
    const std::optional<TerminalInput> input = NextInput();
    if (!input) return std::nullopt;
    if (!input->mouse && input->text == 0) return input->key;
  }
}

KeyWord RunKeys::Take(KeyWord key) {
  run_.lastKeyShiftState = run_.platform.ShiftState();
  run_.lastKeyLocks = run_.lastKeyShiftState & kLockMask;
  return key;
}

Key SplitKey(KeyWord word) {
  // A zero low byte marks an extended key: 0x0041 gives character 0x41, while 0x4800 gives scan
  // code 0x48.
  const auto character = static_cast<uint8_t>(word & 0xFF);
  if (character != 0) return {character, false};
  return {static_cast<uint8_t>(word >> 8), true};
}

Key ReadKeyUpper(RunState& run) {
  const std::optional<KeyWord> key = RunKeys(run).NextKey();
  if (!key) ExitQuietly(run);
  return UpperKey(SplitKey(*key));
}

}  // namespace mojikit
