// Keystroke macros: the recorder and player that sit inside the key reader,
// the three macro keys, and the macro files "tanuki" + a letter.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/run_state.h"
#include "platform/platform.h"

namespace mojikit {

struct EditorState;

inline constexpr uint16_t kMacroBufferBytes = 20004;
inline constexpr uint16_t kMacroKeyRoom = 20000;  // keys may start below this offset

// The recording and playback flags, the byte stream and its two offsets.
class MacroState : public MacroHooks {
 public:
  explicit MacroState(Platform& platform) : platform_(platform) {}

  bool Playing() const override { return playing; }
  bool Recording() const override { return recording; }
  KeyWord PlayNextKey() override;
  void RecordKey(KeyWord key) override;

  bool recording = false;
  bool playing = false;
  // Starts with a terminator, so a playback before any recording plays nothing.
  std::array<uint8_t, kMacroBufferBytes> buffer{};
  uint16_t pointer = 0;  // next key to record or play
  uint16_t end = 0;      // just past the terminator of the last recording
  // Offset just past an Alt-L that this recording wrote, while the pointer is there.
  int recordedAltLEnd = -1;

 private:
  // The key at the pointer, or nothing at a terminator or the buffer's end.
  bool NextKeyAtPointer(KeyWord& key);

  Platform& platform_;
};

// "tanuki" followed by the capital letter.
std::string MacroFileName(char letter);

// The failure form of the message line: a beep, then "Disk error " and the
// letter of the DOS code (code + 64).
void ShowDiskError(EditorState& ed, uint16_t code);

void ToggleRecording(EditorState& ed);   // Alt-L
void StartPlayback(EditorState& ed);     // Alt-P
void MacroFileCommand(EditorState& ed);  // Alt-K and its letter

}  // namespace mojikit
