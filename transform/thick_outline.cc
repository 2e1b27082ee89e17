#include "transform/thick_outline.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "font/bitmap_ops.h"
#include "font/row_bytes.h"
#include "transform/glyph_stream.h"

namespace mojikit {
namespace {

// The walk round the eight neighbours, with the 3D band of `depth` between
// its halves. Ink pushed out of the box is gone for every later step, so the
// order of the steps decides what happens at the edges.
enum class Move { Left, Up, Right, Down };

template <typename Step>
void WalkOutline(uint8_t depth, Step step) {
  for (Move m : {Move::Left, Move::Up, Move::Right, Move::Right, Move::Down, Move::Down}) step(m);
  for (uint8_t k = 0; k < depth; ++k) {
    step(Move::Right);
    step(Move::Down);
  }
  for (uint8_t k = 0; k < depth; ++k) {
    step(Move::Left);
    step(Move::Up);
  }
  for (Move m : {Move::Left, Move::Left, Move::Up}) step(m);
}

void Shift(const GlyphGeometry& g, GlyphBuffer& glyph, Move m) {
  switch (m) {
    case Move::Left:
      return ShiftLeft(g, glyph);
    case Move::Up:
      return ShiftUp(g, glyph);
    case Move::Right:
      return ShiftRight(g, glyph);
    case Move::Down:
      return ShiftDown(g, glyph);
  }
}

// Any box size, with the shared bitmap operations.
void OutlineWithBitmapOps(const GlyphGeometry& g, GlyphBuffers& b, const ThickSettings& s) {
  if (s.shadow) CopyCurrentToWork(g, b);
  if (s.move) {
    for (int i = 0; i < 4; ++i) ShiftDown(g, b.current);
    for (int i = 0; i < 4; ++i) ShiftRight(g, b.current);
  }
  if (!s.shadow) CopyCurrentToWork(g, b);
  WalkOutline(s.depth, [&](Move m) {
    Shift(g, b.current, m);
    MergeInk(g, b.work, b.current);
  });
  ShiftRight(g, b.current);
  if (s.overlay) MergeInk(g, b.work, b.overlay);
  // Merging and then toggling the glyph clears its own ink from the result.
  MergeInk(g, b.work, b.current);
  ToggleInk(g, b.work, b.current);
}

// Four rows of ink words; the compiler lowers the operations to AVX2 in the
// functions built for it and to SSE2 pairs elsewhere.
using Rows4 = uint64_t __attribute__((vector_size(32)));

// out[i] |= (in[i] & mask) moved `shift` dots left or right, for n rows.
template <bool kLeft>
[[gnu::always_inline]] inline void OrShifted(uint64_t* __restrict out,
                                             const uint64_t* __restrict in, int n, uint64_t mask,
                                             int shift) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Rows4 v, o;
    std::memcpy(&v, in + i, sizeof v);
    std::memcpy(&o, out + i, sizeof o);
    v &= mask;
    o |= kLeft ? v << shift : v >> shift;
    std::memcpy(out + i, &o, sizeof o);
  }
  for (; i < n; ++i) {
    const uint64_t v = in[i] & mask;
    out[i] |= kLeft ? v << shift : v >> shift;
  }
}

// A row of kBytes bytes as ink bits, leftmost dot in bit 63; only the row's
// own bytes are read, so a glyph at the very end of a chunk is safe.
template <int kBytes>
uint64_t InkRow(const uint8_t* p) {
  uint64_t word = 0;
  std::memcpy(&word, p, kBytes);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return ~word;
}

template <int kBytes>
void StoreInkRow(uint8_t* p, uint64_t ink) {
  uint64_t word = ~ink;
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  std::memcpy(p, &word, kBytes);
}

using Pass = OutlineKernel::Pass;

// Ink rows, one word each, for boxes of 8 * kBytes dots. Bits below a row's
// last dot are never stored, and no pass takes them.
template <int kBytes>
[[gnu::always_inline]] inline void OutlineBody(const Pass* passes, int count, const Pass& last,
                                               const uint8_t* in, const uint8_t* overlay,
                                               uint8_t* out, uint8_t* moved) {
  constexpr int kWidth = 8 * kBytes;
  uint64_t ink[kWidth];
  uint64_t result[kWidth] = {};
  for (int r = 0; r < kWidth; ++r) ink[r] = InkRow<kBytes>(in + r * kBytes);
  for (int i = 0; i < count; ++i) {
    const Pass& p = passes[i];
    uint64_t* to = result + p.firstRow + p.dy;
    const int rows = p.lastRow - p.firstRow + 1;
    if (p.dx < 0) {
      OrShifted<true>(to, ink + p.firstRow, rows, p.columns, -p.dx);
    } else {
      OrShifted<false>(to, ink + p.firstRow, rows, p.columns, p.dx);
    }
  }
  if (overlay != nullptr) {
    for (int r = 0; r < kWidth; ++r) result[r] |= InkRow<kBytes>(overlay + r * kBytes);
  }
  // The glyph where the walk leaves it: its ink is cleared from the result.
  uint64_t glyph[kWidth] = {};
  OrShifted<false>(glyph + last.firstRow + last.dy, ink + last.firstRow,
                   last.lastRow - last.firstRow + 1, last.columns, last.dx);
  for (int r = 0; r < kWidth; ++r) StoreInkRow<kBytes>(out + r * kBytes, result[r] & ~glyph[r]);
  if (moved != nullptr) {
    for (int r = 0; r < kWidth; ++r) StoreInkRow<kBytes>(moved + r * kBytes, glyph[r]);
  }
}

