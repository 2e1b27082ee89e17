#include "transform/thick_outline.h"

#include <bit>
#include <cstring>

#include "font/bitmap_ops.h"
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

// Boxes of up to 64 dots: each row is one word, leftmost dot in the top bit,
// loaded once per glyph. Bits below the row's dots are never shown: a left
// shift brings paper in at the last dot, whatever lies below it.
class RowGlyph {
 public:
  explicit RowGlyph(const GlyphGeometry& g)
      : height_(g.width), bytesPerRow_(g.bytesPerRow), lastDot_(uint64_t{1} << (64 - g.width)) {
    for (uint64_t& row : rows_) row = kPaperRow;
  }

  // Whole 8-byte loads and stores: the bits past a row's end are never shown,
  // and the buffer has room past the last row (boxes here are at most 512
  // bytes). The last row is stored byte by byte so nothing past the glyph is
  // written.
  void Load(const GlyphBuffer& glyph) {
    uint64_t* row = Rows();
    for (uint16_t r = 0; r < height_; ++r) {
      uint64_t word;
      std::memcpy(&word, glyph.bytes + r * bytesPerRow_, sizeof word);
      row[r] = ByteOrder(word);
    }
  }
  void Store(GlyphBuffer& glyph) const {
    const uint64_t* rows = Rows();
    uint8_t* out = glyph.bytes;
    for (uint16_t r = 0; r + 1 < height_; ++r, out += bytesPerRow_) {
      const uint64_t word = ByteOrder(rows[r]);
      std::memcpy(out, &word, sizeof word);
    }
    for (uint16_t i = 0; i < bytesPerRow_; ++i) {
      out[i] = static_cast<uint8_t>(rows[height_ - 1] >> (56 - 8 * i));
    }
  }

  // A one-dot move. Up and down move the window over the rows instead of the
  // rows; the row that leaves the box and the one that enters become paper.
  void Shift(Move m) {
    uint64_t* row = Rows();
    switch (m) {
      case Move::Left:
        for (uint16_t r = 0; r < height_; ++r) row[r] = (row[r] << 1) | lastDot_;
        return;
      case Move::Right:
        for (uint16_t r = 0; r < height_; ++r) row[r] = (row[r] >> 1) | kFirstDot;
        return;
      case Move::Up:
        row[0] = kPaperRow;
        row[height_] = kPaperRow;
        ++first_;
        return;
      case Move::Down:
        row[height_ - 1] = kPaperRow;
        row[-1] = kPaperRow;
        --first_;
        return;
    }
  }
  // A move followed by merging the moved glyph into `result`, in one pass.
  void ShiftInto(Move m, RowGlyph& result) {
    uint64_t* __restrict row = Rows();
    uint64_t* __restrict out = result.Rows();
    switch (m) {
      case Move::Left:
        for (uint16_t r = 0; r < height_; ++r) out[r] &= row[r] = (row[r] << 1) | lastDot_;
        return;
      case Move::Right:
        for (uint16_t r = 0; r < height_; ++r) out[r] &= row[r] = (row[r] >> 1) | kFirstDot;
        return;
      case Move::Up:
      case Move::Down:
        Shift(m);
        result.MergeInkOf(*this);
        return;
    }
  }
  void MergeInkOf(const RowGlyph& other) {
    uint64_t* row = Rows();
    const uint64_t* from = other.Rows();
    for (uint16_t r = 0; r < height_; ++r) row[r] &= from[r];
  }
  void ClearInkOf(const RowGlyph& other) {
    uint64_t* row = Rows();
    const uint64_t* from = other.Rows();
    for (uint16_t r = 0; r < height_; ++r) row[r] |= ~from[r];
  }

 private:
  static constexpr uint64_t kFirstDot = uint64_t{1} << 63;
  static constexpr uint64_t kPaperRow = ~uint64_t{0};
  // Room for the window to move: 4 rows for the move, depth + 1 for the 3D
  // band and 1 for the walk, each way.
  static constexpr int kMargin = 16;

  // Rows are stored most significant byte first; the swap is its own inverse.
  static uint64_t ByteOrder(uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(word);
    return word;
  }
  uint64_t* Rows() { return rows_ + first_; }
  const uint64_t* Rows() const { return rows_ + first_; }

  uint16_t height_;
  uint16_t bytesPerRow_;
  uint64_t lastDot_;
  int first_ = kMargin;
  uint64_t rows_[64 + 2 * kMargin];
};

// Wider vectors where the machine has them: four rows at a time.
__attribute__((target_clones("avx2", "default"))) void OutlineWithRows(const GlyphGeometry& g,
                                                                       GlyphBuffers& b,
                                                                       const ThickSettings& s) {
  RowGlyph glyph(g), result(g);
  glyph.Load(b.current);
  if (s.shadow) result.Load(b.current);
  if (s.move) {
    for (int i = 0; i < 4; ++i) glyph.Shift(Move::Down);
    for (int i = 0; i < 4; ++i) glyph.Shift(Move::Right);
  }
  if (!s.shadow) result.MergeInkOf(glyph);
  WalkOutline(s.depth, [&](Move m) { glyph.ShiftInto(m, result); });
  glyph.Shift(Move::Right);
  if (s.overlay) {
    RowGlyph overlay(g);
    overlay.Load(b.overlay);
    result.MergeInkOf(overlay);
  }
  // Every dot that is ink in the glyph, where it now stands, is cleared.
  result.ClearInkOf(glyph);
  result.Store(b.work);
  glyph.Store(b.current);
}

}  // namespace

void OutlineGlyph(const GlyphGeometry& g, GlyphBuffers& b, const ThickSettings& settings) {
  if (g.width <= 64) {
    OutlineWithRows(g, b, settings);
  } else {
    OutlineWithBitmapOps(g, b, settings);
  }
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
