#include "editor/glyph_commands.h"

#include <cstring>

#include "editor/editor_screen.h"
#include "editor/navigation.h"
#include "font/bitmap_ops.h"

namespace mojikit {
namespace {

constexpr int kXorSlot = 9;
constexpr int kSuperimposeSlot = 10;

uint8_t* Row(EditorState& ed, int r) {
  return ed.run.buffers.current.bytes + r * ed.geometry().bytesPerRow;
}

void CopyRow(EditorState& ed, int from, int to) {
  std::memcpy(Row(ed, to), Row(ed, from), ed.geometry().bytesPerRow);
}

void TurnLeft(EditorState& ed) {
  RotateLeft(ed.geometry(), ed.run.buffers);
  CopyWorkToCurrent(ed.geometry(), ed.run.buffers);
}

// From the bottom up, so each top row is read before a write reaches it.
void DoubleTopRows(EditorState& ed) {
  for (int k = ed.geometry().width / 2 - 1; k >= 0; --k) {
    CopyRow(ed, k, 2 * k + 1);
    CopyRow(ed, k, 2 * k);
  }
}

// Every command that changes the glyph: pending screen edits first.
template <typename Change>
void ChangeGlyph(EditorState& ed, Change change) {
  CaptureIfChanged(ed);
  change();
  ed.flags.glyphModified = true;
}

}  // namespace

void MoveDots(EditorState& ed, Direction direction) {
  ChangeGlyph(ed, [&] { Shift(ed.geometry(), ed.run.buffers.current, direction); });
}

void MoveUpperDots(EditorState& ed, Direction direction) {
  ChangeGlyph(ed, [&] {
    const auto rows = static_cast<uint16_t>(ed.cursor.row + 1);
    Shift(ed.geometry(), ed.run.buffers.current, direction, rows);
  });
}

void RotateGlyph(EditorState& ed) {
  ChangeGlyph(ed, [&] { TurnLeft(ed); });
}

void DoubleTopHalf(EditorState& ed) {
  ChangeGlyph(ed, [&] { DoubleTopRows(ed); });
}

// Three left turns bring the left half to the top; the fourth turns it back.
void DoubleLeftHalf(EditorState& ed) {
  ChangeGlyph(ed, [&] {
    for (int i = 0; i < 3; ++i) TurnLeft(ed);
    DoubleTopRows(ed);
    TurnLeft(ed);
  });
}

void MirrorTopHalf(EditorState& ed) {
  ChangeGlyph(ed, [&] {
    const int n = ed.geometry().width;
    // Pointed: mirrored about row n/2 - 1, which is not repeated.
    const bool pointed = ed.run.lastKeyShiftState & kScrollLock;
    const int last = pointed ? n - 2 : n - 1;
    const int rows = pointed ? n / 2 - 1 : n / 2;
    for (int k = 0; k < rows; ++k) CopyRow(ed, k, last - k);
  });
}

void RestoreBackground(EditorState&) {}  // the main loop's redraw is the whole command

void StoreSlot(EditorState& ed, int slot) { CaptureScreen(ed, ed.slots[slot - 1]); }

void RetrieveSlot(EditorState& ed, int slot) {
  ed.draw = {};
  DrawGlyph(ed, ed.slots[slot - 1]);
  ed.flags.screenChanged = true;
}

void XorSlot(EditorState& ed) {
  CaptureIfChanged(ed);
  ed.draw.xorFirst = true;
  DrawGlyph(ed, ed.slots[kXorSlot - 1]);
  ed.flags.screenChanged = true;
}

void SuperimposeSlot(EditorState& ed) {
  ed.draw.superimpose = true;
  DrawGlyph(ed, ed.slots[kSuperimposeSlot - 1]);
  ed.flags.screenChanged = true;
}

}  // namespace mojikit
