#include "editor/editor_screen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/console.h"
#include "editor/preview.h"
#include "font/bitmap_ops.h"
#include "font/layout_table.h"
#include "platform/terminal/cp437.h"

namespace mojikit {
namespace {

constexpr uint8_t kRedrawSkipLocks = kScrollLock | kNumLock;  // and Caps Lock off

using GridTemplate = std::array<char, kGridTemplateWidth>;

// │ at both edges of every 8 cells, grave accents in the two middle ones.
constexpr GridTemplate MakePatternLine() {
  GridTemplate line{};
  for (int p = 0; p < kGridTemplateWidth; ++p) {
    const int m = p % 8;
    line[p] = static_cast<char>(m == 0 || m == 7 ? 0xB3 : (m == 3 || m == 4) ? 0x60 : 0x2E);
  }
  return line;
}

// ├, then six ─ and ┼┼ between blocks, ending in ┤ at the 64th character.
constexpr GridTemplate MakeSeparatorLine() {
  GridTemplate line{};
  for (int p = 0; p < kGridTemplateWidth; ++p) {
    const int m = p % 8;
    line[p] = static_cast<char>(m == 0 || m == 7 ? 0xC5 : 0xC4);
  }
  line[0] = static_cast<char>(0xC3);
  line[kGridTemplateWidth - 1] = static_cast<char>(0xB4);
  return line;
}

constexpr GridTemplate kPatternLine = MakePatternLine();
constexpr GridTemplate kSeparatorLine = MakeSeparatorLine();

std::string_view Prefix(const GridTemplate& line, uint16_t width) {
  return {line.data(), width < kGridTemplateWidth ? width : kGridTemplateWidth};
}

constexpr uint16_t kNoRun = 0xFFFF;

std::string Hex4(unsigned n) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(4, '0');
  for (int i = 3; i >= 0; --i, n >>= 4) text[i] = kDigits[n & 15];
  return text;
}

// One row of a draw, its cells from screen column `left` on: the grid over the
// paper cells (unless superimposed), the dot on the ink cells. Every cell is
// written; the platform's screen sends on only what changed. `textAttribute`:
// the row's bits in the editor's record, or nothing where none is kept.
void DrawRow(EditorState& ed, const GlyphFile& f, const uint8_t* bytes, uint16_t r, uint16_t left,
             bool grid, uint8_t* textAttribute) {
  RunState& run = ed.run;
  const std::string_view line =
      r % 8 == 0 || r % 8 == 7 ? GridSeparatorLine(f.width) : GridPatternLine(f.width);
  uint16_t runStart = kNoRun;
  auto flushGrid = [&](uint16_t end) {
    if (runStart == kNoRun) return;
    SetCursor(run, r, static_cast<uint16_t>(left + runStart));
    // The grid covers 64 columns; paper beyond it shows as blanks.
    const size_t from = std::min<size_t>(runStart, line.size());
    std::string text(line.substr(from, std::min<size_t>(end, line.size()) - from));
    text.append(end - runStart - text.size(), ' ');
    PrintText(run, text);
    runStart = kNoRun;
  };
  for (uint16_t j = 0; j < f.bytesPerRow; ++j) {
    const auto ink = static_cast<uint8_t>(bytes ? ~bytes[j] : 0);
    const auto paperGrid = static_cast<uint8_t>(grid ? ~ink : 0);
    if ((ink | paperGrid) == 0) {
      flushGrid(static_cast<uint16_t>(8 * j));
      continue;
    }
    for (int bit = 0; bit < 8; ++bit) {
      const auto c = static_cast<uint16_t>(8 * j + bit);
      const uint8_t mask = 0x80 >> bit;
      if (paperGrid & mask) {
        if (runStart == kNoRun) runStart = c;
        continue;
      }
      flushGrid(c);
      if (ink & mask) WriteCell(run, r, static_cast<uint16_t>(left + c), run.options.dotChar);
    }
    if (textAttribute != nullptr) textAttribute[j] |= ink;
  }
  flushGrid(f.width);
}

// The rows of a draw. The compare view's cells are left out of the record, so
// that a draw there is never taken to have set an attribute.
void DrawRows(EditorState& ed, const GlyphFile& f, const GlyphBuffer* source, bool grid,
              uint16_t left) {
  const bool recorded = left == kEditViewColumn;
  for (uint16_t r = 0; r < f.width; ++r) {
    uint8_t* textAttribute = &ed.textAttributeCells[size_t{r} * ed.fonts.font.bytesPerRow];
    DrawRow(ed, f, source ? source->bytes + r * f.bytesPerRow : nullptr, r, left, grid,
            recorded ? textAttribute : nullptr);
  }
}

void PutEditCursorAt(EditorState& ed, uint16_t left) {
  SetCursor(ed.run, ed.cursor.row, static_cast<uint16_t>(left + ed.cursor.column));
}

// A status text written at `left` on the status row: over the start of what
// stood there (the mode name keeps its tail), or the compare view's own.
void KeepStatus(EditorState& ed, const std::string& status, uint16_t left) {
  StatusRowTexts& texts = ed.statusRow;
  if (left != kEditViewColumn) {
    texts.compareStatus = status;
  } else if (texts.status.size() > status.size()) {
    texts.status.replace(0, status.size(), status);
  } else {
    texts.status = status;
  }
}

// The glyph with its status text (the number of `f`'s current glyph), drawn
// in `f`'s box with its left edge at screen column `left`; the cursor is left
// on the EditCursor there.
void DrawGlyphAt(EditorState& ed, const GlyphFile& f, const GlyphBuffer& source, uint16_t left) {
  const GlyphBuffer* shown = &source;
  if (ed.draw.xorFirst) {
    ToggleInk(ed.geometry(), ed.run.buffers.current, source);
    shown = &ed.run.buffers.current;
  }
  const bool grid = !ed.draw.superimpose;
  ed.draw = {};
  // Grid and ink row by row: the same screen as the whole grid, then the ink.
  DrawRows(ed, f, shown, grid, left);
  SetCursor(ed.run, f.width, left);
  const std::string status = StatusText(f.glyphNumber, ModeLetter(ed.mode));
  PrintText(ed.run, status);
  KeepStatus(ed, status, left);
  PutEditCursorAt(ed, left);
}

void DrawCurrentGlyphAt(EditorState& ed, uint16_t left) {
  if (ed.run.lastKeyLocks == kRedrawSkipLocks) return;
  DrawGlyphAt(ed, ed.fonts.font, ed.run.buffers.current, left);
}

}  // namespace

