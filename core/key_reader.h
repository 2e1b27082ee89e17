// Where keys come from: standard input under /M, or the keyboard. The editor
// wraps this source in its macro player; nothing else sits in between.
#pragma once

#include <cstdint>
#include <optional>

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

// A stream of key words; nothing once the keys of /M have run out.
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual std::optional<KeyWord> NextKey() = 0;
};

// The run's own keys. Each key read takes the shift state with it into the
// run; a key needed without a keyboard (and without /M) ends the run.
class RunKeys final : public KeySource {
 public:
  explicit RunKeys(RunState& run) : run_(run) {}
  std::optional<KeyWord> NextKey() override;  // mouse events passed over
  // The next key or, in the editor's full screen, mouse event, which the
  // editor turns into keys; a mouse event takes no shift state.
  std::optional<TerminalInput> NextInput();
  // A key that stands for a click takes the shift state as a typed one.
  KeyWord Take(KeyWord key);

 private:
  RunState& run_;
};

// Whether keys can be had: from standard input under /M, or a keyboard.
bool HasKeySource(RunState& run);
// Ends the run: a key is needed and there is no terminal to read it from.
[[noreturn]] void FailWithNoKeyboard(RunState& run);
Key SplitKey(KeyWord word);
inline Key UpperKey(Key key) {
  key.code = ToUpper(key.code);
  return key;
}
// A key of the run's own source, letters made capitals; the end of /M input
// ends the run quietly.
Key ReadKeyUpper(RunState& run);

}  // namespace mojikit
