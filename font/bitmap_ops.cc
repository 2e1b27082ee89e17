#include "font/bitmap_ops.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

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

enum class Direction { kLeft, kRight };

template <Direction kDir>
uint64_t ShiftWord(uint64_t v, uint64_t paper) {
  return kDir == Direction::kLeft ? (v << 1) | paper : (v >> 1) | paper;
}

// Where paper enters each row, over the few words after which the pattern of
// row boundaries repeats (at most 10 words, for rows of 80 dots).
struct PaperMasks {
  uint64_t word[10] = {};
  int period = 0;
};

PaperMasks PaperEntryMasks(Direction dir, uint16_t width) {
  PaperMasks m;
  m.period = width / std::gcd(int{width}, 64);
  for (int r = 0; r * width < m.period * 64; ++r) {
    const int bit = dir == Direction::kLeft ? (r + 1) * width - 1 : r * width;
    m.word[bit / 64] |= kTopBit >> (bit % 64);
  }
  return m;
}

// Whole rows filling whole words, shifted as one bit stream. The bit a row
// takes from its neighbour row is one the paper mask overwrites, so no carry
// passes between rows.
template <Direction kDir>
void ShiftRowStream(uint8_t* p, uint32_t words, uint16_t width) {
  const PaperMasks m = PaperEntryMasks(kDir, width);
  int phase = 0;
  if constexpr (kDir == Direction::kLeft) {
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
template <Direction kDir, int kBytes>
void ShiftWordRows(uint8_t* p, uint16_t rows) {
  constexpr uint64_t kPaper = kDir == Direction::kLeft ? kTopBit >> (8 * kBytes - 1) : kTopBit;
  for (; rows > 0; --rows, p += kBytes)
    StoreRow<kBytes>(p, ShiftWord<kDir>(LoadRow<kBytes>(p), kPaper));
}

// Wider rows: a carry chain through the row's bytes.
template <Direction kDir>
void ShiftWideRows(uint8_t* p, uint16_t rows, uint16_t bytesPerRow) {
  for (; rows > 0; --rows, p += bytesPerRow) {
    if constexpr (kDir == Direction::kLeft) {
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

template <Direction kDir>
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

void ShiftUp(const GlyphGeometry& g, GlyphBuffer& glyph) {
  const uint32_t rest = g.bytesPerGlyph - g.bytesPerRow;
  std::memmove(glyph.bytes, glyph.bytes + g.bytesPerRow, rest);
  std::memset(glyph.bytes + rest, kPaperByte, g.bytesPerRow);
}

void ShiftDown(const GlyphGeometry& g, GlyphBuffer& glyph) {
  std::memmove(glyph.bytes + g.bytesPerRow, glyph.bytes, g.bytesPerGlyph - g.bytesPerRow);
  std::memset(glyph.bytes, kPaperByte, g.bytesPerRow);
}

void ShiftLeft(const GlyphGeometry& g, GlyphBuffer& glyph, uint16_t rows) {
  ShiftRows<Direction::kLeft>(g, glyph, rows);
}

void ShiftRight(const GlyphGeometry& g, GlyphBuffer& glyph, uint16_t rows) {
  ShiftRows<Direction::kRight>(g, glyph, rows);
}

// Block (row block i, byte column j) of the source lands, turned, in byte
// column i of row block (bytesPerRow - 1 - j). Turning a block left is a
// transpose with its rows taken in reverse order.
void RotateLeft(const GlyphGeometry& g, const GlyphBuffer& from, GlyphBuffer& to) {
  const uint16_t n = g.bytesPerRow;
  for (uint16_t i = 0; i < n; ++i) {
    for (uint16_t j = 0; j < n; ++j) {
      const uint8_t* src = from.bytes + 8 * i * n + j;
      uint64_t block = 0;
      for (int k = 0; k < 8; ++k) block = (block << 8) | src[k * n];
      block = Transpose8x8(block);
      uint8_t* dst = to.bytes + 8 * (n - 1 - j) * n + i;
      for (int k = 0; k < 8; ++k, block >>= 8) dst[k * n] = static_cast<uint8_t>(block);
    }
  }
}

void MergeInk(const GlyphGeometry& g, GlyphBuffer& destination, const GlyphBuffer& source) {
  CombineWords(g, destination.bytes, source.bytes, [](auto d, auto s) { return d & s; });
}

void ToggleInk(const GlyphGeometry& g, GlyphBuffer& destination, const GlyphBuffer& source) {
  CombineWords(g, destination.bytes, source.bytes, [](auto d, auto s) { return d ^ ~s; });
}

void NegateGlyph(const GlyphGeometry& g, GlyphBuffer& glyph) {
  CombineWords(g, glyph.bytes, glyph.bytes, [](auto d, auto) { return ~d; });
}

}  // namespace mojikit