template <int kBytes>
void OutlineBaseline(const Pass* passes, int count, const Pass& last, const uint8_t* in,
                     const uint8_t* overlay, uint8_t* out, uint8_t* moved) {
  OutlineBody<kBytes>(passes, count, last, in, overlay, out, moved);
}

template <int kBytes>
__attribute__((target("avx2"))) void OutlineAvx2(const Pass* passes, int count, const Pass& last,
                                                 const uint8_t* in, const uint8_t* overlay,
                                                 uint8_t* out, uint8_t* moved) {
  OutlineBody<kBytes>(passes, count, last, in, overlay, out, moved);
}

}  // namespace

// Where the walk puts the glyph is a sum of one-dot moves from the glyph as
// read, and a dot survives to a step only if no earlier move pushed it out of
// the box: the glyph at a step is the input, clipped to the columns and rows
// that every move so far kept inside, moved by the step's offset. A position
// visited again has a clip no larger than at its first visit, so only first
// visits add ink.
OutlineKernel::OutlineKernel(const GlyphGeometry& g, const ThickSettings& s) : width_(g.width) {
  const int last = g.width - 1;
  int x = 0, y = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
  const auto clipped = [&] {
    Pass p;
    p.dx = static_cast<int8_t>(x);
    p.dy = static_cast<int8_t>(y);
    p.firstRow = static_cast<int8_t>(-minY);
    p.lastRow = static_cast<int8_t>(last - maxY);
    const int firstColumn = -minX, lastColumn = last - maxX;
    p.columns = firstColumn > lastColumn
                    ? 0
                    : (~uint64_t{0} >> firstColumn) & (~uint64_t{0} << (63 - lastColumn));
    return p;
  };
  const auto add = [&] {
    for (int i = 0; i < count_; ++i) {
      if (passes_[i].dx == x && passes_[i].dy == y) return;
    }
    const Pass p = clipped();
    if (p.columns == 0 || p.firstRow > p.lastRow) return;
    passes_[count_++] = p;
  };
  const auto move = [&](Move m) {
    x += m == Move::Right ? 1 : m == Move::Left ? -1 : 0;
    y += m == Move::Down ? 1 : m == Move::Up ? -1 : 0;
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  };
  if (s.shadow) add();  // the glyph as read
  if (s.move) {
    for (int i = 0; i < 4; ++i) move(Move::Down);
    for (int i = 0; i < 4; ++i) move(Move::Right);
  }
  if (!s.shadow) add();  // the glyph, moved
  WalkOutline(s.depth, [&](Move m) {
    move(m);
    add();
  });
  move(Move::Right);
  last_ = clipped();
}

void OutlineKernel::operator()(const uint8_t* in, const uint8_t* overlay, uint8_t* out,
                               uint8_t* moved, VectorIsa isa) const {
  WithRowBytes(width_ / 8, [&](auto bytes) {
    constexpr int kBytes = decltype(bytes)::value;
    if constexpr (kBytes <= 8) {
      if (isa == VectorIsa::Avx2) {
        OutlineAvx2<kBytes>(passes_, count_, last_, in, overlay, out, moved);
      } else {
        OutlineBaseline<kBytes>(passes_, count_, last_, in, overlay, out, moved);
      }
    }
  });
}

void OutlineGlyph(const GlyphGeometry& g, GlyphBuffers& b, const ThickSettings& settings) {
  if (!OutlineKernel::Serves(g)) return OutlineWithBitmapOps(g, b, settings);
  GlyphBuffer moved;
  OutlineKernel(g, settings)(b.current.bytes, settings.overlay ? b.overlay.bytes : nullptr,
                             b.work.bytes, moved.bytes, MachineVectorIsa());
  std::memcpy(b.current.bytes, moved.bytes, g.bytesPerGlyph);
}

BatchResult ThickOutlineFont(GlyphStream& stream, const ThickSettings& settings) {
  BatchJob& job = stream.job();
  const GlyphGeometry g = job.geometry;
  GlyphBuffers& b = job.buffers;
  const uint16_t size = g.bytesPerGlyph;
  // A glyph that the input holds only part of is dropped; a glyph write that
  // fails is a full disk whatever the error; each glyph is counted once written.
  constexpr GlyphRules rules{.partial = GlyphRules::PartialGlyph::Dropped,
                             .count = GlyphRules::Count::AfterWrite,
                             .writeError = GlyphRules::WriteError::AsFullDisk};
  if (OutlineKernel::Serves(g)) {
    // Straight from the glyph in the input chunk into the output chunk.
    const OutlineKernel kernel(g, settings);
    const VectorIsa isa = MachineVectorIsa();
    if (!settings.overlay) {
      return stream.EachGlyph(
          rules, [&](const uint8_t* in, uint8_t* out) { kernel(in, nullptr, out, nullptr, isa); });
    }
    return stream.EachGlyphWithOverlay(
        rules, [&](const uint8_t* in, const uint8_t* overlay, uint8_t* out) {
          kernel(in, overlay, out, nullptr, isa);
        });
  }
  // The outline moves the glyph about in the current buffer as it goes.
  const auto outline = [&](const uint8_t* in, uint8_t* out) {
    std::memcpy(b.current.bytes, in, size);
    OutlineGlyph(g, b, settings);
    std::memcpy(out, b.work.bytes, size);
  };
  if (!settings.overlay) return stream.EachGlyph(rules, outline);
  return stream.EachGlyphWithOverlay(rules,
                                     [&](const uint8_t* in, const uint8_t* overlay, uint8_t* out) {
                                       std::memcpy(b.overlay.bytes, overlay, size);
                                       outline(in, out);
                                     });
}

BatchResult ThickOutlineFont(BatchJob& job, const ThickSettings& settings) {
  GlyphStream stream(job);
  return ThickOutlineFont(stream, settings);
}

}  // namespace mojikit
