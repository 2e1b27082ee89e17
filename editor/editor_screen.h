// The editor's screen: the grid, a glyph drawn on it with its status text,
// the capture of the screen back into a bitmap, the cursor modes, the compare
// view and the message line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"
#include "font/glyph_buffer.h"

namespace mojikit {

inline constexpr uint16_t kGridTemplateWidth = 64;
// The screen column of a glyph view's left edge: the editing view, and the
// copy that Alt-C draws to its right, at column 39 while the box leaves room
// for it there, else one column right of the grid.
inline constexpr uint16_t kEditViewColumn = 0;
inline constexpr uint16_t kCompareViewColumn = 39;
inline constexpr uint16_t CompareViewColumn(uint16_t width) {
  return width < kCompareViewColumn ? kCompareViewColumn : static_cast<uint16_t>(width + 1);
}

// The first `width` characters of the grid's pattern or separator line.
std::string_view GridPatternLine(uint16_t width);
std::string_view GridSeparatorLine(uint16_t width);

// Glyph number in five characters, a blank, the mode letter.
std::string StatusText(uint16_t glyphNumber, char modeLetter);

// Each of these leaves the cursor on the EditCursor, in the editing view but
// for ShowCompareView.
void DrawGrid(EditorState& ed);
void DrawGlyph(EditorState& ed, const GlyphBuffer& source);
void DrawCurrentGlyph(EditorState& ed);  // skipped while only Scroll and Num Lock are on
void DrawSecondGlyph(EditorState& ed);   // the second font's glyph, in its box
void CaptureScreen(EditorState& ed, GlyphBuffer& destination);  // changes no flag
void CaptureCurrentGlyph(EditorState& ed);                      // clears ScreenChanged
void ApplyCursorMode(EditorState& ed);
void ShowCompareView(EditorState& ed);  // the current glyph in the compare view
void PutEditCursor(EditorState& ed);

// A cell of the editing grid written at the cursor (Ins, Del, the cursor modes).
void WriteGridCell(EditorState& ed, uint16_t row, uint16_t column, uint8_t character);
// Whether drawing the glyph would leave every cell's attribute as it is: its
// ink cells carry the text attribute already.
bool InkKeepsAttributes(const EditorState& ed, const GlyphBuffer& glyph);

// Tells the platform where the glyph views are and what the status row shows,
// and keeps where the grid is for the mouse; `glyphShown` is false while the
// page shows something else (the help); `overlay` rows are shown over all.
void DescribeView(EditorState& ed, bool glyphShown = true, bool prompting = false,
                  const std::vector<std::string>* overlay = nullptr);

// What the terminal's own status row tells of the glyph: its number, JIS code
// and character, the cursor's column and row and the modified mark.
struct GlyphInfo {
  uint16_t glyphNumber = 0;
  uint16_t jis = 0;        // 0: none
  char32_t character = 0;  // 0: none
  CursorPos cursor;
  bool modified = false;
};
std::string GlyphInfoText(const GlyphInfo& info);

// Blanks the status row and leaves the cursor at its start for a message.
void ClearMessageLine(EditorState& ed);
// Blanks the status row from `column` on, as ClearLine does, and forgets the
// texts that stood there.
void ClearStatusRow(EditorState& ed, uint16_t column);
// Text written at the cursor after ClearMessageLine, kept as the message.
void PrintMessage(EditorState& ed, std::string_view text);

}  // namespace mojikit
