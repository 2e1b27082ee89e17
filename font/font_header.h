// The font file format: a 64-byte header, then one square 1-bit glyph per cell
// of the JIS X 0208 grid. Numbers are little-endian.
//
// Header fields the tool reads or writes (every other byte is carried over):
//   0x00  40 bytes  name area: 16-bit JIS codes ended by a zero word, plus the
//                   ASCII marks "K.Tanuki" and "Kumo" that this tool writes
//   0x28  word      width in dots
//   0x2A  word      height in dots (must equal the width)
//   0x2C  word      bytes per glyph (width * height / 8)
//   0x34  byte      layout: 1 full (7802 glyphs), anything else compact (6874)
//   0x36  word      gap between characters on a line (0..250)
//   0x38  word      gap between lines (0..250)
// Glyph n (from 1) starts at 64 + (n - 1) * bytes per glyph. In a glyph, rows
// run top to bottom, width / 8 bytes each, most significant bit leftmost; a 0
// bit is ink and a 1 bit is paper.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mojikit {

inline constexpr uint32_t kHeaderBytes = 64;
inline constexpr uint16_t kMaxGlyphWidth = 80;  // largest box the buffers hold
inline constexpr uint16_t kGlyphsPerCodeRow = 94;
inline constexpr uint16_t kFullLayoutGlyphs = 7802;
inline constexpr uint16_t kCompactLayoutGlyphs = 6874;
inline constexpr uint8_t kFullLayout = 1;
inline constexpr size_t kNameAreaBytes = 40;
inline constexpr uint16_t kMaxGap = 250;
// The most a font read whole can need: the full layout of the largest box.
// Larger files are read a window at a time.
inline constexpr uint64_t kMaxWholeFontBytes =
    kHeaderBytes + uint64_t{kFullLayoutGlyphs} * (kMaxGlyphWidth * kMaxGlyphWidth / 8);

inline constexpr size_t kWidthOffset = 0x28;
inline constexpr size_t kHeightOffset = 0x2A;
inline constexpr size_t kBytesPerGlyphOffset = 0x2C;
inline constexpr size_t kLayoutOffset = 0x34;
inline constexpr size_t kGapHorizontalOffset = 0x36;
inline constexpr size_t kGapVerticalOffset = 0x38;

using FontHeader = std::array<uint8_t, kHeaderBytes>;
using NameCodes = std::array<uint16_t, 8>;

uint16_t HeaderWord(const FontHeader& header, size_t offset);
void SetHeaderWord(FontHeader& header, size_t offset, uint16_t value);
inline bool IsFullLayout(const FontHeader& h) { return h[kLayoutOffset] == kFullLayout; }

// Why a header's box is not one the glyph buffers can hold: both commands
// refuse such a font, each in its own words.
enum class GeometryFault {
  None,
  NotSquare,  // height differs from width
  ZeroWidth,
  NotMultipleOf8,
  TooWide,
  BadBytesPerGlyph,
};
GeometryFault CheckGeometry(const FontHeader& header);
// The width part of it: None for a multiple of 8 from 8 to kMaxGlyphWidth.
GeometryFault CheckWidth(uint32_t width);

// File offset of glyph n (1-based).
inline uint64_t GlyphOffset(uint32_t n, uint32_t bytesPerGlyph) {
  return kHeaderBytes + uint64_t{n - 1} * bytesPerGlyph;
}

// The three edits of the name area.
void ReplaceName(FontHeader& header, const NameCodes& codes);
void AppendName(FontHeader& header, const NameCodes& codes);
void StampOperation(FontHeader& header, uint16_t mark);

}  // namespace mojikit
