// The shared operations on one glyph bitmap. They run in place on the fixed
// buffers, allocate nothing, and touch only the first bytesPerGlyph bytes.
#pragma once

#include <cstdint>

#include "font/glyph_buffer.h"

namespace mojikit {

void CopyGlyph(const GlyphGeometry& g, const GlyphBuffer& from, GlyphBuffer& to);
inline void CopyCurrentToWork(const GlyphGeometry& g, GlyphBuffers& b) {
  CopyGlyph(g, b.current, b.work);
}
inline void CopyWorkToCurrent(const GlyphGeometry& g, GlyphBuffers& b) {
  CopyGlyph(g, b.work, b.current);
}
void FillGlyph(const GlyphGeometry& g, GlyphBuffer& glyph, uint8_t value);

enum class Direction : uint8_t { Up, Down, Left, Right };

// A one-dot move; paper enters at the edge left behind. A move left or right
// can take only the top `rows` rows (1 to width); up and down move them all.
void Shift(const GlyphGeometry& g, GlyphBuffer& glyph, Direction direction, uint16_t rows);
inline void Shift(const GlyphGeometry& g, GlyphBuffer& glyph, Direction direction) {
  Shift(g, glyph, direction, g.width);
}

// The instruction sets that the faster kernels are built for. The best one the
// machine has is chosen at run time (the binary also runs without AVX2); the
// tests force each.
enum class VectorIsa : uint8_t { Baseline, Avx2 };
VectorIsa MachineVectorIsa();

// A quarter turn counter-clockwise: to dot (W-1-c, r) := from dot (r, c).
// Touches only the glyph's bytes at both ends; from and to do not overlap.
void RotateLeft(const GlyphGeometry& g, const uint8_t* from, uint8_t* to, VectorIsa isa);
void RotateLeft(const GlyphGeometry& g, const GlyphBuffer& from, GlyphBuffer& to);
inline void RotateLeft(const GlyphGeometry& g, GlyphBuffers& b) {
  RotateLeft(g, b.current, b.work);
}

// Union of ink (AND), ink in exactly one of the two (XOR with NOT source),
// and ink swapped for paper.
void MergeInk(const GlyphGeometry& g, GlyphBuffer& destination, const GlyphBuffer& source);
void ToggleInk(const GlyphGeometry& g, GlyphBuffer& destination, const GlyphBuffer& source);
// Every dot of `from` inverted into `to`, which may be `from`.
void NegateGlyph(const GlyphGeometry& g, const uint8_t* from, uint8_t* to);

}  // namespace mojikit
