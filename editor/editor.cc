#include "editor/editor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "core/console.h"
#include "core/key_reader.h"
#include "editor/editor_screen.h"
#include "editor/glyph_commands.h"
#include "editor/help_screen.h"
#include "editor/macros.h"
#include "editor/navigation.h"

namespace mojikit {
namespace {

constexpr const char* kBye = "Bye.\r\n";
constexpr const char* kNoGlyphsMessage = "This font file has no characters to edit.\r\n";
constexpr uint16_t kMinScreenRows = 50;
constexpr uint16_t kMinScreenColumns = 80;
constexpr uint16_t kModeNameColumn = 6;
constexpr std::array<const char*, 4> kModeNames = {"reg", "Ins", "Del", "NEG"};

// What the main loop does after a key's handler.
enum class Continuation {
  Read,     // read the current glyph, then draw
  Draw,     // draw the current glyph, then wait for a key
  Key,      // wait for the next key
  HelpKey,  // dispatch the key read on the help screen
};

// False when the key was refused: the loop then only waits for the next key.
using Handler = bool (*)(EditorState& ed, uint8_t code);

struct KeyBinding {
  uint8_t first;  // a range of codes sharing one handler
  uint8_t last;
  Handler handler;
  Continuation next;
};

template <void (*kCommand)(EditorState&)>
bool Do(EditorState& ed, uint8_t) {
  kCommand(ed);
  return true;
}

// Keys that number slots or bookmarks from 1, in code order.
template <void (*kCommand)(EditorState&, int), uint8_t kFirstCode>
bool Numbered(EditorState& ed, uint8_t code) {
  kCommand(ed, code - kFirstCode + 1);
  return true;
}

template <MoveDirection kDirection>
bool Move(EditorState& ed, uint8_t) {
  MoveDots(ed, kDirection);
  return true;
}

template <MoveDirection kDirection>
bool MoveUpper(EditorState& ed, uint8_t) {
  MoveUpperDots(ed, kDirection);
  return true;
}

template <uint16_t kCount, StepDirection kDirection>
bool Step(EditorState& ed, uint8_t) {
  return StepGlyphs(ed, kCount, kDirection);
}

template <StepDirection kDirection>
bool StepSecond(EditorState& ed, uint8_t) {
  StepSecondFont(ed, kDirection);
  return true;
}

bool Nothing(EditorState&, uint8_t) { return true; }

// An arrow moves one cell inside the grid, framed by the cursor-mode action.
template <int kRows, int kColumns>
bool Arrow(EditorState& ed, uint8_t) {
  const int last = ed.run.input.lastIndex;
  const int row = ed.cursor.row + kRows;
  const int column = ed.cursor.column + kColumns;
  if (row < 0 || row > last || column < 0 || column > last) return true;
  ApplyCursorMode(ed);
  ed.cursor = {static_cast<uint16_t>(row), static_cast<uint16_t>(column)};
  ApplyCursorMode(ed);
  return true;
}

bool Home(EditorState& ed, uint8_t) {
  CaptureIfChanged(ed);
  if (ed.cursor.column != 0) {
    ed.cursor.column = 0;
  } else {
    ed.cursor.row = 0;
  }
  return true;
}

bool End(EditorState& ed, uint8_t) {
  const uint16_t last = ed.run.input.lastIndex;
  if (ed.cursor.column < last) {
    ed.cursor.column = last;
  } else if (ed.cursor.row < last) {
    ed.cursor.row = last;
  }
  return true;
}

template <uint8_t kCharacter>
bool WriteAtCursor(EditorState& ed, uint8_t) {
  ed.flags.screenChanged = true;
  const uint8_t c = kCharacter == 0 ? ed.run.options.dotChar : kCharacter;
  WriteGridCell(ed, ed.cursor.row, ed.cursor.column, c);
  return true;
}

bool Help(EditorState& ed, uint8_t) {
  ed.helpKey = ShowHelp(ed);
  return true;
}

bool Quit(EditorState& ed, uint8_t) { LeaveEditor(ed); }

bool SaveAndQuit(EditorState& ed, uint8_t) {
  CommitGlyph(ed);
  LeaveEditor(ed);
}

// F8: the glyph as the file holds it.
bool Reload(EditorState& ed, uint8_t) {
  ReadGlyph(ed);
  DrawCurrentGlyph(ed);
  return true;
}

// F9: the screen as shown goes to the file, changed or not.
bool WriteShown(EditorState& ed, uint8_t) {
  CaptureCurrentGlyph(ed);
  WriteGlyph(ed);
  return true;
}

using C = Continuation;
constexpr uint8_t kDot = 0;  // WriteAtCursor: the dot character of /C

constexpr KeyBinding kExtendedKeys[] = {
    {0x00, 0x00, Nothing, C::Key},                             // null key
    {0x78, 0x80, Numbered<StoreBookmark, 0x78>, C::Key},       // Alt-1 to Alt-9
    {0x2E, 0x2E, Do<ShowCompareView>, C::Key},                 // Alt-C
    {0x25, 0x25, Do<MacroFileCommand>, C::Key},                // Alt-K
    {0x19, 0x19, Do<StartPlayback>, C::Key},                   // Alt-P
    {0x26, 0x26, Do<ToggleRecording>, C::Key},                 // Alt-L
    {0x13, 0x13, Do<RotateGlyph>, C::Draw},                    // Alt-R
    {0x11, 0x11, Do<RestoreBackground>, C::Draw},              // Alt-W
    {0x47, 0x47, Home, C::Key},                                // Home
    {0x1F, 0x1F, Do<NextCursorMode>, C::Key},                  // Alt-S
    {0x23, 0x23, Do<DoubleTopHalf>, C::Draw},                  // Alt-H
    {0x17, 0x17, Do<DoubleLeftHalf>, C::Draw},                 // Alt-I
    {0x32, 0x32, Do<MirrorTopHalf>, C::Draw},                  // Alt-M
    {0x48, 0x48, Arrow<-1, 0>, C::Key},                        // Up
    {0x49, 0x49, Step<1, StepDirection::Back>, C::Read},       // PgUp
    {0x84, 0x84, Step<94, StepDirection::Back>, C::Read},      // ^PgUp
    {0x77, 0x77, Do<GoToFirstGlyph>, C::Read},                 // ^Home
    {0x4B, 0x4B, Arrow<0, -1>, C::Key},                        // Left
    {0x4D, 0x4D, Arrow<0, 1>, C::Key},                         // Right
    {0x4F, 0x4F, End, C::Key},                                 // End
    {0x50, 0x50, Arrow<1, 0>, C::Key},                         // Down
    {0x51, 0x51, Step<1, StepDirection::Forward>, C::Read},    // PgDn
    {0x76, 0x76, Step<94, StepDirection::Forward>, C::Read},   // ^PgDn
    {0x52, 0x52, WriteAtCursor<kDot>, C::Key},                 // Ins
    {0x53, 0x53, WriteAtCursor<kBlank>, C::Key},               // Del
    {0x3B, 0x3B, Help, C::HelpKey},                            // F1
    {0x3C, 0x3C, Quit, C::Key},                                // F2
    {0x42, 0x42, Reload, C::Key},                              // F8
    {0x43, 0x43, WriteShown, C::Key},                          // F9
    {0x44, 0x44, SaveAndQuit, C::Key},                         // F10
    {0x73, 0x73, StepSecond<StepDirection::Back>, C::Key},     // ^Left
    {0x74, 0x74, StepSecond<StepDirection::Forward>, C::Key},  // ^Right
    {0x54, 0x5D, Numbered<StoreSlot, 0x54>, C::Key},           // Shift-F1 to Shift-F10
    {0x5E, 0x65, Numbered<RetrieveSlot, 0x5E>, C::Key},        // ^F1 to ^F8
    {0x66, 0x66, Do<XorSlot>, C::Key},                         // ^F9
    {0x67, 0x67, Do<SuperimposeSlot>, C::Key},                 // ^F10
};

constexpr KeyBinding kCharacterKeys[] = {
    {'1', '9', Numbered<GoToBookmark, '1'>, C::Read},
    {0x17, 0x17, Move<MoveDirection::Up>, C::Draw},          // ^W
    {0x18, 0x18, Move<MoveDirection::Down>, C::Draw},        // ^X
    {0x01, 0x01, Move<MoveDirection::Left>, C::Draw},        // ^A
    {0x04, 0x04, Move<MoveDirection::Right>, C::Draw},       // ^D
    {0x13, 0x13, MoveUpper<MoveDirection::Left>, C::Draw},   // ^S
    {0x06, 0x06, MoveUpper<MoveDirection::Right>, C::Draw},  // ^F
};

const KeyBinding* FindBinding(Key key) {
  const std::span<const KeyBinding> table =
      key.extended ? std::span<const KeyBinding>(kExtendedKeys) : kCharacterKeys;
  for (const KeyBinding& b : table) {
    if (key.code >= b.first && key.code <= b.last) return &b;
  }
  return nullptr;
}

// While a macro plays, nobody looks at the screen between two keys, so a
// redraw that the next key's own redraw replaces is left out: the steps and
// glyph commands read no cell before it when no screen edit is pending.
// Leaving it out must not change an attribute either.
bool RedrawReplaced(EditorState& ed, const KeyBinding* b) {
  return b != nullptr && (b->next == C::Read || b->next == C::Draw) && !ed.flags.screenChanged &&
         InkKeepsAttributes(ed, ed.run.buffers.current);
}

// Keys without a binding do nothing. `drawDue`: the redraw of the current
// glyph has not been made yet.
Continuation Dispatch(EditorState& ed, Key key, bool drawDue) {
  const KeyBinding* b = FindBinding(key);
  if (drawDue && !RedrawReplaced(ed, b)) {
    DrawCurrentGlyph(ed);
    drawDue = false;
  }
  if (b == nullptr) return C::Key;
  if (b->handler(ed, key.code)) return b->next;
  if (drawDue) DrawCurrentGlyph(ed);  // a refused key did nothing: the redraw is still due
  return C::Key;
}

[[noreturn]] void MainLoop(EditorState& ed) {
  Continuation next = C::Read;
  for (;;) {
    if (next == C::Read) ReadGlyph(ed);
    bool drawDue = next == C::Read || next == C::Draw;
    if (drawDue && !ed.macros.playing) {
      DrawCurrentGlyph(ed);
      drawDue = false;
    }
    Key key = ed.helpKey;
    if (next != C::HelpKey) {
      PutEditCursor(ed);
      key = ReadKey(ed.run);
    }
    next = Dispatch(ed, key, drawDue);
  }
}

// The header edits of /F, /GV and /GH go back into the font first.
void WriteHeaderEdits(RunState& run) {
  const RunOptions& o = run.options;
  if (!o.nameGiven && o.gapVertical.kind != GapVertical::Kind::Value && !o.gapHorizontal) return;
  run.platform.Seek(run.input.handle, 0);
  run.platform.Write(run.input.handle, run.header.data(), kHeaderBytes);
}

// The key reader asks the editor's macros only while the editor runs.
class MacroHookGuard {
 public:
  MacroHookGuard(RunState& run, MacroHooks& hooks) : run_(run) { run_.macros = &hooks; }
  ~MacroHookGuard() { run_.macros = nullptr; }
  MacroHookGuard(const MacroHookGuard&) = delete;
  MacroHookGuard& operator=(const MacroHookGuard&) = delete;

