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

// Loads and stores of four rows; macros, as a vector passed by value would
// change the calling convention between the builds for and without AVX2.
#define MOJIKIT_LOAD4(v, p) std::memcpy(&(v), (p), sizeof(Rows4))
#define MOJIKIT_STORE4(p, v) std::memcpy((p), &(v), sizeof(Rows4))

// Read four lanes from the middle: kZerosThenOnes + 4 - k sets the lanes from
// k on, kOnesThenZeros + 3 - k the lanes up to k.
constexpr uint64_t kZerosThenOnes[8] = {0, 0, 0, 0, ~0ull, ~0ull, ~0ull, ~0ull};
constexpr uint64_t kOnesThenZeros[8] = {~0ull, ~0ull, ~0ull, ~0ull, 0, 0, 0, 0};

using Pass = OutlineKernel::Pass;

// Rows of the ink words, with kPad rows of paper above and below so that a
// block of four rows may start a few rows outside the glyph.
constexpr int kPad = 4;

// to[r] |= the pass's ink for output row r, over the output rows the pass
// reaches, a block of four at a time on blocks aligned the same for every
// pass: the partial rows at both ends are masked off. ink has kPad rows above
// row 0.
template <bool kLeft>
[[gnu::always_inline]] inline void OrPass(uint64_t* __restrict to, const uint64_t* __restrict ink,
                                          const Pass& p) {
  const int lo = p.firstRow + p.dy, hi = p.lastRow + p.dy;  // output rows, inside the box
  if (lo > hi) return;                                      // the walk left nothing of the glyph
  const int first = lo & ~3, last = hi & ~3;
  const int shift = kLeft ? -p.dx : p.dx;
  const uint64_t columns = p.columns;
  const uint64_t* from = ink + kPad - p.dy;
  const auto block = [&](int r, const Rows4* rowMask) {
    Rows4 v, o;
    MOJIKIT_LOAD4(v, from + r);
    MOJIKIT_LOAD4(o, to + r);
    v &= columns;
    v = kLeft ? v << shift : v >> shift;
    if (rowMask != nullptr) v &= *rowMask;
    o |= v;
    MOJIKIT_STORE4(to + r, o);
  };
  Rows4 head, tail;
  MOJIKIT_LOAD4(head, kZerosThenOnes + 4 - (lo & 3));  // lanes from lo on
  MOJIKIT_LOAD4(tail, kOnesThenZeros + 3 - (hi & 3));  // lanes up to hi
  if (first == last) {
    head &= tail;
    return block(first, &head);
  }
  block(first, &head);
  for (int r = first + 4; r < last; r += 4) block(r, nullptr);
  block(last, &tail);
}

[[gnu::always_inline]] inline void OrAnyPass(uint64_t* to, const uint64_t* ink, const Pass& p) {
  p.dx < 0 ? OrPass<true>(to, ink, p) : OrPass<false>(to, ink, p);
}

// Ink rows, one word each, for boxes of 8 * kBytes dots. Bits below a row's
// last dot are never stored, and no pass takes them. The result is gathered
// in place on aligned blocks, so each pass reads back exactly what the last
// one stored.
template <int kBytes>
[[gnu::always_inline]] inline void OutlineBody(const Pass* passes, int count, const Pass& last,
                                               const uint8_t* in, const uint8_t* overlay,
                                               uint8_t* out, uint8_t* moved) {
  constexpr int kWidth = 8 * kBytes;
  alignas(32) uint64_t ink[kPad + kWidth + kPad];
  alignas(32) uint64_t result[kWidth];
  alignas(32) uint64_t glyph[kWidth];
  const Rows4 zero = {};
  MOJIKIT_STORE4(ink, zero);
  MOJIKIT_STORE4(ink + kPad + kWidth, zero);
#pragma GCC unroll 16
  for (int r = 0; r < kWidth; r += 4) {
    const Rows4 v = {~LoadRowWord<kBytes, kWidth>(in, r), ~LoadRowWord<kBytes, kWidth>(in, r + 1),
                     ~LoadRowWord<kBytes, kWidth>(in, r + 2),
                     ~LoadRowWord<kBytes, kWidth>(in, r + 3)};
    MOJIKIT_STORE4(ink + kPad + r, v);
    MOJIKIT_STORE4(result + r, zero);
    MOJIKIT_STORE4(glyph + r, zero);
  }
  for (int i = 0; i < count; ++i) OrAnyPass(result, ink, passes[i]);
  // The glyph where the walk leaves it: its ink is cleared from the result.
  OrAnyPass(glyph, ink, last);
#pragma GCC unroll 64
  for (int r = 0; r < kWidth; ++r) {
    uint64_t ink_here = result[r];
    if (overlay != nullptr) ink_here |= ~LoadRowWord<kBytes, kWidth>(overlay, r);
    StoreRowWord<kBytes, kWidth>(out, r, ~(ink_here & ~glyph[r]));
  }
  if (moved != nullptr) {
#pragma GCC unroll 64
    for (int r = 0; r < kWidth; ++r) StoreRowWord<kBytes, kWidth>(moved, r, ~glyph[r]);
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
  // A glyph that the input holds only part of is dropped; each glyph is
  // counted once written.
  constexpr GlyphRules rules{.partial = GlyphRules::PartialGlyph::Dropped,
                             .count = GlyphRules::Count::AfterWrite};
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
