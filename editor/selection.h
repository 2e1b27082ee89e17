// A rectangle of the glyph chosen at the terminal: from a corner marked with
// Alt-B to the cursor. Its dots can be copied, cut, pasted (into this glyph or
// another, whole or only its ink), moved, flipped, turned and shifted inside
// it. Terminal keys only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/key_reader.h"

namespace mojikit {

struct EditorState;

// Rows and columns of the grid, both corners inside.
struct DotRect {
  uint16_t top = 0;
  uint16_t left = 0;
  uint16_t bottom = 0;
  uint16_t right = 0;
  uint16_t rows() const { return static_cast<uint16_t>(bottom - top + 1); }
  uint16_t columns() const { return static_cast<uint16_t>(right - left + 1); }
  bool operator==(const DotRect&) const = default;
};

// Dots lifted out of a glyph, row by row; true is ink.
struct DotClip {
  uint16_t rows = 0;
  uint16_t columns = 0;
  std::vector<bool> ink;
  bool At(uint16_t r, uint16_t c) const { return ink[size_t{r} * columns + c]; }
  bool operator==(const DotClip&) const = default;
};

// A glyph's bytes as the font lays them out: a clear bit is ink.
struct DotGrid {
  uint8_t* bytes;
  uint16_t size;  // dots a side
  uint16_t bytesPerRow;
  bool Ink(uint16_t r, uint16_t c) const;
  void Set(uint16_t r, uint16_t c, bool ink);
};

DotClip CopyDots(const DotGrid& grid, const DotRect& rect);
void ClearDots(DotGrid& grid, const DotRect& rect);
// The clip with its top left corner at (top, left), cut at the grid's edge:
// the rectangle it covers. `inkOnly` keeps the grid's ink under the clip's paper.
DotRect PasteDots(DotGrid& grid, const DotClip& clip, uint16_t top, uint16_t left,
                  bool inkOnly = false);

DotClip FlipAcross(const DotClip& clip);  // left to right
DotClip FlipDown(const DotClip& clip);    // top to bottom
DotClip TurnRight(const DotClip& clip);   // a quarter clockwise
DotClip TurnLeft(const DotClip& clip);
// Every dot one step along (rows, columns); the dots pushed out are lost.
DotClip ShiftDots(const DotClip& clip, int rows, int columns);

// What the selection keeps between keys.
struct Selection {
  std::optional<uint64_t> glyph;  // the glyph (its file position) holding the mark
  uint16_t row = 0;               // the marked corner
  uint16_t column = 0;
  DotClip clip;  // the last copy or cut, for any glyph
};

// The rectangle from the mark to the cursor, while the current glyph has one.
std::optional<DotRect> SelectedRect(const EditorState& ed);

// Takes a selection key typed at the terminal; false for any other key.
bool TakeSelectionKey(EditorState& ed, Key key);

}  // namespace mojikit
