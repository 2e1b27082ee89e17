// Glyph fixtures drawn as rows of '#' (ink) and '.' (paper), and an in-memory
// BatchIo that can fail or cut short a chosen read or write.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "font/font_header.h"
#include "font/glyph_buffer.h"
#include "transform/batch_job.h"

namespace mojikit::test_support {

using Dot = std::pair<int, int>;  // row, column

inline bool IsInk(const GlyphGeometry& g, const uint8_t* glyph, int r, int c) {
  return !(glyph[r * g.bytesPerRow + c / 8] & (0x80 >> (c % 8)));
}

inline void SetInk(const GlyphGeometry& g, uint8_t* glyph, int r, int c) {
  glyph[r * g.bytesPerRow + c / 8] &= static_cast<uint8_t>(~(0x80 >> (c % 8)));
}

// The buffer outside the glyph is left as 0xA5 so that stray writes show.
inline GlyphBuffer PaperGlyph(const GlyphGeometry& g) {
  GlyphBuffer b;
  std::memset(b.bytes, 0xA5, sizeof b.bytes);
  std::memset(b.bytes, kPaperByte, g.bytesPerGlyph);
  return b;
}

// Rows not drawn, and dots past the end of a drawn row, are paper.
inline GlyphBuffer DrawGlyph(const GlyphGeometry& g, std::initializer_list<std::string_view> rows) {
  GlyphBuffer b = PaperGlyph(g);
  int r = 0;
  for (std::string_view row : rows) {
    for (int c = 0; c < static_cast<int>(row.size()) && c < g.width; ++c) {
      if (row[c] == '#') SetInk(g, b.bytes, r, c);
    }
    ++r;
  }
  return b;
}

inline GlyphBuffer DotsGlyph(const GlyphGeometry& g, std::initializer_list<Dot> dots) {
  GlyphBuffer b = PaperGlyph(g);
  for (auto [r, c] : dots) SetInk(g, b.bytes, r, c);
  return b;
}

// Every row drawn, for readable failure messages.
inline std::vector<std::string> Picture(const GlyphGeometry& g, const uint8_t* glyph) {
  std::vector<std::string> rows(g.width, std::string(g.width, '.'));
  for (int r = 0; r < g.width; ++r) {
    for (int c = 0; c < g.width; ++c) {
      if (IsInk(g, glyph, r, c)) rows[r][c] = '#';
    }
  }
  return rows;
}
inline std::vector<std::string> Picture(const GlyphGeometry& g, const GlyphBuffer& b) {
  return Picture(g, b.bytes);
}

inline std::vector<Dot> InkDots(const GlyphGeometry& g, const uint8_t* glyph) {
  std::vector<Dot> dots;
  for (int r = 0; r < g.width; ++r) {
    for (int c = 0; c < g.width; ++c) {
      if (IsInk(g, glyph, r, c)) dots.emplace_back(r, c);
    }
  }
  return dots;
}

inline std::vector<uint8_t> GlyphBytes(const GlyphGeometry& g, const GlyphBuffer& b) {
  return {b.bytes, b.bytes + g.bytesPerGlyph};
}

// A glyph whose bytes are all different from its neighbours' in the font.
inline std::vector<uint8_t> PatternGlyph(const GlyphGeometry& g, uint32_t seed) {
  std::vector<uint8_t> bytes(g.bytesPerGlyph);
  uint32_t x = seed * 2654435761u + 12345u;
  for (uint8_t& byte : bytes) {
    x = x * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(x >> 16);
  }
  return bytes;
}

inline std::vector<uint8_t> PatternGlyphs(const GlyphGeometry& g, uint32_t count) {
  std::vector<uint8_t> bytes;
  for (uint32_t n = 1; n <= count; ++n) {
    const std::vector<uint8_t> glyph = PatternGlyph(g, n);
    bytes.insert(bytes.end(), glyph.begin(), glyph.end());
  }
  return bytes;
}

inline FontHeader MakeHeader(uint16_t width, uint8_t layout) {
  FontHeader h{};
  for (size_t i = 0; i < h.size(); ++i) h[i] = static_cast<uint8_t>(0x40 + i);
  SetHeaderWord(h, kWidthOffset, width);
  SetHeaderWord(h, kHeightOffset, width);
  SetHeaderWord(h, kBytesPerGlyphOffset, static_cast<uint16_t>(width / 8 * width));
  h[kLayoutOffset] = layout;
  return h;
}

// Streams over byte vectors. A fault is set by the 0-based index of the call
// it hits; a short write stores half of what it was asked to.
class FakeBatchIo : public BatchIo {
 public:
  static constexpr int kNever = -1;

  std::vector<uint8_t> input;
  std::vector<uint8_t> overlay;
  std::vector<uint8_t> output;
  int failReadAt = kNever;
  int failOverlayReadAt = kNever;
  int failWriteAt = kNever;
  int shortWriteAt = kNever;
  uint16_t dosError = 5;

  int reads = 0;
  int overlayReads = 0;
  int writes = 0;
  std::vector<size_t> outputAtCount;  // output length at each CountGlyph

  IoCount ReadInput(uint8_t* into, uint32_t count) override {
    return Read(input, inputPos_, reads++ == failReadAt, into, count);
  }
  IoCount ReadOverlay(uint8_t* into, uint32_t count) override {
    return Read(overlay, overlayPos_, overlayReads++ == failOverlayReadAt, into, count);
  }
  IoCount WriteOutput(const uint8_t* from, uint32_t count) override {
    const int call = writes++;
    if (call == failWriteAt) return IoFailed(dosError);
    if (call == shortWriteAt) count /= 2;
    output.insert(output.end(), from, from + count);
    return IoCount::Done(count);
  }
  void CountGlyph() override { outputAtCount.push_back(output.size()); }

  size_t inputPosition() const { return inputPos_; }

 private:
  IoCount Read(const std::vector<uint8_t>& from, size_t& pos, bool fail, uint8_t* into,
               uint32_t count) {
    if (fail) return IoFailed(dosError);
    const size_t n = std::min<size_t>(count, from.size() - pos);
    std::copy_n(from.begin() + pos, n, into);
    pos += n;
    return IoCount::Done(static_cast<uint32_t>(n));
  }

  size_t inputPos_ = 0;
  size_t overlayPos_ = 0;
};

// The buffers, header and streams of one batch run on a font of `width` dots.
struct JobFixture {
  explicit JobFixture(uint16_t width, uint8_t layout = kFullLayout)
      : geometry(GlyphGeometry::ForWidth(width)), header(MakeHeader(width, layout)) {
    for (GlyphBuffer* b : {&buffers.current, &buffers.work, &buffers.overlay}) {
      std::memset(b->bytes, 0x5A, sizeof b->bytes);
    }
  }
  BatchJob job() { return {geometry, buffers, header, io}; }

  // Glyph n (from 1) of the output, which starts with `headerBytes` of header.
  std::vector<uint8_t> OutputGlyph(uint32_t n, uint32_t bytesPerGlyph = 0,
                                   size_t headerBytes = 0) const {
    if (bytesPerGlyph == 0) bytesPerGlyph = geometry.bytesPerGlyph;
    const size_t start = headerBytes + (n - 1) * size_t{bytesPerGlyph};
    if (start + bytesPerGlyph > io.output.size()) return {};
    return {io.output.begin() + start, io.output.begin() + start + bytesPerGlyph};
  }

  GlyphGeometry geometry;
  GlyphBuffers buffers;
  FontHeader header;
  FakeBatchIo io;
};

}  // namespace mojikit::test_support
