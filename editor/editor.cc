#include "editor/editor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "core/backup.h"
#include "core/console.h"
#include "core/key_reader.h"
#include "editor/editor_screen.h"
#include "editor/glyph_commands.h"
#include "editor/help_screen.h"
#include "editor/macros.h"
#include "editor/navigation.h"
#include "editor/terminal_commands.h"
#include "platform/key_codes.h"

namespace mojikit {
namespace {

constexpr const char* kBye = "Bye.\r\n";
constexpr uint16_t kMinScreenRows = 50;
constexpr uint16_t kMinScreenColumns = 80;
constexpr uint16_t kModeNameColumn = 6;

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

// A command that can be refused: a step whose commit failed stays put.
template <bool (*kCommand)(EditorState&)>
bool Try(EditorState& ed, uint8_t) {
  return kCommand(ed);
}

bool Bookmark(EditorState& ed, uint8_t code) { return GoToBookmark(ed, code - '1' + 1); }

// Keys that number slots or bookmarks from 1, in code order.
template <void (*kCommand)(EditorState&, int), uint8_t kFirstCode>
bool Numbered(EditorState& ed, uint8_t code) {
  kCommand(ed, code - kFirstCode + 1);
  return true;
}

template <Direction kDirection>
bool Move(EditorState& ed, uint8_t) {
  MoveDots(ed, kDirection);
  return true;
}

template <Direction kDirection>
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
  const int last = ed.fonts.font.lastIndex;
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
  const uint16_t last = ed.fonts.font.lastIndex;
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
  ForgetReadAhead(ed);
  ReadGlyph(ed);
  DrawCurrentGlyph(ed);
  return true;
}

// F9: the screen as shown goes to the file, changed or not.
bool WriteShown(EditorState& ed, uint8_t) {
  if (ed.headerUnwritten) WriteHeaderCopy(ed);
  CaptureCurrentGlyph(ed);
  WriteGlyph(ed);
  return true;
}

using C = Continuation;
constexpr uint8_t kDot = 0;  // WriteAtCursor: the dot character of /C

constexpr KeyBinding kExtendedKeys[] = {
    {0x00, 0x00, Nothing, C::Key},  // the null key
    {kScanAlt1, kScanAlt9, Numbered<StoreBookmark, kScanAlt1>, C::Key},
    {kScanAltC, kScanAltC, Do<ShowCompareView>, C::Key},
    {kScanAltK, kScanAltK, Do<MacroFileCommand>, C::Key},
    {kScanAltP, kScanAltP, Do<StartPlayback>, C::Key},
    {kScanAltL, kScanAltL, Do<ToggleRecording>, C::Key},
    {kScanAltR, kScanAltR, Do<RotateGlyph>, C::Draw},
    {kScanAltW, kScanAltW, Do<RestoreBackground>, C::Draw},
    {kScanHome, kScanHome, Home, C::Key},
    {kScanAltS, kScanAltS, Do<NextCursorMode>, C::Key},
    {kScanAltH, kScanAltH, Do<DoubleTopHalf>, C::Draw},
    {kScanAltI, kScanAltI, Do<DoubleLeftHalf>, C::Draw},
    {kScanAltM, kScanAltM, Do<MirrorTopHalf>, C::Draw},
    {kScanUp, kScanUp, Arrow<-1, 0>, C::Key},
    {kScanPgUp, kScanPgUp, Step<1, StepDirection::Back>, C::Read},
    {kScanCtrlPgUp, kScanCtrlPgUp, Step<94, StepDirection::Back>, C::Read},
    {kScanCtrlHome, kScanCtrlHome, Try<GoToFirstGlyph>, C::Read},
    {kScanLeft, kScanLeft, Arrow<0, -1>, C::Key},
    {kScanRight, kScanRight, Arrow<0, 1>, C::Key},
    {kScanEnd, kScanEnd, End, C::Key},
    {kScanDown, kScanDown, Arrow<1, 0>, C::Key},
    {kScanPgDn, kScanPgDn, Step<1, StepDirection::Forward>, C::Read},
    {kScanCtrlPgDn, kScanCtrlPgDn, Step<94, StepDirection::Forward>, C::Read},
    {kScanIns, kScanIns, WriteAtCursor<kDot>, C::Key},
    {kScanDel, kScanDel, WriteAtCursor<kBlank>, C::Key},
    {kScanF1, kScanF1, Help, C::HelpKey},
    {kScanF2, kScanF2, Quit, C::Key},
    {kScanF8, kScanF8, Reload, C::Key},
    {kScanF9, kScanF9, WriteShown, C::Key},
    {kScanF10, kScanF10, SaveAndQuit, C::Key},
    {kScanCtrlLeft, kScanCtrlLeft, StepSecond<StepDirection::Back>, C::Key},
    {kScanCtrlRight, kScanCtrlRight, StepSecond<StepDirection::Forward>, C::Key},
    {kScanShiftF1, kScanShiftF10, Numbered<StoreSlot, kScanShiftF1>, C::Key},
    {kScanCtrlF1, kScanCtrlF8, Numbered<RetrieveSlot, kScanCtrlF1>, C::Key},
    {kScanCtrlF9, kScanCtrlF9, Do<XorSlot>, C::Key},
    {kScanCtrlF10, kScanCtrlF10, Do<SuperimposeSlot>, C::Key},
};

constexpr KeyBinding kCharacterKeys[] = {
    {'1', '9', Bookmark, C::Read},
    {ControlCode('W'), ControlCode('W'), Move<Direction::Up>, C::Draw},
    {ControlCode('X'), ControlCode('X'), Move<Direction::Down>, C::Draw},
    {ControlCode('A'), ControlCode('A'), Move<Direction::Left>, C::Draw},
    {ControlCode('D'), ControlCode('D'), Move<Direction::Right>, C::Draw},
    {ControlCode('S'), ControlCode('S'), MoveUpper<Direction::Left>, C::Draw},
    {ControlCode('F'), ControlCode('F'), MoveUpper<Direction::Right>, C::Draw},
};

// For every code, 1 + the index of the first binding whose range holds it, 0
// for none: a key is looked up without a search of the table.
template <size_t kCount>
constexpr std::array<uint8_t, 256> IndexBindings(const KeyBinding (&table)[kCount]) {
  static_assert(kCount < 256);
  std::array<uint8_t, 256> index{};
  for (size_t i = kCount; i-- > 0;) {
    for (int c = table[i].first; c <= table[i].last; ++c) index[c] = static_cast<uint8_t>(i + 1);
  }
  return index;
}

constexpr std::array<uint8_t, 256> kExtendedIndex = IndexBindings(kExtendedKeys);
constexpr std::array<uint8_t, 256> kCharacterIndex = IndexBindings(kCharacterKeys);

const KeyBinding* FindBinding(Key key) {
  const uint8_t at = (key.extended ? kExtendedIndex : kCharacterIndex)[key.code];
  if (at == 0) return nullptr;
  return key.extended ? &kExtendedKeys[at - 1] : &kCharacterKeys[at - 1];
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
    // A disk error goes on the status row, after the draw that writes it.
    if (drawDue && (!ed.macros.playing || ed.diskError)) {
      DrawCurrentGlyph(ed);
      drawDue = false;
    }
    if (ed.diskError) ShowDiskError(ed, *std::exchange(ed.diskError, std::nullopt));
    Key key = ed.helpKey;
    if (next != C::HelpKey) {
      BeforeTerminalKey(ed);
      PutEditCursor(ed);
      DescribeView(ed);
      key = ReadEditorKey(ed);
    }
    // The key that closed the help is one of the terminal's as much as any.
    const TerminalOutcome taken = TakeTerminalKey(ed, key);
    if (taken != TerminalOutcome::NotMine) {
      next = taken == TerminalOutcome::Read ? C::Read : C::Key;
      continue;
    }
    next = Dispatch(ed, key, drawDue);
    AfterTerminalKey(ed, key);
  }
}