std::string_view GridPatternLine(uint16_t width) { return Prefix(kPatternLine, width); }
std::string_view GridSeparatorLine(uint16_t width) { return Prefix(kSeparatorLine, width); }

std::string StatusText(uint16_t glyphNumber, char modeLetter) {
  const auto digits = FormatNumber5(glyphNumber);
  std::string text(digits.begin(), digits.end());
  text += ' ';
  text += modeLetter;
  return text;
}

void PutEditCursor(EditorState& ed) { PutEditCursorAt(ed, kEditViewColumn); }

void WriteGridCell(EditorState& ed, uint16_t row, uint16_t column, uint8_t character) {
  WriteCell(ed.run, row, column, character);
  const size_t at = size_t{row} * ed.fonts.font.bytesPerRow + column / 8;
  ed.textAttributeCells[at] |= static_cast<uint8_t>(0x80 >> (column % 8));
}

bool InkKeepsAttributes(const EditorState& ed, const GlyphBuffer& glyph) {
  // Ink on a cell without the text attribute, a word at a time: a glyph is a
  // whole number of words.
  uint64_t uncovered = 0;
  for (uint16_t i = 0; i < ed.fonts.font.bytesPerGlyph; i += 8) {
    uint64_t ink, cells;
    std::memcpy(&ink, glyph.bytes + i, 8);
    std::memcpy(&cells, ed.textAttributeCells.data() + i, 8);
    uncovered |= ~ink & ~cells;
  }
  return uncovered == 0;
}

// Teletype of grid lines leaves every cell's attribute alone; only the cells
// that do not show their grid character yet are written.
void DrawGrid(EditorState& ed) {
  DrawRows(ed, ed.fonts.font, nullptr, true, kEditViewColumn);
  PutEditCursor(ed);
}

void DrawGlyph(EditorState& ed, const GlyphBuffer& source) {
  DrawGlyphAt(ed, ed.fonts.font, source, kEditViewColumn);
}

void DrawCurrentGlyph(EditorState& ed) { DrawCurrentGlyphAt(ed, kEditViewColumn); }

void DrawSecondGlyph(EditorState& ed) {
  DrawGlyphAt(ed, ed.fonts.second, *ed.fonts.second.buffer, kEditViewColumn);
}

void CaptureScreen(EditorState& ed, GlyphBuffer& destination) {
  const GlyphFile& f = ed.fonts.font;
  const uint8_t dot = ed.run.options.dotChar;
  uint8_t* byte = destination.bytes;
  for (uint16_t r = 0; r < f.height; ++r) {
    for (uint16_t j = 0; j < f.bytesPerRow; ++j, ++byte) {
      uint8_t bits = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const bool ink = ReadCell(ed.run, r, static_cast<uint16_t>(8 * j + bit)) == dot;
        bits = static_cast<uint8_t>(bits << 1 | (ink ? 0 : 1));
      }
      *byte = bits;
    }
  }
  PutEditCursor(ed);
}

void CaptureCurrentGlyph(EditorState& ed) {
  CaptureScreen(ed, ed.run.buffers.current);
  ed.flags.screenChanged = false;
}

