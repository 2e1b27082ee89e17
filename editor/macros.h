// Keystroke macros: the recorder and player that wrap the run's key source,
// the three macro keys, and the macro files "tanuki" + a letter.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/key_reader.h"
#include "platform/platform.h"

namespace mojikit {

struct EditorState;

inline constexpr uint16_t kMacroBufferBytes = 20004;
inline constexpr uint16_t kMacroKeyRoom = 20000;  // keys may start below this offset

// The recording and playback flags, the byte stream and its two offsets. As
// the editor's key source it plays the macro, or takes the next key from
// `keys` and records it.
class MacroState final : public KeySource {
 public:
  MacroState(Platform& platform, KeySource& keys) : platform_(platform), keys_(keys) {}

  std::optional<KeyWord> NextKey() override;
  KeyWord PlayNextKey();
  void RecordKey(KeyWord key);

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
  KeySource& keys_;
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
