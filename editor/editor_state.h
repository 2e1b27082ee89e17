// The editor's state for one run: cursor, flags, modes, bookmarks, store slots
// and macros. One object on RunEditor's stack, passed by reference.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/key_reader.h"
#include "core/run_state.h"
#include "editor/cursor_modes.h"
#include "editor/macros.h"
#include "editor/mouse_keys.h"
#include "editor/terminal_commands.h"
#include "font/font_header.h"
#include "font/glyph_buffer.h"
#include "font/glyph_file.h"
#include "font/jis_char.h"
#include "platform/platform.h"

namespace mojikit {

inline constexpr int kBookmarkCount = 9;
inline constexpr int kStoreSlotCount = 10;
inline constexpr uint8_t kBlank = 0x20;

// The editing position, each coordinate 0 to the last index.
struct EditCursor {
  uint16_t row = 0;
  uint16_t column = 0;
  bool operator==(const EditCursor&) const = default;
};

// Changes not yet saved: in the current glyph buffer, and on the screen.
struct EditorFlags {
  bool glyphModified = false;
  bool screenChanged = false;
  bool operator==(const EditorFlags&) const = default;
};

// One-shot settings for the next DrawGlyph.
struct DrawFlags {
  bool superimpose = false;  // no grid: ink over what the screen shows
  bool xorFirst = false;     // toggle the source's ink in the current glyph, draw that
};

struct Bookmark {
  uint64_t position = 64;
  uint16_t glyphNumber = 1;
};

// Glyphs read ahead of a pass through the font, so that a step forward takes
// them from here instead of reading the file again. Each of the editor's
// writes still goes to the file at once, and into these bytes as well.
struct ReadAhead {
  std::vector<uint8_t> bytes;  // room for one read
  uint32_t held = 0;           // the bytes that read delivered, from `start` on
  uint64_t start = 0;
  uint64_t next = UINT64_MAX;  // where the last glyph read ended
};

// The fonts of an editor run: the font edited in place, and the second font of
// /O that Ctrl-Left and Ctrl-Right page through (open only with /O).
struct EditorFonts {
  GlyphFile font;
  GlyphFile second;
};

// The texts on the page's status row as the editor wrote them, for a
// terminal that lays them out apart: the editing view's status (the mode name
// over its letter after Alt-S), the compare view's, and the message printed
// last. Each goes once the editor clears the cells it stands on.
struct StatusRowTexts {
  std::string status;
  std::string compareStatus;
  std::string message;
};

struct EditorState {
  EditorState(RunState& r, const EditorFonts& f)
      : run(r),
        fonts(f),
        runKeys(r),
        clickKeys(runKeys, mouseView),
        macros(r.platform, clickKeys) {}
  EditorState(const EditorState&) = delete;
  EditorState& operator=(const EditorState&) = delete;

  RunState& run;
  EditorFonts fonts;
  EditCursor cursor;
  EditorFlags flags;
  DrawFlags draw;
  CursorMode mode = CursorMode::Regular;
  uint8_t cursorPhase = 0x00;  // inverted by every ApplyCursorMode
  CursorPos messagePosition;
  StatusRowTexts statusRow;
  std::array<Bookmark, kBookmarkCount> bookmarks{};
  std::array<GlyphBuffer, kStoreSlotCount> slots{};
  RunKeys runKeys;
  // Where the grid is, as last described, for the mouse; the keys of a
  // click, wrapping runKeys.
  MouseView mouseView;
  ClickKeys clickKeys;
  MacroState macros;  // every key the editor reads, wrapping clickKeys
  Key helpKey;        // the key read on the help screen, dispatched next
  // The cells of the input glyph's area that the editing view's draws and
  // cell writes have written with WriteCell, one bit a cell laid out as the
  // input font's glyphs: they carry the text attribute, as every later write
  // keeps or sets it. A write left out only makes a skipped redraw rarer.
  std::array<uint8_t, kGlyphBufferBytes> textAttributeCells{};
  // What the view hint tells the platform: whether Alt-C has drawn the
  // compare view, and the code and character of the glyph last described.
  bool compareShown = false;
  uint16_t describedGlyph = 0;
  uint16_t describedJis = 0;
  char32_t describedCharacter = 0;
  JisCharConverter jisChars;
  std::array<ReadAhead, 2> readAhead;  // the edited font, the second font
  // Writes to the font that failed and are still due, and the DOS code of the
  // last glyph read or write that failed, shown once the screen is drawn.
  std::set<uint16_t> unwrittenGlyphs;
  bool headerUnwritten = false;
  std::optional<uint16_t> diskError;
  TerminalTools terminal;  // undo, redo and go to

  GlyphGeometry geometry() const { return fonts.font.Geometry(); }
};

// Lock keys are the BIOS byte's; Scroll Lock off ends a macro repetition.
inline void SwitchScrollLockOff(Platform& p) {
  p.SetShiftState(static_cast<uint8_t>(p.ShiftState() & ~kScrollLock));
}

}  // namespace mojikit
