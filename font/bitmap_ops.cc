#include "font/bitmap_ops.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

#include "font/row_bytes.h"
#include "font/row_vectors.h"

// The C library's header is C: its _Bool is a g++ extension that clang refuses.
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__) && \
    __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define MOJIKIT_HAVE_X86_PLATFORM_H 1
#else
#define MOJIKIT_HAVE_X86_PLATFORM_H 0
#endif

namespace mojikit {
namespace {

constexpr uint64_t kTopBit = uint64_t{1} << 63;

uint64_t SwapToBigEndian(uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(v);
  return v;
}

// The first `kBytes` bytes at p as the top bytes of a word, leftmost dot in bit 63.
template <int kBytes>
uint64_t LoadRow(const uint8_t* p) {
  uint64_t v = 0;
  std::memcpy(&v, p, kBytes);
  return SwapToBigEndian(v);
}

template <int kBytes>
void StoreRow(uint8_t* p, uint64_t v) {
  v = SwapToBigEndian(v);
  std::memcpy(p, &v, kBytes);
}

enum class Side { kLeft, kRight };

template <Side kDir>
uint64_t ShiftWord(uint64_t v, uint64_t paper) {
  return kDir == Side::kLeft ? (v << 1) | paper : (v >> 1) | paper;
}

// Where paper enters each row, over the few words after which the pattern of
// row boundaries repeats (at most 10 words, for rows of 80 dots).
struct PaperMasks {
  uint64_t word[10] = {};
  int period = 0;
};

PaperMasks PaperEntryMasks(Side dir, uint16_t width) {
  PaperMasks m;
  m.period = width / std::gcd(int{width}, 64);
  for (int r = 0; r * width < m.period * 64; ++r) {
    const int bit = dir == Side::kLeft ? (r + 1) * width - 1 : r * width;
    m.word[bit / 64] |= kTopBit >> (bit % 64);
  }
  return m;
}

// Whole rows filling whole words, shifted as one bit stream. The bit a row
// takes from its neighbour row is one the paper mask overwrites, so no carry
// passes between rows.
template <Side kDir>
void ShiftRowStream(uint8_t* p, uint32_t words, uint16_t width) {
  const PaperMasks m = PaperEntryMasks(kDir, width);
  int phase = 0;
  if constexpr (kDir == Side::kLeft) {
    uint64_t word = LoadRow<8>(p);
    for (uint32_t i = 1; i <= words; ++i, p += 8) {
      const uint64_t next = i < words ? LoadRow<8>(p + 8) : 0;
      StoreRow<8>(p, (word << 1) | (next >> 63) | m.word[phase]);
      word = next;
      if (++phase == m.period) phase = 0;
    }
  } else {
    uint64_t previous = 0;
    for (uint32_t i = 0; i < words; ++i, p += 8) {
      const uint64_t word = LoadRow<8>(p);
      StoreRow<8>(p, (word >> 1) | (previous << 63) | m.word[phase]);
      previous = word;
      if (++phase == m.period) phase = 0;
    }
  }
}

// Rows of up to 56 dots, one word each, when they do not fill whole words.
template <Side kDir, int kBytes>
void ShiftWordRows(uint8_t* p, uint16_t rows) {
  constexpr uint64_t kPaper = kDir == Side::kLeft ? kTopBit >> (8 * kBytes - 1) : kTopBit;
  for (; rows > 0; --rows, p += kBytes)
    StoreRow<kBytes>(p, ShiftWord<kDir>(LoadRow<kBytes>(p), kPaper));
}

// Wider rows: a carry chain through the row's bytes.
template <Side kDir>
void ShiftWideRows(uint8_t* p, uint16_t rows, uint16_t bytesPerRow) {
  for (; rows > 0; --rows, p += bytesPerRow) {
    if constexpr (kDir == Side::kLeft) {
      unsigned carry = 1;
      for (int i = bytesPerRow - 1; i >= 0; --i) {
        const unsigned b = p[i];
        p[i] = static_cast<uint8_t>((b << 1) | carry);
        carry = b >> 7;
      }
    } else {
      unsigned carry = 0x80;
      for (int i = 0; i < bytesPerRow; ++i) {
        const unsigned b = p[i];
        p[i] = static_cast<uint8_t>((b >> 1) | carry);
        carry = (b & 1) << 7;
      }
    }
  }
}

template <Side kDir>
void ShiftRows(const GlyphGeometry& g, GlyphBuffer& glyph, uint16_t rows) {
  rows = std::min(rows, g.width);
  if (rows == 0) return;
  uint8_t* p = glyph.bytes;
  const uint32_t bytes = uint32_t{rows} * g.bytesPerRow;
  if (bytes % 8 == 0) return ShiftRowStream<kDir>(p, bytes / 8, g.width);
  switch (g.bytesPerRow) {
    case 1:
      return ShiftWordRows<kDir, 1>(p, rows);
    case 2:
      return ShiftWordRows<kDir, 2>(p, rows);
    case 3:
      return ShiftWordRows<kDir, 3>(p, rows);
    case 4:
      return ShiftWordRows<kDir, 4>(p, rows);
    case 5:
      return ShiftWordRows<kDir, 5>(p, rows);
    case 6:
      return ShiftWordRows<kDir, 6>(p, rows);
    case 7:
      return ShiftWordRows<kDir, 7>(p, rows);
    default:
      return ShiftWideRows<kDir>(p, rows, g.bytesPerRow);
  }
}

// Transposes an 8 x 8 block held row 0 first, leftmost dot first.
uint64_t Transpose8x8(uint64_t x) {
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
  return x ^ t ^ (t << 28);
}

template <typename Op>
void CombineWords(const GlyphGeometry& g, uint8_t* d, const uint8_t* s, Op op) {
  uint32_t i = 0;
  for (; i + 8 <= g.bytesPerGlyph; i += 8) {
    uint64_t a, b;
    std::memcpy(&a, d + i, 8);
    std::memcpy(&b, s + i, 8);
    a = op(a, b);
    std::memcpy(d + i, &a, 8);
  }
  for (; i < g.bytesPerGlyph; ++i) d[i] = static_cast<uint8_t>(op(d[i], s[i]));
}

}  // namespace

void CopyGlyph(const GlyphGeometry& g, const GlyphBuffer& from, GlyphBuffer& to) {
  std::memcpy(to.bytes, from.bytes, g.bytesPerGlyph);
}

void FillGlyph(const GlyphGeometry& g, GlyphBuffer& glyph, uint8_t value) {
  std::memset(glyph.bytes, value, g.bytesPerGlyph);
}

void Shift(const GlyphGeometry& g, GlyphBuffer& glyph, Direction direction, uint16_t rows) {
  const uint32_t rest = g.bytesPerGlyph - g.bytesPerRow;
  switch (direction) {
    case Direction::Up:
      std::memmove(glyph.bytes, glyph.bytes + g.bytesPerRow, rest);
      std::memset(glyph.bytes + rest, kPaperByte, g.bytesPerRow);
      return;
    case Direction::Down:
      std::memmove(glyph.bytes + g.bytesPerRow, glyph.bytes, rest);
      std::memset(glyph.bytes, kPaperByte, g.bytesPerRow);
      return;
    case Direction::Left:
      return ShiftRows<Side::kLeft>(g, glyph, rows);
    case Direction::Right:
      return ShiftRows<Side::kRight>(g, glyph, rows);
  }
}

// The C library has already asked the processor (and the system, which must
// save the wide registers) at start-up; asking again costs every short run a
// few microseconds of CPUID, which a virtual machine makes dear.
VectorIsa MachineVectorIsa() {
#if MOJIKIT_HAVE_X86_PLATFORM_H
  return CPU_FEATURE_ACTIVE(AVX2) ? VectorIsa::Avx2 : VectorIsa::Baseline;
#else
  return __builtin_cpu_supports("avx2") ? VectorIsa::Avx2 : VectorIsa::Baseline;
#endif
}

namespace {

// Boxes of 72 and 80 dots. Block (row block i, byte column j) of the source lands, turned, in byte
// column i of row block (bytesPerRow - 1 - j). Turning a block left is a
// transpose with its rows taken in reverse order.
void RotateByBlocks(const GlyphGeometry& g, const uint8_t* from, uint8_t* to) {
  const uint16_t n = g.bytesPerRow;
  for (uint16_t i = 0; i < n; ++i) {
    for (uint16_t j = 0; j < n; ++j) {
      const uint8_t* src = from + 8 * i * n + j;
      uint64_t block = 0;
      for (int k = 0; k < 8; ++k) block = (block << 8) | src[k * n];
      block = Transpose8x8(block);
      uint8_t* dst = to + 8 * (n - 1 - j) * n + i;
      for (int k = 0; k < 8; ++k, block >>= 8) dst[k * n] = static_cast<uint8_t>(block);
    }
  }
}

// Swaps the off-diagonal j x j blocks of every 2j x 2j block, for j of 4 and
// more: rows k and k + j, four rows at a time.
template <int kJ>
[[gnu::always_inline]] inline void SwapBlocks(uint64_t* a, uint64_t mask) {
#pragma GCC unroll 8
  for (int base = 0; base < 64; base += 2 * kJ) {
#pragma GCC unroll 8
    for (int k = base; k < base + kJ; k += 4) {
      Rows4 x, y;
      MOJIKIT_LOAD4(x, a + k);
      MOJIKIT_LOAD4(y, a + k + kJ);
      const Rows4 t = (x ^ (y >> kJ)) & mask;
      x ^= t;
      y ^= t << kJ;
      MOJIKIT_STORE4(a + k, x);
      MOJIKIT_STORE4(a + k + kJ, y);
    }
  }
}

// The same for j of 2 and 1, whose row pairs lie within four rows.
template <int kJ>
[[gnu::always_inline]] inline void SwapBlocksInside(uint64_t* a, uint64_t mask) {
  const Rows4 first = kJ == 2 ? Rows4{~0ull, ~0ull, 0, 0} : Rows4{~0ull, 0, ~0ull, 0};
#pragma GCC unroll 16
  for (int k = 0; k < 64; k += 4) {
    Rows4 x;
    MOJIKIT_LOAD4(x, a + k);
    const Rows4 partner = kJ == 2 ? __builtin_shufflevector(x, x, 2, 3, 0, 1)
                                  : __builtin_shufflevector(x, x, 1, 0, 3, 2);
    const Rows4 t = (x ^ (partner >> kJ)) & mask & first;
    const Rows4 back = kJ == 2 ? __builtin_shufflevector(t, t, 2, 3, 0, 1)
                               : __builtin_shufflevector(t, t, 1, 0, 3, 2);
    x ^= t ^ (back << kJ);
    MOJIKIT_STORE4(a + k, x);
  }
}

// Row r of the matrix, leftmost element in bit 63, becomes column r.
[[gnu::always_inline]] inline void Transpose64Body(uint64_t* a) {
  SwapBlocks<32>(a, 0x00000000FFFFFFFFull);
  SwapBlocks<16>(a, 0x0000FFFF0000FFFFull);
  SwapBlocks<8>(a, 0x00FF00FF00FF00FFull);
  SwapBlocks<4>(a, 0x0F0F0F0F0F0F0F0Full);
  SwapBlocksInside<2>(a, 0x3333333333333333ull);
  SwapBlocksInside<1>(a, 0x5555555555555555ull);
}

// Boxes of up to 64 dots: the glyph as the top left of a 64 x 64 matrix,
// transposed; source column c is then matrix row c, which is destination
// row W-1-c. The rows are gathered four at a time straight into vectors, so
// the transpose never waits on row-sized stores; the junk below each row's
// last dot lands in matrix rows past the glyph, which are never stored.
template <int kBytes>
[[gnu::always_inline]] inline void RotateByTransposeBody(const uint8_t* from, uint8_t* to) {
  constexpr int kWidth = 8 * kBytes;
  alignas(32) uint64_t m[64];
#pragma GCC unroll 16
  for (int r = 0; r < 64; r += 4) {
    Rows4 v = {};
    if (r < kWidth) {
      v = Rows4{LoadRowWord<kBytes, kWidth>(from, r), LoadRowWord<kBytes, kWidth>(from, r + 1),
                LoadRowWord<kBytes, kWidth>(from, r + 2), LoadRowWord<kBytes, kWidth>(from, r + 3)};
    }
    MOJIKIT_STORE4(m + r, v);
  }
  Transpose64Body(m);
#pragma GCC unroll 64
  for (int y = 0; y < kWidth; ++y) StoreRowWord<kBytes, kWidth>(to, y, m[kWidth - 1 - y]);
}

template <int kBytes>
void RotateByTransposeBaseline(const uint8_t* from, uint8_t* to) {
  RotateByTransposeBody<kBytes>(from, to);
}

template <int kBytes>
__attribute__((target("avx2"))) void RotateByTransposeAvx2(const uint8_t* from, uint8_t* to) {
  RotateByTransposeBody<kBytes>(from, to);
}

template <int kBytes>
void RotateByTranspose(const uint8_t* from, uint8_t* to, VectorIsa isa) {
  isa == VectorIsa::Avx2 ? RotateByTransposeAvx2<kBytes>(from, to)
                         : RotateByTransposeBaseline<kBytes>(from, to);
}

}  // namespace

void RotateLeft(const GlyphGeometry& g, const uint8_t* from, uint8_t* to, VectorIsa isa) {
  switch (g.bytesPerRow) {
    case 1:
      return RotateByTranspose<1>(from, to, isa);
    case 2:
      return RotateByTranspose<2>(from, to, isa);
    case 3:
      return RotateByTranspose<3>(from, to, isa);
    case 4:
      return RotateByTranspose<4>(from, to, isa);
    case 5:
      return RotateByTranspose<5>(from, to, isa);
    case 6:
      return RotateByTranspose<6>(from, to, isa);
    case 7:
      return RotateByTranspose<7>(from, to, isa);
    case 8:
      return RotateByTranspose<8>(from, to, isa);
    default:
      return RotateByBlocks(g, from, to);
  }
}

void RotateLeft(const GlyphGeometry& g, const GlyphBuffer& from, GlyphBuffer& to) {
  RotateLeft(g, from.bytes, to.bytes, MachineVectorIsa());
}

void MergeInk(const GlyphGeometry& g, GlyphBuffer& destination, const GlyphBuffer& source) {
  CombineWords(g, destination.bytes, source.bytes, [](auto d, auto s) { return d & s; });
}

void ToggleInk(const GlyphGeometry& g, GlyphBuffer& destination, const GlyphBuffer& source) {
  CombineWords(g, destination.bytes, source.bytes, [](auto d, auto s) { return d ^ ~s; });
}

// A word at a time: a glyph is a whole number of words.
void NegateGlyph(const GlyphGeometry& g, const uint8_t* from, uint8_t* to) {
  for (uint32_t i = 0; i < g.bytesPerGlyph; i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, from + i, sizeof word);
    word = ~word;
    std::memcpy(to + i, &word, sizeof word);
  }
}

}  // namespace mojikit
