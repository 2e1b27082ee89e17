/*
 * Copies, pastes, moves, flips, turns and shifts a rectangle of dots in the glyph on the screen.
 * The rectangle is not stored: it spans a stored mark and the live cursor, so moving the cursor
 * resizes it. TakeSelectionKey maps each key to an operation; those that change dots run inside
 * EditShown, which captures the screen, lets the operation work on the glyph's bits and draws the
 * result. Between the two, dots travel as a DotClip, a copy that no longer depends on the grid.
 */
#include "editor/selection.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "platform/key_codes.h"

namespace mojikit {

// Ink is a clear bit and paper a set one, with the leftmost dot in the high bit. Column 10 is in
// byte 1 of its row, under mask 0x20.
bool DotGrid::Ink(uint16_t r, uint16_t c) const {
  return (bytes[size_t{r} * bytesPerRow + c / 8] & (0x80 >> (c % 8))) == 0;
}

void DotGrid::Set(uint16_t r, uint16_t c, bool ink) {
  uint8_t& byte = bytes[size_t{r} * bytesPerRow + c / 8];
  const auto mask = static_cast<uint8_t>(0x80 >> (c % 8));
  byte = static_cast<uint8_t>(ink ? byte & ~mask : byte | mask);
}

// Both corners belong to the rectangle, so one with equal corners gives a single dot. The dots are
// stored row by row, the order MakeClip uses too.
DotClip CopyDots(const DotGrid& grid, const DotRect& rect) {
  DotClip clip{rect.rows(), rect.columns(), {}};
  clip.ink.reserve(size_t{clip.rows} * clip.columns);
  for (uint16_t r = rect.top; r <= rect.bottom; ++r) {
    for (uint16_t c = rect.left; c <= rect.right; ++c) clip.ink.push_back(grid.Ink(r, c));
  }
  return clip;
}

void ClearDots(DotGrid& grid, const DotRect& rect) {
  for (uint16_t r = rect.top; r <= rect.bottom; ++r) {
    for (uint16_t c = rect.left; c <= rect.right; ++c) grid.Set(r, c, false);
  }
}

// Dots past the right or bottom edge are dropped, and the rectangle returned covers just what was
// placed: 10 columns pasted at column 20 of a 24-dot grid fill columns 20 to 23. The corner must
// lie inside the grid and the clip must hold a dot, because the sizes and the far corner are
// computed in unsigned 16-bit values.
DotRect PasteDots(DotGrid& grid, const DotClip& clip, uint16_t top, uint16_t left, bool inkOnly) {
  const auto rows = static_cast<uint16_t>(std::min<int>(clip.rows, grid.size - top));
  const auto columns = static_cast<uint16_t>(std::min<int>(clip.columns, grid.size - left));
  for (uint16_t r = 0; r < rows; ++r) {
    for (uint16_t c = 0; c < columns; ++c) {
      // Skipping paper leaves the ink already under the clip; a plain paste overwrites it with the
      // clip's paper.
      if (inkOnly && !clip.At(r, c)) continue;
      grid.Set(static_cast<uint16_t>(top + r), static_cast<uint16_t>(left + c), clip.At(r, c));
    }
  }
  return {top, left, static_cast<uint16_t>(top + rows - 1),
          static_cast<uint16_t>(left + columns - 1)};
}

namespace {

// A clip of `rows` x `columns` whose dot (r, c) is `from(r, c)`.
template <typename From>
DotClip MakeClip(uint16_t rows, uint16_t columns, From from) {
  DotClip out{rows, columns, {}};
  out.ink.reserve(size_t{rows} * columns);
  for (uint16_t r = 0; r < rows; ++r) {
    for (uint16_t c = 0; c < columns; ++c) out.ink.push_back(from(r, c));
  }
  return out;
}

}  // namespace

DotClip FlipAcross(const DotClip& clip) {
  return MakeClip(clip.rows, clip.columns, [&](uint16_t r, uint16_t c) {
    return clip.At(r, static_cast<uint16_t>(clip.columns - 1 - c));
  });
}

DotClip FlipDown(const DotClip& clip) {
  return MakeClip(clip.rows, clip.columns, [&](uint16_t r, uint16_t c) {
    return clip.At(static_cast<uint16_t>(clip.rows - 1 - r), c);
  });
}

// The result has the sides swapped. For a clip of 2 rows and 3 columns it has 3 rows and 2
// columns, and its dot (0, 0) comes from (1, 0), the old bottom left corner.
DotClip TurnRight(const DotClip& clip) {
  // The left column becomes the top row.
  return MakeClip(clip.columns, clip.rows, [&](uint16_t r, uint16_t c) {
    return clip.At(static_cast<uint16_t>(clip.rows - 1 - c), r);
  });
}

// The right column becomes the top row: with 2 rows and 3 columns, dot (0, 0) comes from (0, 2).
DotClip TurnLeft(const DotClip& clip) {
  return MakeClip(clip.columns, clip.rows, [&](uint16_t r, uint16_t c) {
    return clip.At(c, static_cast<uint16_t>(clip.columns - 1 - r));
  });
}

// Dots pushed over an edge are lost and paper comes in on the other side; nothing wraps. With rows
// -1, row 0 takes row 1 and the last row turns to paper. The source position is a signed int so
// that one before the clip is caught before the cast.
DotClip ShiftDots(const DotClip& clip, int rows, int columns) {
  return MakeClip(clip.rows, clip.columns, [&](uint16_t r, uint16_t c) {
    const int fromRow = r - rows;
    const int fromColumn = c - columns;
    return fromRow >= 0 && fromRow < clip.rows && fromColumn >= 0 && fromColumn < clip.columns &&
           clip.At(static_cast<uint16_t>(fromRow), static_cast<uint16_t>(fromColumn));
  });
}

// The mark counts only on the glyph whose file position it was set at; on another glyph there is
// no rectangle, and coming back brings it into force again. The corners may lie either way round:
// mark (5, 3) and cursor (2, 9) give rows 2 to 5 and columns 3 to 9.
std::optional<DotRect> SelectedRect(const EditorState& ed) {
  const Selection& s = ed.terminal.selection;
  if (s.glyph != ed.fonts.font.position) return std::nullopt;
  return DotRect{std::min(s.row, ed.cursor.row), std::min(s.column, ed.cursor.column),
                 std::max(s.row, ed.cursor.row), std::max(s.column, ed.cursor.column)};
}

namespace {

constexpr uint8_t kMarkKey = kScanAltB;
constexpr uint8_t kCopyKey = kScanAltO;
constexpr uint8_t kCutKey = kScanAltX;
constexpr uint8_t kPasteKey = kScanAltV;
constexpr uint8_t kAddInkKey = kScanAltA;  // a paste that only adds ink
constexpr uint8_t kFlipAcrossKey = kScanAltF;
constexpr uint8_t kFlipDownKey = kScanAltU;
constexpr uint8_t kTurnRightKey = kScanAltT;
constexpr uint8_t kTurnLeftKey = kScanAltQ;

struct Step {
  uint8_t key;
  int rows;
  int columns;
};
// Alt and an arrow move the rectangle with its dots; Alt with Home, End,
// PgUp and PgDn shift the dots inside it.
constexpr Step kMoves[] = {
    {kScanAltUp, -1, 0}, {kScanAltDown, 1, 0}, {kScanAltLeft, 0, -1}, {kScanAltRight, 0, 1}};
constexpr Step kShifts[] = {
    {kScanAltPgUp, -1, 0}, {kScanAltPgDn, 1, 0}, {kScanAltHome, 0, -1}, {kScanAltEnd, 0, 1}};

constexpr const char* kNoMark = "No rectangle: Alt-B marks a corner at the cursor.";
constexpr const char* kNoClip = "Nothing copied yet: Alt-O copies the rectangle.";

const Step* FindStep(const Step (&steps)[4], uint8_t key) {
  for (const Step& s : steps) {
    if (s.key == key) return &s;
  }
  return nullptr;
}

// The rectangle as mark and cursor: the cursor on its bottom right corner.
void SetRect(EditorState& ed, const DotRect& rect) {
  Selection& s = ed.terminal.selection;
  s.glyph = ed.fonts.font.position;
  s.row = rect.top;
  s.column = rect.left;
  ed.cursor = {rect.bottom, rect.right};
}

// The glyph as the screen shows it, changed by `change`, shown again as an
// edit that is written when the glyph is left.
template <typename Change>
void EditShown(EditorState& ed, Change change) {
  GlyphBuffer& shown = ed.run.buffers.current;
  CaptureScreen(ed, shown);
  DotGrid grid{shown.bytes, ed.fonts.font.width, ed.fonts.font.bytesPerRow};
  change(grid);
  ed.flags.glyphModified = true;
  ed.flags.screenChanged = false;
  DrawGlyph(ed, shown);
}

std::string Size(const DotClip& clip) {
  return std::to_string(clip.columns) + " x " + std::to_string(clip.rows);
}

}  // namespace

// True means the key was used up, even when all it did was leave a note or nothing at all; false
// leaves it to the caller.
bool TakeSelectionKey(EditorState& ed, Key key) {
  if (!key.extended) return false;
  Selection& s = ed.terminal.selection;
  std::string& note = ed.terminal.note;
  const std::optional<DotRect> rect = SelectedRect(ed);
  const uint16_t size = ed.fonts.font.width;
  const uint8_t code = key.code;
  if (code == kScanMarkGesture) {
    // The mark may have been taken already; the key is still used up, as it has no other meaning.
    if (const std::optional<MarkGesture> g = ed.clickKeys.mouse().TakeMark()) {
      s.glyph = ed.fonts.font.position;
      s.row = g->from.row;
      s.column = g->from.column;
      ed.cursor = {g->to.row, g->to.column};
      PutEditCursor(ed);
    }
    return true;
  }
  if (code == kMarkKey) {
    // A mark left on another glyph gives no rectangle here, so the key then sets a new corner
    // instead of dropping the old one.
    if (rect) {
      s.glyph.reset();
      note = "Rectangle dropped.";
    } else {
      s.glyph = ed.fonts.font.position;
      s.row = ed.cursor.row;
      s.column = ed.cursor.column;
      note = "Corner marked: the cursor makes the rectangle.";
    }
    return true;
  }
  if (code == kPasteKey || code == kAddInkKey) {
    if (s.clip.ink.empty()) {
      note = kNoClip;
      return true;
    }
    // A rectangle only gives the paste its top left corner; its size does not limit the clip.
    const uint16_t top = rect ? rect->top : ed.cursor.row;
    const uint16_t left = rect ? rect->left : ed.cursor.column;
    const bool inkOnly = code == kAddInkKey;
    DotRect placed;
    EditShown(ed, [&](DotGrid& grid) { placed = PasteDots(grid, s.clip, top, left, inkOnly); });
    SetRect(ed, placed);
    PutEditCursor(ed);
    note = (inkOnly ? "Ink of " + Size(s.clip) + " added." : "Pasted " + Size(s.clip) + ".");
    return true;
  }
  const Step* move = FindStep(kMoves, code);
  const Step* shift = FindStep(kShifts, code);
  const bool mine = code == kCopyKey || code == kCutKey || code == kFlipAcrossKey ||
                    code == kFlipDownKey || code == kTurnRightKey || code == kTurnLeftKey ||
                    move != nullptr || shift != nullptr;
  // Tested before the rectangle, so that keys with other meanings pass through without the note
  // about a missing mark.
  if (!mine) return false;
  if (!rect) {
    note = kNoMark;
    return true;
  }
  const DotRect r = *rect;
  if (code == kCopyKey) {
    // From the screen: the second font's glyph shown there is copied too.
    GlyphBuffer shown;
    CaptureScreen(ed, shown);
    s.clip = CopyDots({shown.bytes, size, ed.fonts.font.bytesPerRow}, r);
    note = "Copied " + Size(s.clip) + ".";
    return true;
  }
  if (code == kCutKey) {
    EditShown(ed, [&](DotGrid& grid) {
      s.clip = CopyDots(grid, r);
      ClearDots(grid, r);
    });
    note = "Cut " + Size(s.clip) + ".";
    return true;
  }
  if (move != nullptr) {
    const int top = r.top + move->rows;
    const int left = r.left + move->columns;
    // PasteDots would crop a rectangle that crosses the edge. On a 24-dot grid, one whose right
    // column is 23 cannot go right, since 24 is no longer below the size.
    if (top < 0 || left < 0 || r.bottom + move->rows >= size || r.right + move->columns >= size) {
      return true;  // at the edge: the rectangle stays whole
    }
    DotRect placed;
    EditShown(ed, [&](DotGrid& grid) {
      // The old and new places overlap, so the dots are copied out before the old place is
      // cleared.
      const DotClip dots = CopyDots(grid, r);
      ClearDots(grid, r);
      placed = PasteDots(grid, dots, static_cast<uint16_t>(top), static_cast<uint16_t>(left));
    });
    SetRect(ed, placed);
    PutEditCursor(ed);
    return true;
  }
  DotRect placed = r;
  EditShown(ed, [&](DotGrid& grid) {
    const DotClip dots = CopyDots(grid, r);
    DotClip changed;
    if (shift != nullptr) {
      changed = ShiftDots(dots, shift->rows, shift->columns);
    } else if (code == kFlipAcrossKey) {
      changed = FlipAcross(dots);
    } else if (code == kFlipDownKey) {
      changed = FlipDown(dots);
    } else {
      changed = code == kTurnRightKey ? TurnRight(dots) : TurnLeft(dots);
      ClearDots(grid, r);  // a turn swaps the rectangle's sides
    }
    placed = PasteDots(grid, changed, r.top, r.left);
  });
  // Flips and shifts keep the size, so the mark and the cursor stay on the corners the user chose.
  // A turn of a rectangle with unequal sides ends up with another shape, and the selection has to
  // follow it.
  if (placed != r) {
    SetRect(ed, placed);
    PutEditCursor(ed);
  }
  return true;
}

}  // namespace mojikit
