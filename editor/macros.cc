#include "editor/macros.h"

#include <algorithm>

#include "core/console.h"
#include "core/key_reader.h"
#include "editor/editor.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "platform/key_codes.h"

namespace mojikit {
namespace {

constexpr uint16_t kTerminatorBytes = 2;
constexpr uint16_t kFullBufferTail = 3;  // zero bytes that close a full recording
constexpr uint8_t kBothShifts = kShiftRight | kShiftLeft;
constexpr uint8_t kLastControlLetter = ControlCode('Z');

constexpr const char* kRecordingStarted = "Alt-L ends macro recording. Alt-P plays it.";
constexpr const char* kRecorded = "Macro recorded.";
constexpr const char* kNothingRecorded = "No Macro recorded.";
constexpr const char* kFilePrompt = "Shift A-Z mem->disk, ^A-^Z disk->mem.";
constexpr const char* kFileDone = "OK.";
constexpr const char* kDiskError = "Disk error ";

// A macro file never stands for a font that is open (saving would empty it,
// through any link), nor for a folder, FIFO or socket (an open would wait).
bool Refused(const EditorState& ed, const std::string& name, bool saving) {
  Platform& p = ed.run.platform;
  const FileKind kind = p.KindOf(name);
  return kind == FileKind::Directory || kind == FileKind::Other ||
         p.IsSameFile(name, ed.fonts.font.handle) ||
         (saving && ed.run.options.hasSecondFile && p.IsSameFile(name, ed.fonts.second.handle));
}

// A macro-file transfer: done, or failed with the DOS error code.
IoStatus SaveMacro(EditorState& ed, char letter) {
  RunState& run = ed.run;
  const MacroState& m = ed.macros;
  if (Refused(ed, MacroFileName(letter), true)) return IoFailed(kDosAccessDenied);
  const IoHandle file = run.platform.Create(MacroFileName(letter));
  if (!file.ok) return file;
  const IoCount written = run.platform.Write(file.handle, m.buffer.data(), m.end);
  // The file is closed either way; its close can fail a write that the
  // system kept back (NFS reports there).
  const IoStatus closed = run.platform.Close(file.handle);
  if (!written.ok) return written;
  if (written.count < m.end) return IoFailed(kShortWriteCode);
  return closed;
}

IoStatus LoadMacro(EditorState& ed, char letter) {
  RunState& run = ed.run;
  MacroState& m = ed.macros;
  if (Refused(ed, MacroFileName(letter), false)) return IoFailed(kDosAccessDenied);
  const IoHandle file = run.platform.Open(MacroFileName(letter), OpenMode::Read);
  if (!file.ok) return file;
  const IoCount read = run.platform.Read(file.handle, m.buffer.data(), kMacroBufferBytes);
  run.platform.Close(file.handle);
  return read;
}

void ShowOnMessageLine(EditorState& ed, std::string_view text) {
  ClearMessageLine(ed);
  PrintMessage(ed, text);
}

void ReportFileOutcome(EditorState& ed, const IoStatus& outcome) {
  if (outcome.ok) return ShowOnMessageLine(ed, kFileDone);
  ShowDiskError(ed, outcome.error);
}

// The Alt-L that ends a recording was recorded just before the pointer, unless
// it came from a playback; only a recorded one is overwritten.
uint16_t TerminatorOffset(const MacroState& m) {
  if (m.recordedAltLEnd == m.pointer) return static_cast<uint16_t>(m.pointer - kTerminatorBytes);
  return std::min<uint16_t>(m.pointer, kMacroBufferBytes - kTerminatorBytes);
}

}  // namespace

std::string MacroFileName(char letter) { return std::string("tanuki") + letter; }

void ShowDiskError(EditorState& ed, uint16_t code) {
  Beep(ed.run);
  std::string message = kDiskError;
  message += static_cast<char>(code + 64);
  ShowOnMessageLine(ed, message);
}

bool MacroState::NextKeyAtPointer(KeyWord& key) {
  if (pointer >= kMacroBufferBytes) return false;
  const uint8_t first = buffer[pointer];
  if (first != 0) {
    ++pointer;
    key = first;
    return true;
  }
  // A zero in the last byte has no scan code after it: the end, as a terminator.
  if (pointer + 1 >= kMacroBufferBytes || buffer[pointer + 1] == 0) return false;
  key = ExtendedKey(buffer[pointer + 1]);
  pointer = static_cast<uint16_t>(pointer + 2);
  return true;
}

std::optional<KeyWord> MacroState::NextKey() {
  if (playing) return PlayNextKey();
  const std::optional<KeyWord> key = keys_.NextKey();
  if (key && recording) RecordKey(*key);
  return key;
}

KeyWord MacroState::PlayNextKey() {
  recordedAltLEnd = -1;
  KeyWord key = 0;
  // Both Shift keys stop the playback, once per key request.
  const uint8_t state = platform_.ShiftState();
  if ((state & kBothShifts) == kBothShifts) {
    platform_.SetShiftState(static_cast<uint8_t>(state & ~kScrollLock));
  } else if (NextKeyAtPointer(key)) {
    return key;
  }
  // At the end: again from the start for as long as Scroll Lock is on.
  for (;;) {
    pointer = 0;
    if (!(platform_.ShiftState() & kScrollLock)) break;
    if (NextKeyAtPointer(key)) return key;
  }
  playing = false;
  return 0;
}

void MacroState::RecordKey(KeyWord key) {
  if (key == ExtendedKey(kScanAltP)) return;
  if (pointer >= kMacroKeyRoom) {
    const uint16_t at = std::min<uint16_t>(pointer, kMacroBufferBytes - kFullBufferTail);
    std::fill_n(buffer.begin() + at, kFullBufferTail, 0);
    pointer = static_cast<uint16_t>(at + kFullBufferTail);
    recording = false;
    end = pointer;
    recordedAltLEnd = -1;
    return;
  }
  const auto character = static_cast<uint8_t>(key & 0xFF);
  buffer[pointer++] = character;
  if (character == 0) buffer[pointer++] = static_cast<uint8_t>(key >> 8);
  recordedAltLEnd = key == ExtendedKey(kScanAltL) ? pointer : -1;
}

void ToggleRecording(EditorState& ed) {
  MacroState& m = ed.macros;
  ClearMessageLine(ed);
  if (!m.recording) {
    PrintMessage(ed, kRecordingStarted);
    m.pointer = 0;
    m.recordedAltLEnd = -1;
    m.recording = true;
    return;
  }
  const uint16_t at = TerminatorOffset(m);
  m.buffer[at] = 0;
  m.buffer[at + 1] = 0;
  m.pointer = m.end = static_cast<uint16_t>(at + kTerminatorBytes);
  m.recordedAltLEnd = -1;
  PrintMessage(ed, m.end == kTerminatorBytes ? kNothingRecorded : kRecorded);
  m.recording = false;
}

void StartPlayback(EditorState& ed) {
  MacroState& m = ed.macros;
  if (m.recording) return;
  m.pointer = 0;
  m.recordedAltLEnd = -1;
  m.playing = true;
}

void MacroFileCommand(EditorState& ed) {
  MacroState& m = ed.macros;
  ClearMessageLine(ed);
  PrintMessage(ed, kFilePrompt);
  DescribeView(ed, true, true);
  const Key key = ReadEditorKey(ed);
  const uint8_t c = key.extended ? 0 : key.code;
  if (IsUpper(c)) {
    if (m.end <= kTerminatorBytes) return;  // nothing worth saving: the prompt stays
    ReportFileOutcome(ed, SaveMacro(ed, static_cast<char>(c)));
  } else if (c >= 1 && c <= kLastControlLetter) {
    ReportFileOutcome(ed, LoadMacro(ed, static_cast<char>(c + 64)));
  }
}

}  // namespace mojikit
