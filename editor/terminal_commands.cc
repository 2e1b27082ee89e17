#include "editor/terminal_commands.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <variant>

#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/go_to.h"
#include "editor/navigation.h"
#include "font/layout_table.h"
#include "platform/key_codes.h"
#include "platform/terminal/cp437.h"

namespace mojikit {
namespace {

constexpr uint8_t kUndoKey = ControlCode('Z');
constexpr uint8_t kRedoKey = ControlCode('Y');
constexpr uint8_t kGoToKey = ControlCode('G');
constexpr uint8_t kPreviewTextKey = ControlCode('T');
constexpr size_t kMostPreviewCharacters = 6;  // two lines, as high as the grid
constexpr uint32_t kMostGlyphs = 0xFFFF;      // glyph numbers are 16-bit

constexpr std::string_view kGoToPrompt = "Go to (character, U+XXXX, JIS 3441, #number): ";
constexpr std::string_view kPreviewPrompt = "Preview text (Enter alone: the neighbours): ";
constexpr std::string_view kNothingToUndo = "Nothing to undo.";
constexpr std::string_view kNothingToRedo = "Nothing to redo.";
constexpr std::string_view kLeaveQuestion = "F2 again leaves without writing the changes.";

uint64_t GlyphOffset(const EditorState& ed, uint32_t n) {
  return kHeaderBytes + uint64_t{n - 1} * ed.fonts.font.bytesPerGlyph;
}

bool GlyphHasData(EditorState& ed, uint32_t n) {
  uint8_t byte;
  const IoCount r = ed.run.platform.ReadAt(ed.fonts.font.handle, GlyphOffset(ed, n), &byte, 1);
  return r.ok && r.count > 0;
}

// The glyph as the screen shows it, pending edits and all, into its history.
void LookAtGlyph(EditorState& ed) {
  GlyphBuffer shown;
  CaptureScreen(ed, shown);
  ed.terminal.history.Look(ed.fonts.font.position, shown.bytes, ed.fonts.font.bytesPerGlyph);
}

// The picture of the history shown as the current glyph, changed as any
// edit: written when the glyph is left.
void ShowPicture(EditorState& ed, const GlyphHistory::Picture& picture) {
  std::memcpy(ed.run.buffers.current.bytes, picture.data(), picture.size());
  ed.flags.glyphModified = true;
  ed.flags.screenChanged = false;
  DrawGlyph(ed, ed.run.buffers.current);
}

TerminalOutcome Turn(EditorState& ed, bool undo) {
  LookAtGlyph(ed);
  GlyphHistory& h = ed.terminal.history;
  const uint64_t at = ed.fonts.font.position;
  const auto picture = undo ? h.Undo(at) : h.Redo(at);
  if (!picture) {
    ed.terminal.note = undo ? kNothingToUndo : kNothingToRedo;
    return TerminalOutcome::Done;
  }
  ShowPicture(ed, *picture);
  return TerminalOutcome::Done;
}

// The answer typed or pasted on the status row; nothing when it was given
// up (Esc). Straight from the terminal: it is never recorded.
std::optional<std::string> ReadAnswer(EditorState& ed, std::string_view prompt) {
  std::string answer;
  for (;;) {
    ed.terminal.note = std::string(prompt) + answer + "_";
    DescribeView(ed, true, true);
    const std::optional<TerminalInput> input = ed.runKeys.NextInput();
    if (!input) return std::nullopt;
    if (input->mouse) continue;
    if (input->text != 0) {
      AppendUtf8(answer, input->text);
      continue;
    }
    const auto character = static_cast<uint8_t>(input->key & 0xFF);
    if (character == kKeyEscape) return std::nullopt;
    if (character == kKeyEnter) return answer;
    if (character == kKeyBackspace) {
      // One character back, whatever its length in UTF-8.
      while (!answer.empty() && (static_cast<uint8_t>(answer.back()) & 0xC0) == 0x80) {
        answer.pop_back();
      }
      if (!answer.empty()) answer.pop_back();
    } else if (character >= ' ' && character < 0x7F) {
      answer += static_cast<char>(character);
    }
  }
}

TerminalOutcome GoTo(EditorState& ed) {
  const std::optional<std::string> answer = ReadAnswer(ed, kGoToPrompt);
  ed.terminal.note.clear();
  if (!answer) return TerminalOutcome::Done;
  const GoToAnswer found =
      FindGoToGlyph(*answer, IsFullLayout(ed.run.header), FontGlyphCount(ed), ed.jisChars);
  if (const auto* why = std::get_if<std::string>(&found)) {
    ed.terminal.note = *why;
    return TerminalOutcome::Done;
  }
  const auto n = static_cast<uint16_t>(std::get<uint32_t>(found));
  // As PgDn: the glyph left is written first, and stays current if it cannot be.
  if (!CommitGlyph(ed)) return TerminalOutcome::Done;
  ed.fonts.font.glyphNumber = n;
  ed.fonts.font.position = GlyphOffset(ed, n);
  return TerminalOutcome::Read;
}

// The preview shows the glyphs of the text typed or pasted, the edited one as
// the screen shows it; Enter alone brings back the glyph among its neighbours.
TerminalOutcome SetPreviewText(EditorState& ed) {
  TerminalTools& t = ed.terminal;
  const std::optional<std::string> answer = ReadAnswer(ed, kPreviewPrompt);
  t.note.clear();
  if (!answer) return TerminalOutcome::Done;
  std::vector<TextGlyph> text =
      GlyphsOfText(*answer, IsFullLayout(ed.run.header), FontGlyphCount(ed), ed.jisChars);
  if (text.size() > kMostPreviewCharacters) {
    text.resize(kMostPreviewCharacters);
    t.note =
        "The preview shows the first " + std::to_string(kMostPreviewCharacters) + " characters.";
  }
  t.previewGlyphs.clear();
  std::string missing;
  for (const TextGlyph& g : text) {
    t.previewGlyphs.push_back(g.glyph);
    if (g.glyph == 0) AppendUtf8(missing, g.character);
  }
  if (!missing.empty()) t.note = "This font has no glyph for " + missing + ".";
  return TerminalOutcome::Done;
}

}  // namespace

bool KeyFromTerminal(const EditorState& ed) {
  return !ed.run.options.keysFromInput && !ed.macros.playing && ed.run.platform.ShowsDotView();
}

void BeforeTerminalKey(EditorState& ed) {
  TerminalTools& t = ed.terminal;
  t.recordingBefore = ed.macros.recording;
  t.macroPointerBefore = ed.macros.pointer;
  t.fromTerminal = KeyFromTerminal(ed);
  // The keys of a click or a drag are one step, looked at once it ends.
  if (t.fromTerminal && !ed.clickKeys.mouse().busy()) LookAtGlyph(ed);
}

namespace {

// A key the terminal's own handling took was recorded as it came; it never
// belongs in the recording, where a playback would give it the PC's meaning.
void Unrecord(EditorState& ed, Key key) {
  const TerminalTools& t = ed.terminal;
  MacroState& m = ed.macros;
  const int length = key.extended ? 2 : 1;
  if (t.recordingBefore && m.recording && m.pointer == t.macroPointerBefore + length) {
    m.pointer = t.macroPointerBefore;
  }
}

TerminalOutcome TakeOwnKey(EditorState& ed, Key key) {
  TerminalTools& t = ed.terminal;
  if (std::exchange(t.leaveAsked, false) || !key.extended) {
    // F2 asked already: a second F2 leaves.
  } else if (key.code == kScanF2 && ShowsChanges(ed)) {
    t.leaveAsked = true;
    t.note = kLeaveQuestion;
    return TerminalOutcome::Done;
  }
  if (!key.extended && key.code >= '1' && key.code <= '9' &&
      !t.bookmarksSet.test(static_cast<size_t>(key.code - '1'))) {
    t.note = "Bookmark " + std::string(1, static_cast<char>(key.code)) + " is not set: Alt-" +
             static_cast<char>(key.code) + " sets it.";
    return TerminalOutcome::Done;
  }
  if (TakeSelectionKey(ed, key)) return TerminalOutcome::Done;
  if (key.extended) return TerminalOutcome::NotMine;
  if (key.code == kGoToKey) return GoTo(ed);
  if (key.code == kPreviewTextKey) return SetPreviewText(ed);
  if (key.code == kUndoKey || key.code == kRedoKey) return Turn(ed, key.code == kUndoKey);
  return TerminalOutcome::NotMine;
}

}  // namespace

TerminalOutcome TakeTerminalKey(EditorState& ed, Key key) {
  TerminalTools& t = ed.terminal;
  t.note.clear();
  if (!t.fromTerminal) return TerminalOutcome::NotMine;
  // A drag let go while this key was waited for ends before the key.
  if (ed.clickKeys.mouse().TakeLetGo()) LookAtGlyph(ed);
  t.glyphBefore = ed.fonts.font.glyphNumber;
  t.changedBefore = ed.flags.glyphModified || ed.flags.screenChanged;
  const TerminalOutcome outcome = TakeOwnKey(ed, key);
  if (outcome != TerminalOutcome::NotMine) Unrecord(ed, key);
  return outcome;
}

void AfterTerminalKey(EditorState& ed, Key key) {
  TerminalTools& t = ed.terminal;
  if (!t.fromTerminal) return;
  const GlyphFile& f = ed.fonts.font;
  const auto wrote = [&](uint16_t glyph) {
    if (ed.unwrittenGlyphs.count(glyph) == 0)
      t.note = "Glyph " + std::to_string(glyph) + " written.";
  };
  if (!key.extended) {
    if (f.glyphNumber != t.glyphBefore && t.changedBefore) wrote(t.glyphBefore);
    return;
  }
  const uint8_t scan = key.code;
  if (scan >= kScanShiftF1 && scan <= kScanShiftF10) {
    t.note = "Slot " + std::to_string(scan - kScanShiftF1 + 1) + " stored.";
  } else if (scan >= kScanAlt1 && scan <= kScanAlt9) {
    t.note = "Bookmark " + std::to_string(scan - kScanAlt1 + 1) + " set at glyph " +
             std::to_string(f.glyphNumber) + ".";
  } else if (scan == kScanF9) {
    wrote(f.glyphNumber);
  } else if (scan == kScanF8) {
    t.reloadedAt = f.position;
    t.reloaded.assign(f.buffer->bytes, f.buffer->bytes + f.bytesPerGlyph);
  } else if (f.glyphNumber != t.glyphBefore && t.changedBefore) {
    wrote(t.glyphBefore);
  }
}

bool ShowsChanges(EditorState& ed) {
  if (!ed.flags.glyphModified && !ed.flags.screenChanged) return false;
  TerminalTools& t = ed.terminal;
  if (t.reloaded.empty() || t.reloadedAt != ed.fonts.font.position) return true;
  GlyphBuffer shown;
  CaptureScreen(ed, shown);
  if (std::equal(t.reloaded.begin(), t.reloaded.end(), shown.bytes)) return false;
  t.reloaded.clear();  // changed since: the mark is for good until the next F8
  return true;
}

uint32_t FontGlyphCount(EditorState& ed) {
  if (!GlyphHasData(ed, 1)) return 0;
  uint32_t low = 1;  // holds data
  uint32_t high = kMostGlyphs + 1;
  while (high - low > 1) {
    const uint32_t middle = low + (high - low) / 2;
    if (GlyphHasData(ed, middle)) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace mojikit
