/*
 * Shows the key help in one of two forms, waits for one key and puts the glyph view back. The
 * framed page text is printed over the grid; the two-column overlay is handed to the platform
 * through DescribeView and leaves the page alone. Both are built on first use from the tables here
 * and kept for the rest of the run. ShowHelp saves the screen's picture, the cursor and the flags
 * before anything is shown and restores them after the key, which it returns without acting on it.
 */
#include "editor/help_screen.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "core/console.h"
#include "editor/editor.h"
#include "editor/editor_screen.h"
#include "editor/terminal_commands.h"

namespace mojikit {
namespace {

// The text between the two side bars; with them a line has 77 characters.
constexpr size_t kInnerWidth = 75;
// nullptr stands for the frame's middle line.
constexpr std::array<const char*, 23> kHelpLines = {
    "Move cursor keys and INS to insert a dot, DEL deletes.",
    "HOME and END to go left/top and right/bottom.",
    "PGUP goes to last chr.  PGDN to next chr.  ^PGUP up 94 chrs. ^PGDN down 94.",
    "^HOME goes to the very first chr code.",
    "F2 exits without changing current chr(others change).",
    "F8 undo changed chr. Does not work once you go to another character.",
    "F9 write current chr to file even if not changed.  Makes sure changes saved",
    "F10 writes current chr to file (if changed) and exits.",
    "ShiftF1-F10 stores current chr on screen to buffers,^F1-10 retrieves them.",
    "^F10 superimposes its image on top of current, ^F9 flips them (xor op).",
    "Alt-W writes back the background if no dots changed but background deleted.",
    "Alt-R rotates one character to the left by 90 degrees.",
    "Alt-S switches between regular cursor, ins, del, neg.",
    "^W moves dots up, ^X down, ^A <=, ^D =>. <=^S ^F=>from cursor up(do italic)",
    "Alt1-9 store current chr location, 1-9 goes there.",
    "If /O was used, ^left overlays last chr, ^right next chr from the 2nd file.",
    "Alt-H makes top half double Height.  Alt-I makes left half double wIde.",
    "Alt-M mirrors top half to bottom. If Scroll Lock is ON, the edge is pointed",
    "Alt-L learns key strokes: Alt-L end, Alt-P plays. Scroll Lock ON=do forever",
    "  till Scroll Lock OFF or by pressing both shift keys.",
    "Alt-C copies current character to right for comparison with another chr.",
    nullptr,
    "Type command.  Others only exits help.",
};

std::string FrameLine(char left, char fill, char right) {
  return left + std::string(kInnerWidth, fill) + right + "\r\n";
}

// The characters from 0xB3 up are code page 437 line drawing. There is no top edge: the table's 23
// lines and the closing edge make the 24 rows.
std::string BuildHelpText() {
  const char bar = static_cast<char>(0xB3);
  const char dash = static_cast<char>(0xC4);
  std::string text;
  for (const char* line : kHelpLines) {
    // The array's size is fixed, so an entry removed without lowering the 23 would become a
    // nullptr and draw one more middle line.
    if (line == nullptr) {
      text += FrameLine(static_cast<char>(0xC3), dash, static_cast<char>(0xB4));
      continue;
    }
    std::string inner(line);
    // Pads a short line so that the right bars stand in one column. A line over 75 characters
    // would lose its end without notice.
    inner.resize(kInnerWidth, ' ');
    text += bar + inner + bar + "\r\n";
  }
  text += FrameLine(static_cast<char>(0xC0), dash, static_cast<char>(0xD9));
  return text;
}

// 39 + 38 and the three bars make the 80 columns. A table entry longer than its column is cut by
// OverlayColumn.
constexpr size_t kOverlayLeft = 39;
constexpr size_t kOverlayRight = 38;
// Left and right column, row by row.
constexpr std::array<std::pair<const char*, const char*>, 20> kOverlayLines = {{
    {" Arrows move; Ins dot, Del no dot", " Ctrl-Z  undo      Ctrl-Y  redo"},
    {" Home left, top;  End right, bottom", " Ctrl-G  go to: a character, U+XXXX,"},
    {" PgUp / PgDn  glyph before / after", "   JIS 3441, #N; Ctrl-T preview text"},
    {" ^PgUp / ^PgDn  94 glyphs back / on", " Alt-B  mark a rectangle (again: off)"},
    {" ^Home first; ^Left ^Right 2nd font", " Alt-O copy  Alt-X cut  Alt-V paste"},
    {" 1-9  go to bookmark, Alt-1-9 sets it", " Alt-F Alt-U flip, Alt-T Alt-Q turn"},
    {" F1 help  F2 leave, glyph not written", " Alt-arrows move; Alt-PgUp PgDn Home"},
    {" F8  the glyph as the file has it", "   End shift inside; Alt-A pastes ink"},
    {" F9 write  F10 write if changed, leave", " F3  square dots / the page as is"},
    {" Shift-F1-F10  store in slot 1-10", " F4  both Shift: stops a repetition"},
    {" ^F1-^F8  draw slot 1-8 on a new grid", " F5 Scroll  F6 Num  F7 Caps Lock"},
    {" ^F9 xor slot 9, ^F10 lays slot 10 on", " Ctrl-] then a key: the second way"},
    {" ^W ^X ^A ^D  move all dots", "   1-9 0 = F1-F10,  s 1-0 = Shift-F,"},
    {" ^S ^F  rows to the cursor <= =>", "   c 1-0 = Ctrl-F, u d = ^PgUp ^PgDn,"},
    {" Alt-R turns left, Alt-M mirrors top", "   h = ^Home,  < > = ^Left ^Right"},
    {" Alt-H double high, Alt-I double wide", " Mouse: left click or drag puts dots,"},
    {" Alt-W draw again, Alt-S cursor mode", "  right takes away; Shift-drag or the"},
    {" Alt-C  copy beside, to compare", "  middle button marks a rectangle"},
    {" Alt-L record a macro, Alt-P play it", " Ctrl-C  quits at once, not written"},
    {" Alt-K Shift-/Ctrl-letter: save/load", " Alt-P with Scroll Lock on: repeats"},
}};
constexpr std::string_view kOverlayTitle = " MOJIKIT editor keys ";
constexpr std::string_view kOverlayEnd = " Any key closes it and is done too ";

std::string OverlayColumn(const char* text, size_t width) {
  std::string column(text);
  column.resize(width, ' ');
  return column;
}

// A frame row: its corners and the crossing of the columns, a text near the left.
std::string OverlayEdge(char left, char cross, char right, std::string_view text) {
  const char dash = static_cast<char>(0xC4);
  std::string row = left + std::string(2, dash) + std::string(text);
  // The corner counts as one, so the crossing lands at offset 40, right under the middle bar of
  // the other rows. The title row has 1 + 2 + 21 = 24 characters and gets 16 more dashes. A text
  // over 37 characters would be cut.
  row.resize(1 + kOverlayLeft, dash);
  row += cross + std::string(kOverlayRight, dash) + right;
  return row;
}

std::vector<std::string> BuildHelpOverlay() {
  const char bar = static_cast<char>(0xB3);
  std::vector<std::string> rows;
  rows.push_back(OverlayEdge(static_cast<char>(0xDA), static_cast<char>(0xC2),
                             static_cast<char>(0xBF), kOverlayTitle));
  // Twenty pairs and the two edges give 22 rows. Each pair needs both texts, because a std::string
  // cannot be made from a null pointer; lower the array's count when removing a row.
  for (const auto& [left, right] : kOverlayLines) {
    rows.push_back(bar + OverlayColumn(left, kOverlayLeft) + bar +
                   OverlayColumn(right, kOverlayRight) + bar);
  }
  rows.push_back(OverlayEdge(static_cast<char>(0xC0), static_cast<char>(0xC1),
                             static_cast<char>(0xD9), kOverlayEnd));
  return rows;
}

}  // namespace

const std::vector<std::string>& HelpOverlay() {
  // A static, so the address given to DescribeView stays valid while the overlay is up.
  static const std::vector<std::string> rows = BuildHelpOverlay();
  return rows;
}

const std::string& HelpText() {
  static const std::string text = BuildHelpText();
  return text;
}

Key ShowHelp(EditorState& ed) {
  // Copied first, since the steps below may move the cursor and change the flags.
  const EditCursor cursor = ed.cursor;
  const EditorFlags flags = ed.flags;
  // The picture goes into the work buffer, not the current glyph, so dots not yet taken in stay
  // pending and F1 changes no glyph data. The work buffer must stay untouched until DrawGlyph has
  // read it; rotation uses it too, but the key's command runs only after this function returns.
  CaptureScreen(ed, ed.run.buffers.work);
  // The key that closes the help may be one of the terminal's: made ready
  // for it as for any, while the page still shows the glyph.
  BeforeTerminalKey(ed);
  Platform& platform = ed.run.platform;
  // Both conditions are needed: with keys from input, the page text is shown even where the
  // platform has the square view.
  const bool overlay = !ed.run.options.keysFromInput && platform.ShowsSquareView();
  if (overlay) {
    // The glyph view stays under it, its status rows in sight; a click there is no key.
    DescribeView(ed, true, true, &HelpOverlay());
  } else {
    SetCursor(ed.run, 0, 0);
    // This overwrites the grid from the top left corner, which is why the picture had to be
    // captured before it.
    PrintText(ed.run, HelpText());
    // Its rows cover the status row of a box below their count, texts and all.
    if (ed.fonts.font.width <= kHelpLines.size()) ed.statusRow = {};
    DescribeView(ed, false);
  }
  const Key key = ReadEditorKey(ed);
  // DrawGlyph lays the grid afresh under the saved picture.
  DrawGlyph(ed, ed.run.buffers.work);
  // These come after the draw so that its effects on them are undone. If edits were pending,
  // screenChanged is true again, and the next CaptureIfChanged can still take them into the glyph.
  ed.flags = flags;
  ed.cursor = cursor;
  // The overlay goes at once, before the key's command takes its time.
  if (overlay) DescribeView(ed);
  return key;
}

}  // namespace mojikit
