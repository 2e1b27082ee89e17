#include "transform/thick_outline.h"

#include "font/bitmap_ops.h"

namespace mojikit {
namespace {

using Shift = void (*)(const GlyphGeometry&, GlyphBuffer&);

void ShiftLeftAll(const GlyphGeometry& g, GlyphBuffer& glyph) { ShiftLeft(g, glyph); }
void ShiftRightAll(const GlyphGeometry& g, GlyphBuffer& glyph) { ShiftRight(g, glyph); }

// Moves the glyph one dot and adds it where it now stands to the result.
void Step(const GlyphGeometry& g, GlyphBuffers& b, Shift shift) {
  shift(g, b.current);
  MergeInk(g, b.work, b.current);
}

// The walk round the eight neighbours, with the 3D band between its halves.
// Ink pushed out of the box is gone for every later step, so the order of
// the steps decides what happens at the edges.
void WalkOutline(const GlyphGeometry& g, GlyphBuffers& b, uint8_t depth) {
  for (Shift s :
       {&ShiftLeftAll, &ShiftUp, &ShiftRightAll, &ShiftRightAll, &ShiftDown, &ShiftDown}) {
    Step(g, b, s);
  }
  for (uint8_t k = 0; k < depth; ++k) {
    Step(g, b, &ShiftRightAll);
    Step(g, b, &ShiftDown);
  }
  for (uint8_t k = 0; k < depth; ++k) {
    Step(g, b, &ShiftLeftAll);
    Step(g, b, &ShiftUp);
  }
  for (Shift s : {&ShiftLeftAll, &ShiftLeftAll, &ShiftUp}) Step(g, b, s);
  ShiftRightAll(g, b.current);
}

}  // namespace

void OutlineGlyph(const GlyphGeometry& g, GlyphBuffers& b, const ThickSettings& settings) {
  if (settings.shadow) CopyCurrentToWork(g, b);
  if (settings.move) {
    for (int i = 0; i < 4; ++i) ShiftDown(g, b.current);
    for (int i = 0; i < 4; ++i) ShiftRightAll(g, b.current);
  }
  if (!settings.shadow) CopyCurrentToWork(g, b);
  WalkOutline(g, b, settings.depth);
  if (settings.overlay) MergeInk(g, b.work, b.overlay);
  // Merging and then toggling the glyph clears its own ink from the result.
  MergeInk(g, b.work, b.current);
  ToggleInk(g, b.work, b.current);
}

BatchResult ThickOutlineFont(BatchJob& job, const ThickSettings& settings) {
  const GlyphGeometry& g = job.geometry;
  GlyphBuffers& b = job.buffers;
  for (;;) {
    if (settings.overlay) {
      // A missing or partial overlay glyph adds only the dots that were read.
      FillGlyph(g, b.overlay, kPaperByte);
      const StreamResult overlay = job.io.ReadOverlay(b.overlay.bytes, g.bytesPerGlyph);
      if (!overlay.ok) return BatchResult::Failed(overlay.error);
    }
    const StreamResult read = job.io.ReadInput(b.current.bytes, g.bytesPerGlyph);
    if (!read.ok) return BatchResult::Failed(read.error);
    if (read.count < g.bytesPerGlyph) return BatchResult::Finish();
    OutlineGlyph(g, b, settings);
    const StreamResult written = job.io.WriteOutput(b.work.bytes, g.bytesPerGlyph);
    if (!written.ok || written.count < g.bytesPerGlyph) return BatchResult::Short();
    job.io.CountGlyph();
  }
}

}  // namespace mojikit