void ApplyCursorMode(EditorState& ed) {
  ed.cursorPhase = static_cast<uint8_t>(~ed.cursorPhase);
  RunState& run = ed.run;
  const uint8_t dot = run.options.dotChar;
  const EditCursor at = ed.cursor;
  switch (ed.mode) {
    case CursorMode::Regular:
      return;
    case CursorMode::Insert:
      WriteGridCell(ed, at.row, at.column, dot);
      break;
    case CursorMode::Delete:
      WriteGridCell(ed, at.row, at.column, kBlank);
      break;
    case CursorMode::Negative:
      // Only every second call acts: the cell reached, not the cell left.
      if (ed.cursorPhase != 0x00) return;
      WriteGridCell(ed, at.row, at.column, ReadCell(run, at.row, at.column) == dot ? kBlank : dot);
      break;
  }
  ed.flags.screenChanged = true;
}

void ShowCompareView(EditorState& ed) {
  ed.compareShown = true;
  DrawCurrentGlyphAt(ed, CompareViewColumn(ed.fonts.font.width));
}

void DescribeView(EditorState& ed, bool glyphShown, bool prompting,
                  const std::vector<std::string>* overlay) {
  RunState& run = ed.run;
  const uint16_t width = glyphShown ? ed.fonts.font.width : 0;
  const CursorPos cursor = {ed.cursor.row, ed.cursor.column};
  ed.mouseView = {width, kEditViewColumn, cursor, ed.mode, prompting};
  // Nobody sees it without a terminal, and the character costs a conversion.
  if (!run.platform.ShowsDotView()) return;
  const uint16_t glyph = ed.fonts.font.glyphNumber;
  if (glyph != ed.describedGlyph) {
    // The converter is asked only when the glyph changes.
    ed.describedGlyph = glyph;
    ed.describedJis = JisOfGlyphNumber(IsFullLayout(run.header), glyph).value_or(0);
    ed.describedCharacter = ed.describedJis != 0 ? ed.jisChars.Convert(ed.describedJis) : 0;
  }
  DotView view;
  view.width = width;
  view.editColumn = kEditViewColumn;
  view.compareColumn = CompareViewColumn(ed.fonts.font.width);
  view.compareShown = ed.compareShown;
  view.dotChar = run.options.dotChar;
  view.cursor = cursor;
  view.cursorLook = LookOf(ed.mode).cursor;
  if (const std::optional<DotRect> mark = SelectedRect(ed); mark && glyphShown) {
    view.markFrom = CursorPos{mark->top, mark->left};
    view.markTo = {mark->bottom, mark->right};
  }
  view.info =
      GlyphInfoText({glyph, ed.describedJis, ed.describedCharacter, cursor, ShowsChanges(ed)});
  view.info += ed.terminal.note.empty() ? run.options.inputName : ed.terminal.note;
  view.infoNoteBytes = ed.terminal.note.size();
  view.status = ed.statusRow.status;
  view.compareStatus = ed.compareShown ? ed.statusRow.compareStatus : "";
  view.message = ed.statusRow.message;
  // The preview costs a read a glyph each key: only for keys typed at a terminal.
  if (glyphShown && !run.options.keysFromInput) view.side = PreviewRows(ed);
  if (overlay != nullptr) view.overlay = *overlay;
  run.platform.SetDotView(view);
}

std::string GlyphInfoText(const GlyphInfo& info) {
  std::string text = std::to_string(info.glyphNumber);
  if (info.jis != 0) text += " JIS " + Hex4(info.jis);
  if (info.character != 0) {
    text += ' ';
    AppendUtf8(text, info.character);
  }
  text += "  col " + std::to_string(info.cursor.column) + " row " + std::to_string(info.cursor.row);
  text += info.modified ? "  [+]  " : "       ";
  return text;
}

void ClearMessageLine(EditorState& ed) {
  ed.messagePosition = {ed.fonts.font.width, 0};
  ClearStatusRow(ed, ed.messagePosition.column);
}

void ClearStatusRow(EditorState& ed, uint16_t column) {
  ClearLine(ed.run, ed.fonts.font.width, column);
  StatusRowTexts& texts = ed.statusRow;
  // Every text starts at a column of its own; one with cells in the cleared
  // ones is gone, but for the status's head left of them.
  const auto end = static_cast<uint16_t>(column + kClearLineWidth);
  if (texts.status.size() > column) texts.status.resize(column);
  if (texts.message.size() > column) texts.message.clear();
  const uint16_t compare = CompareViewColumn(ed.fonts.font.width);
  if (compare + texts.compareStatus.size() > column && compare < end) texts.compareStatus.clear();
}

void PrintMessage(EditorState& ed, std::string_view text) {
  PrintText(ed.run, text);
  ed.statusRow.message = text;
}

}  // namespace mojikit