// The header edits of /F, /GV and /GH go back into the font first.
bool HasHeaderEdits(const RunOptions& o) {
  return o.nameGiven || o.gapVertical.kind == GapVertical::Kind::Value || o.gapHorizontal;
}

// What the font file did not get, for standard error; empty when it got all.
std::string UnwrittenReport(const EditorState& ed, const IoStatus& closed) {
  std::string text = closed.ok ? "" : DosErrorMessage(closed.error);
  if (ed.headerUnwritten) text += "The header edits were not written to the font file.\r\n";
  if (!ed.unwrittenGlyphs.empty()) {
    text += "These glyphs were not written to the font file:";
    for (const uint16_t n : ed.unwrittenGlyphs) text += " " + std::to_string(n);
    text += "\r\n";
  }
  return text;
}

// Every way out of the editor: the fonts closed, the screen given back, and
// an error end when the font did not get every edit.
[[noreturn]] void EndEditor(EditorState& ed, bool sayBye) {
  RunState& run = ed.run;
  const IoStatus closed = run.platform.Close(ed.fonts.font.handle);
  if (run.options.hasSecondFile) run.platform.Close(ed.fonts.second.handle);
  run.platform.LeaveFullScreen();
  const std::string unwritten = UnwrittenReport(ed, closed);
  if (!unwritten.empty()) FailWithMessage(run, unwritten);
  if (sayBye) ExitWithMessage(run, kBye);
  ExitQuietly(run);
}

}  // namespace

void NextCursorMode(EditorState& ed) {
  ed.mode = NextMode(ed.mode);
  ClearStatusRow(ed, kModeNameColumn);
  PrintText(ed.run, LookOf(ed.mode).name);
  // Over the status's letter, which stays its first.
  std::string& status = ed.statusRow.status;
  status.resize(kModeNameColumn, ' ');
  status += LookOf(ed.mode).name;
}

void LeaveEditor(EditorState& ed) { EndEditor(ed, true); }

Key ReadEditorKey(EditorState& ed) {
  const std::optional<KeyWord> key = ed.macros.NextKey();
  if (!key) EndEditor(ed, false);
  return SplitKey(*key);
}

void RunEditor(RunState& run, const EditorFonts& fonts) {
  const uint16_t width = fonts.font.width;
  run.platform.EnterFullScreen(
      std::max<uint16_t>(kMinScreenRows, width + 1),
      std::max<uint16_t>(kMinScreenColumns, CompareViewColumn(width) + width));
  // A run that cannot read a key ends before it writes anything.
  if (!HasKeySource(run)) {
    run.platform.LeaveFullScreen();
    FailWithNoKeyboard(run);
  }
  EditorState ed(run, fonts);
  if (HasHeaderEdits(run.options)) WriteHeaderCopy(ed);
  if (const std::optional<std::string> refusal = ApplyStartGlyph(ed)) {
    run.platform.LeaveFullScreen();
    FailWithMessage(run, *refusal);
  }
  for (GlyphBuffer& slot : ed.slots) std::memset(slot.bytes, kPaperByte, sizeof slot.bytes);
  MainLoop(ed);
}

}  // namespace mojikit