 private:
  RunState& run_;
};

}  // namespace

void NextCursorMode(EditorState& ed) {
  ed.mode = static_cast<CursorMode>((static_cast<int>(ed.mode) + 1) % kModeNames.size());
  const char* name = kModeNames[static_cast<int>(ed.mode)];
  ed.modeLetter = name[0];
  ClearLine(ed.run, ed.run.input.height, kModeNameColumn);
  PrintText(ed.run, name);
}

void LeaveEditor(EditorState& ed) {
  RunState& run = ed.run;
  run.platform.Close(run.input.handle);
  if (run.options.hasSecondFile) run.platform.Close(run.second.handle);
  run.platform.LeaveFullScreen();
  PrintText(run, kBye);
  EndRun(kExitOk);
}

void RunEditor(RunState& run) {
  WriteHeaderEdits(run);
  const uint16_t width = run.input.width;
  run.platform.EnterFullScreen(std::max<uint16_t>(kMinScreenRows, width + 1),
                               std::max<uint16_t>(kMinScreenColumns, width + kCompareViewColumn));
  EditorState ed(run);
  MacroHookGuard hooks(run, ed.macros);
  if (!ApplyStartGlyph(ed)) {
    run.platform.LeaveFullScreen();
    FailWithMessage(run, kNoGlyphsMessage);
  }
  for (GlyphBuffer& slot : ed.slots) std::memset(slot.bytes, kPaperByte, sizeof slot.bytes);
  MainLoop(ed);
}

}  // namespace mojikit
