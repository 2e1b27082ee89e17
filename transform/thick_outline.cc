#include "transform/thick_outline.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "font/bitmap_ops.h"
#include "font/row_bytes.h"
#include "font/row_vectors.h"
#include "transform/glyph_stream.h"

namespace mojikit {
namespace {

// The walk round the eight neighbours, with the 3D band of `depth` between
// its halves. Ink pushed out of the box is gone for every later step, so the
// order of the steps decides what happens at the edges.
using Move = Direction;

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

// Any box size, with the shared bitmap operations.
void OutlineWithBitmapOps(const GlyphGeometry& g, GlyphBuffers& b, const ThickSettings& s) {
  if (s.shadow) CopyCurrentToWork(g, b);
  if (s.move) {
    for (int i = 0; i < 4; ++i) Shift(g, b.current, Move::Down);
    for (int i = 0; i < 4; ++i) Shift(g, b.current, Move::Right);
  }
  if (!s.shadow) CopyCurrentToWork(g, b);
  WalkOutline(s.depth, [&](Move m) {
    Shift(g, b.current, m);
    MergeInk(g, b.work, b.current);
  });
  Shift(g, b.current, Move::Right);
  if (s.overlay) MergeInk(g, b.work, b.overlay);
  // Merging and then toggling the glyph clears its own ink from the result.
  MergeInk(g, b.work, b.current);
  ToggleInk(g, b.work, b.current);
}

using Plan = OutlineKernel::Plan;
using Step = OutlineKernel::Step;
using Twin = OutlineKernel::Twin;
constexpr int kTop = OutlineKernel::kTop;
constexpr int kBottom = OutlineKernel::kBottom;

// The lane of one row: as wide as the row needs, so that a vector holds as
// many rows as it can (sixteen of 16 dots, eight of 24 or 32, four else).
template <int kBytes>
using RowLane =
    std::conditional_t<kBytes == 2, uint16_t,
                       std::conditional_t<kBytes == 3 || kBytes == 4, uint32_t, uint64_t>>;

// The vector of a lane type, named once per type: an attribute on a template
// parameter would be dropped.
template <typename Lane>
struct LaneVector;
template <>
struct LaneVector<uint16_t> {
  using Type = uint16_t __attribute__((vector_size(32)));
};
template <>
struct LaneVector<uint32_t> {
  using Type = uint32_t __attribute__((vector_size(32)));
};
template <>
struct LaneVector<uint64_t> {
  using Type = Rows4;
};

template <typename Lane>
struct Lanes {
  using Vector = typename LaneVector<Lane>::Type;
  static constexpr int kPerVector = 32 / sizeof(Lane);
  // A row word (leftmost dot in bit 63) moved down to its lane.
  static constexpr int kDrop = 64 - 8 * int{sizeof(Lane)};
};

template <typename Lane>
const Lane* ClipMask(const Plan& plan, int clip) {
  if constexpr (sizeof(Lane) == 2) return plan.clipMasks16[clip];
  if constexpr (sizeof(Lane) == 4) return plan.clipMasks32[clip];
  if constexpr (sizeof(Lane) == 8) return plan.clipMasks[clip];
}

using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Bytes32 = uint8_t __attribute__((vector_size(32)));

// Rows moved between the glyph's bytes and the lanes of a vector by byte
// shuffles, which AVX2 does in one instruction where row by row takes a load,
// a byte swap and an insert per row. Each half of a vector is one 16-byte load
// or store of whole rows; the last half's load ends at the glyph's end, so no
// access leaves the glyph. Glyphs of 1-byte rows are too small for it.
template <int kBytes>
struct RowShuffles {
  using Lane = RowLane<kBytes>;
  static constexpr int kLane = sizeof(Lane);
  static constexpr int kHalfRows = 16 / kLane;
  static constexpr int kHalfBytes = kHalfRows * kBytes;
  static constexpr int kGlyphBytes = kBytes * 8 * kBytes;
  static constexpr int kVectors = 8 * kBytes / (2 * kHalfRows);
  static_assert(kBytes >= 2 && kHalfBytes <= 16 && kGlyphBytes >= 32);

  // Where the 16 bytes of half h are loaded from.
  static constexpr int LoadAt(int h) { return std::min(h * kHalfBytes, kGlyphBytes - 16); }
  // The byte of a load that goes to byte p of half h: the row's first byte
  // to the lane's top. Lane bytes below the row get one of its bytes.
  static constexpr int LoadIndex(int h, int p) {
    const int fromTop = std::min(kLane - 1 - p % kLane, kBytes - 1);
    return h * kHalfBytes - LoadAt(h) + p / kLane * kBytes + fromTop;
  }
  // The lane byte that goes to byte i of half h's rows.
  static constexpr int StoreIndex(int i) {
    if (i >= kHalfBytes) return 0;
    return i / kBytes * kLane + kLane - 1 - i % kBytes;
  }

  template <bool kLast, size_t... I>
  [[gnu::always_inline]] static void Load(const uint8_t* glyph, int vector, Bytes32& v,
                                          std::index_sequence<I...>) {
    constexpr int kH = kLast ? 2 * (kVectors - 1) : 0;
    const int at = kLast ? 0 : 2 * vector * kHalfBytes;
    Bytes16 low, high;
    std::memcpy(&low, glyph + at + LoadAt(kH), 16);
    std::memcpy(&high, glyph + at + LoadAt(kH + 1), 16);
    v = __builtin_shufflevector(low, high, (LoadIndex(kH + int{I / 16}, I % 16) + I / 16 * 16)...);
  }

  template <bool kLast, size_t... I>
  [[gnu::always_inline]] static void Store(uint8_t* glyph, int vector, const Bytes32& v,
                                           std::index_sequence<I...>) {
    const Bytes32 rows = __builtin_shufflevector(v, v, (StoreIndex(I % 16) + I / 16 * 16)...);
    uint8_t* at = glyph + 2 * vector * kHalfBytes;
    std::memcpy(at, &rows, 16);
    if (!kLast || kHalfBytes == 16) {
      std::memcpy(at + kHalfBytes, reinterpret_cast<const uint8_t*>(&rows) + 16, 16);
    } else {
      // The last rows exactly, as 16 bytes would run past the glyph.
      alignas(32) uint8_t spill[32];
      std::memcpy(spill, &rows, 32);
      std::memcpy(at + kHalfBytes, spill + 16, kHalfBytes);
    }
  }
};

// Vector k of the rows of a glyph (the rows kPer * k on) to their lanes, and back.
template <int kBytes, typename V>
[[gnu::always_inline]] inline void LoadRowVector(const uint8_t* glyph, int k, V& v) {
  using S = RowShuffles<kBytes>;
  Bytes32 bytes;
  if (k == S::kVectors - 1) {
    S::template Load<true>(glyph, k, bytes, std::make_index_sequence<32>{});
  } else {
    S::template Load<false>(glyph, k, bytes, std::make_index_sequence<32>{});
  }
  v = reinterpret_cast<V>(bytes);
}

template <int kBytes, typename V>
[[gnu::always_inline]] inline void StoreRowVector(uint8_t* glyph, int k, const V& v) {
  using S = RowShuffles<kBytes>;
  const Bytes32 bytes = reinterpret_cast<Bytes32>(v);
  if (k == S::kVectors - 1) {
    S::template Store<true>(glyph, k, bytes, std::make_index_sequence<32>{});
  } else {
    S::template Store<false>(glyph, k, bytes, std::make_index_sequence<32>{});
  }
}

// The passes of one direction over their copies, ORed into `ink`. A twin's
// second pass reads the vector its first read one before.
template <bool kLeft, int kPer, typename V, size_t kCount, typename Lane, typename Pass>
[[gnu::always_inline]] inline void GatherPasses(V (&ink)[kCount], const Lane* rows,
                                                const Pass* passes, int count) {
  constexpr bool kTwin = requires(Pass p) { p.shift2; };
  for (int i = 0; i < count; ++i) {
    const Lane* from = rows + passes[i].from;
    const int shift = passes[i].shift;
    int shift2 = 0;
    [[maybe_unused]] V before;
    if constexpr (kTwin) {
      shift2 = passes[i].shift2;
      MOJIKIT_LOAD4(before, from - kPer);
    }
#pragma GCC unroll 12
    for (int k = 0; k < static_cast<int>(kCount); ++k) {
      V v;
      MOJIKIT_LOAD4(v, from + kPer * k);
      if constexpr (kTwin) {
        ink[k] |= kLeft ? (v << shift) | (before << shift2) : (v >> shift) | (before >> shift2);
        before = v;
      } else {
        ink[k] |= kLeft ? v << shift : v >> shift;
      }
    }
  }
}

// Output rows from kPer * kFirst, kCount vectors of them: every pass gathered
// in registers, then the overlay merged, the glyph's own ink cleared, and the
// rows stored first to last. `clipped` holds the copies. kTail 0 has neither
// an overlay nor a moved glyph, 1 an overlay only, 2 either as given.
template <int kBytes, typename Lane, bool kShuffle, int kTail, int kFirst, int kCount>
[[gnu::always_inline]] inline void OutlineRows(const Plan& plan, const Lane* clipped,
                                               const uint8_t* overlay, uint8_t* out,
                                               uint8_t* moved) {
  using V = typename Lanes<Lane>::Vector;
  constexpr int kPer = Lanes<Lane>::kPerVector;
  constexpr int kDrop = Lanes<Lane>::kDrop;
  constexpr int kWidth = 8 * kBytes;
  constexpr int kRow = kPer * kFirst;
  V ink[kCount] = {};
  const Lane* rows = clipped + kRow;
  GatherPasses<false, kPer>(ink, rows, plan.rightTwin, plan.rightTwins);
  GatherPasses<true, kPer>(ink, rows, plan.leftTwin, plan.leftTwins);
  GatherPasses<false, kPer>(ink, rows, plan.right, plan.rights);
  GatherPasses<true, kPer>(ink, rows, plan.left, plan.lefts);
  const Lane* from = clipped + plan.last.from + kRow;
  const int left = plan.lastLeft ? plan.last.shift : 0;
  const int right = plan.lastLeft ? 0 : plan.last.shift;
  const bool withOverlay = kTail == 1 || (kTail == 2 && overlay != nullptr);
  const bool withMoved = kTail == 2 && moved != nullptr;
#pragma GCC unroll 12
  for (int k = 0; k < kCount; ++k) {
    V glyph;
    MOJIKIT_LOAD4(glyph, from + kPer * k);
    glyph = (glyph << left) >> right;
    const int r = kRow + kPer * k;
    if (withOverlay) {
      V paper;
      if constexpr (kShuffle) {
        LoadRowVector<kBytes>(overlay, kFirst + k, paper);
      } else {
#pragma GCC unroll 16
        for (int j = 0; j < kPer; ++j) {
          paper[j] = static_cast<Lane>(LoadRowWord<kBytes, kWidth>(overlay, r + j) >> kDrop);
        }
      }
      ink[k] |= ~paper;
    }
    const V result = ~(ink[k] & ~glyph);
    if constexpr (kShuffle) {
      StoreRowVector<kBytes>(out, kFirst + k, result);
      if (withMoved) StoreRowVector<kBytes>(moved, kFirst + k, V(~glyph));
      continue;
    }
#pragma GCC unroll 16
    for (int j = 0; j < kPer; ++j) {
      StoreRowWord<kBytes, kWidth>(out, r + j, uint64_t{result[j]} << kDrop);
    }
    if (withMoved) {
#pragma GCC unroll 16
      for (int j = 0; j < kPer; ++j) {
        StoreRowWord<kBytes, kWidth>(moved, r + j, uint64_t{Lane(~glyph[j])} << kDrop);
      }
    }
  }
}

// The vectors of rows from kFirst on, kBand at a time (as many as the
// registers hold).
template <int kBytes, typename Lane, bool kShuffle, int kTail, int kBand, int kFirst = 0>
[[gnu::always_inline]] inline void OutlineBands(const Plan& plan, const Lane* clipped,
                                                const uint8_t* overlay, uint8_t* out,
                                                uint8_t* moved) {
  constexpr int kVectors = 8 * kBytes / Lanes<Lane>::kPerVector;
  if constexpr (kFirst < kVectors) {
    constexpr int kCount = std::min(kBand, kVectors - kFirst);
    OutlineRows<kBytes, Lane, kShuffle, kTail, kFirst, kCount>(plan, clipped, overlay, out, moved);
    OutlineBands<kBytes, Lane, kShuffle, kTail, kBand, kFirst + kCount>(plan, clipped, overlay, out,
                                                                        moved);
  }
}

// Ink rows, one lane each, for boxes of 8 * kBytes dots. Bits below a row's
// last dot are cleared by every clip, so no shift brings them into the box;
// the largest shift, 14 dots, stays inside the narrowest lane.
template <int kBytes, int kBand, bool kShuffle>
[[gnu::always_inline]] inline void OutlineBody(const Plan& plan, const uint8_t* in,
                                               const uint8_t* overlay, uint8_t* out,
                                               uint8_t* moved) {
  using Lane = RowLane<kBytes>;
  using V = typename Lanes<Lane>::Vector;
  constexpr int kPer = Lanes<Lane>::kPerVector;
  constexpr int kDrop = Lanes<Lane>::kDrop;
  constexpr int kWidth = 8 * kBytes;
  constexpr int kStride = kTop + kWidth + kBottom;
  static_assert(kWidth % kPer == 0 && kTop % kPer == 0);
  alignas(32) Lane clipped[OutlineKernel::kMaxCopies * kStride];
  const V zero = {};
  // Paper rows above a copy, as many as its passes read.
  // (Unrolled, as a loop of stores would become a call to fill memory.)
  const auto paperAbove = [&](Lane* to, int rows) {
#pragma GCC unroll 4
    for (int r = kTop - kPer; r >= 0; r -= kPer) {
      if (r + rows <= kTop - kPer) break;
      MOJIKIT_STORE4(to + r, zero);
    }
  };
  // Copy 0 is the whole glyph, the bits below each row's last dot cleared.
  Lane* whole = clipped + kTop;
  constexpr Lane kRowDots = static_cast<Lane>(~Lane{0} << (8 * sizeof(Lane) - kWidth));
  if constexpr (kShuffle) {
#pragma GCC unroll 16
    for (int k = 0; k < kWidth / kPer; ++k) {
      V v;
      LoadRowVector<kBytes>(in, k, v);
      v = ~v & kRowDots;
      MOJIKIT_STORE4(whole + kPer * k, v);
    }
  } else {
#pragma GCC unroll 64
    for (int r = 0; r < kWidth; ++r) {
      whole[r] = static_cast<Lane>(~LoadRowWord<kBytes, kWidth>(in, r) >> kDrop) & kRowDots;
    }
  }
  paperAbove(clipped, plan.above[0]);
  MOJIKIT_STORE4(whole + kWidth, zero);
  for (int c = 1; c < plan.clips; ++c) {
    Lane* to = clipped + c * kStride;
    const Lane* mask = ClipMask<Lane>(plan, c);
    paperAbove(to, plan.above[c]);
#pragma GCC unroll 16
    for (int r = 0; r < kWidth; r += kPer) {
      V v, m;
      MOJIKIT_LOAD4(v, whole + r);
      MOJIKIT_LOAD4(m, mask + r);
      v &= m;
      MOJIKIT_STORE4(to + kTop + r, v);
    }
    MOJIKIT_STORE4(to + kTop + kWidth, zero);
  }
  // The paired copies, each from one made before it: paper above, and the
  // rows below the box that its passes read.
  for (int p = 0; p < plan.pairs; ++p) {
    const Plan::Pair& pair = plan.pair[p];
    Lane* to = clipped + (plan.clips + p) * kStride;
    const Lane* from = clipped + pair.source * kStride + kTop;
    const int shift = pair.shift;
    paperAbove(to, plan.above[plan.clips + p]);
    const Lane* above = from - pair.down;
    if (pair.left) {
#pragma GCC unroll 17
      for (int r = 0; r <= kWidth; r += kPer) {
        V v, w;
        MOJIKIT_LOAD4(v, from + r);
        MOJIKIT_LOAD4(w, above + r);
        v |= w << shift;
        MOJIKIT_STORE4(to + kTop + r, v);
      }
    } else {
#pragma GCC unroll 17
      for (int r = 0; r <= kWidth; r += kPer) {
        V v, w;
        MOJIKIT_LOAD4(v, from + r);
        MOJIKIT_LOAD4(w, above + r);
        v |= w >> shift;
        MOJIKIT_STORE4(to + kTop + r, v);
      }
    }
  }
  // The batch run's two cases each without a test per row.
  if (moved == nullptr) {
    if (overlay == nullptr) {
      OutlineBands<kBytes, Lane, kShuffle, 0, kBand>(plan, clipped, overlay, out, moved);
    } else {
      OutlineBands<kBytes, Lane, kShuffle, 1, kBand>(plan, clipped, overlay, out, moved);
    }
  } else {
    OutlineBands<kBytes, Lane, kShuffle, 2, kBand>(plan, clipped, overlay, out, moved);
  }
}

// The registers hold eight vectors of ink with AVX2 and four with SSE2 pairs.
template <int kBytes>
void OutlineBaseline(const Plan& plan, const uint8_t* in, const uint8_t* overlay, uint8_t* out,
                     uint8_t* moved) {
  OutlineBody<kBytes, 4, false>(plan, in, overlay, out, moved);
}

// Rows of one byte are moved row by row, as their glyph is shorter than a
// vector.
template <int kBytes>
__attribute__((target("avx2"))) void OutlineAvx2(const Plan& plan, const uint8_t* in,
                                                 const uint8_t* overlay, uint8_t* out,
                                                 uint8_t* moved) {
  // At 48 dots all twelve vectors of the glyph fit, with room for a load.
  OutlineBody<kBytes, kBytes == 6 ? 12 : 8, (kBytes >= 2)>(plan, in, overlay, out, moved);
}

}  // namespace

namespace {

// One pass of the walk: copy `copy` moved down `y` rows and `shift` dots to
// the left or right.
struct Pass {
  int copy, y, shift;
  bool left;
};

// Passes over one copy that lie `down` rows and `shift` dots apart in pairs
// cost one pass each over a copy that holds both, made once per glyph; where
// the walk goes down a diagonal, pairs of those pair again. A pair is taken
// only where a copy saves at least kMinPairs passes, and only towards larger
// shifts in the pass's own direction, so that no dot pushed out of a lane
// comes back.
constexpr int kMinPairs = 3, kMaxPairDown = 8, kMaxPairShift = 8;

// Pairs each pass of one copy and direction with the pass `down` rows and
// `shift` dots further, if not yet taken, along each chain of them from its
// start, which pairs as many as can be; in `order` by shift, then row.
template <typename Paired>
int MatchPairs(const Pass* passes, const int* order, int n, int down, int shift, Paired paired) {
  bool taken[OutlineKernel::kMaxPasses] = {};
  int pairs = 0;
  for (int i = 0; i < n; ++i) {
    const Pass& p = passes[order[i]];
    if (taken[i]) continue;
    for (int j = i + 1; j < n; ++j) {
      const Pass& q = passes[order[j]];
      if (!taken[j] && q.y == p.y + down && q.shift == p.shift + shift) {
        taken[i] = taken[j] = true;
        paired(order[i], order[j]);
        ++pairs;
        break;
      }
    }
  }
  return pairs;
}

void PairPasses(Pass* passes, int& count, Plan& plan) {
  while (plan.pairs < OutlineKernel::kMaxPairs) {
    int best = 0;
    Plan::Pair chosen;
    for (int i = 0; i < count; ++i) {
      const Pass& key = passes[i];
      const auto same = [&](const Pass& p) { return p.copy == key.copy && p.left == key.left; };
      bool first = true;  // each copy and direction once
      for (int j = 0; j < i && first; ++j) first = !same(passes[j]);
      if (!first) continue;
      int order[OutlineKernel::kMaxPasses], n = 0;
      for (int j = 0; j < count; ++j) {
        if (same(passes[j])) order[n++] = j;
      }
      if (n < 2 * kMinPairs) continue;
      std::sort(order, order + n, [&](int u, int v) {
        return std::pair(passes[u].shift, passes[u].y) < std::pair(passes[v].shift, passes[v].y);
      });
      // The distances that enough pairs of passes lie apart.
      int apart[kMaxPairDown + 1][kMaxPairShift + 1] = {};
      for (int u = 0; u < n; ++u) {
        for (int v = u + 1; v < n; ++v) {
          const int down = passes[order[v]].y - passes[order[u]].y;
          const int shift = passes[order[v]].shift - passes[order[u]].shift;
          if (down >= 0 && down <= kMaxPairDown && shift <= kMaxPairShift) ++apart[down][shift];
        }
      }
      for (int down = 0; down <= kMaxPairDown; ++down) {
        for (int shift = 0; shift <= kMaxPairShift; ++shift) {
          if (apart[down][shift] <= best || apart[down][shift] < kMinPairs) continue;
          if (down == 0 && shift == 0) continue;
          const int pairs = MatchPairs(passes, order, n, down, shift, [](int, int) {});
          if (pairs > best) {
            best = pairs;
            chosen = {static_cast<uint8_t>(key.copy), static_cast<uint8_t>(down),
                      static_cast<uint8_t>(shift), key.left};
          }
        }
      }
    }
    if (best < kMinPairs) return;
    // The first of each pair moves to the new copy; the second goes.
    const int copy = plan.clips + plan.pairs;
    plan.pair[plan.pairs++] = chosen;
    int order[OutlineKernel::kMaxPasses], n = 0;
    for (int j = 0; j < count; ++j) {
      if (passes[j].copy == chosen.source && passes[j].left == chosen.left) order[n++] = j;
    }
    std::sort(order, order + n, [&](int u, int v) {
      return std::pair(passes[u].shift, passes[u].y) < std::pair(passes[v].shift, passes[v].y);
    });
    bool gone[OutlineKernel::kMaxPasses] = {};
    MatchPairs(passes, order, n, chosen.down, chosen.shift, [&](int kept, int second) {
      passes[kept].copy = copy;
      gone[second] = true;
    });
    int kept = 0;
    for (int j = 0; j < count; ++j) {
      if (!gone[j]) passes[kept++] = passes[j];
    }
    count = kept;
  }
}

}  // namespace

// Where the walk puts the glyph is a sum of one-dot moves from the glyph as
// read, and a dot survives to a step only if no earlier move pushed it out of
// the box: the glyph at a step is the input, clipped to the columns and rows
// that every move so far kept inside, moved by the step's offset. A position
// visited again has a clip no larger than at its first visit, so only first
// visits add ink. A clip edge that the step's own offset already pushes out of
// the box is no clip at all, which leaves few distinct clips.
OutlineKernel::OutlineKernel(const GlyphGeometry& g, const ThickSettings& s) : width_(g.width) {
  const int last = g.width - 1;
  plan_.stride = kTop + g.width + kBottom;
  // Copy 0 is the whole glyph, which the kernels make first.
  const uint64_t allColumns = ~uint64_t{0} << (64 - g.width);
  for (int r = 0; r < g.width; ++r) plan_.clipMasks[0][r] = allColumns;
  plan_.clips = 1;
  int x = 0, y = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
  // The clip of the glyph where the walk is, as a clipped copy and a shift.
  const auto step = [&] {
    const int firstRow = y == minY ? 0 : -minY, lastRow = y == maxY ? last : last - maxY;
    const int firstColumn = x == minX ? 0 : -minX;
    const int lastColumn = x == maxX ? last : last - maxX;
    const uint64_t columns = firstColumn > lastColumn ? 0
                                                      : (~uint64_t{0} >> firstColumn) &
                                                            (~uint64_t{0} << (63 - lastColumn));
    uint64_t rows[64] = {};
    for (int r = firstRow; r <= lastRow; ++r) rows[r] = columns;
    int clip = 0;
    while (clip < plan_.clips && std::memcmp(plan_.clipMasks[clip], rows, sizeof rows) != 0) ++clip;
    if (clip == plan_.clips) {
      std::memcpy(plan_.clipMasks[clip], rows, sizeof rows);
      ++plan_.clips;
    }
    return Pass{clip, y, x < 0 ? -x : x, x < 0};
  };
  struct Place {
    int x, y;
  };
  Place seen[kMaxPasses];
  int count = 0;
  Pass passes[kMaxPasses];
  int passCount = 0;
  const auto add = [&] {
    for (int i = 0; i < count; ++i) {
      if (seen[i].x == x && seen[i].y == y) return;
    }
    seen[count++] = {x, y};
    // Nothing of the glyph left inside the box.
    if (-minX > last - maxX || -minY > last - maxY) return;
    passes[passCount++] = step();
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
  // Even with nothing of the glyph left, the clip keeps only dots that land
  // outside the box.
  const Pass lastPass = step();
  PairPasses(passes, passCount, plan_);
  const auto at = [&](const Pass& p) {
    return Step{static_cast<uint16_t>(p.copy * plan_.stride + kTop - p.y),
                static_cast<uint8_t>(p.shift)};
  };
  // Two passes over one copy a vector of rows apart share their loads.
  const int rowsPerVector = g.width <= 16 ? 16 : g.width <= 32 ? 8 : 4;
  bool twinned[kMaxPasses] = {};
  for (int i = 0; i < passCount; ++i) {
    if (twinned[i]) continue;
    const Pass& p = passes[i];
    int second = -1;
    for (int j = i + 1; j < passCount && second < 0; ++j) {
      const Pass& q = passes[j];
      if (!twinned[j] && q.copy == p.copy && q.left == p.left &&
          std::abs(q.y - p.y) == rowsPerVector) {
        second = j;
      }
    }
    if (second < 0) {
      if (p.left) {
        plan_.left[plan_.lefts++] = at(p);
      } else {
        plan_.right[plan_.rights++] = at(p);
      }
      continue;
    }
    twinned[second] = true;
    const Pass& upper = passes[second].y > p.y ? p : passes[second];
    const Pass& lower = passes[second].y > p.y ? passes[second] : p;
    Twin& twin = p.left ? plan_.leftTwin[plan_.leftTwins++] : plan_.rightTwin[plan_.rightTwins++];
    twin = {at(upper).from, static_cast<uint8_t>(upper.shift), static_cast<uint8_t>(lower.shift)};
  }
  plan_.last = at(lastPass);
  plan_.lastLeft = lastPass.left;
  for (int c = 0; c < plan_.clips; ++c) {
    for (int r = 0; r < 64; ++r) {
      plan_.clipMasks32[c][r] = static_cast<uint32_t>(plan_.clipMasks[c][r] >> 32);
      plan_.clipMasks16[c][r] = static_cast<uint16_t>(plan_.clipMasks[c][r] >> 48);
    }
  }
  // The rows above each copy that its passes, or the pairs made from it, read.
  const auto reads = [&](int copy, int rows) {
    plan_.above[copy] = static_cast<uint8_t>(std::max<int>(plan_.above[copy], rows));
  };
  for (int i = 0; i < passCount; ++i) reads(passes[i].copy, passes[i].y);
  reads(lastPass.copy, lastPass.y);
  for (int p = 0; p < plan_.pairs; ++p) reads(plan_.pair[p].source, plan_.pair[p].down);
}

void OutlineKernel::operator()(const uint8_t* in, const uint8_t* overlay, uint8_t* out,
                               uint8_t* moved, VectorIsa isa) const {
  WithRowBytes(width_ / 8, [&](auto bytes) {
    constexpr int kBytes = decltype(bytes)::value;
    if constexpr (kBytes <= 8) {
      if (isa == VectorIsa::Avx2) {
        OutlineAvx2<kBytes>(plan_, in, overlay, out, moved);
      } else {
        OutlineBaseline<kBytes>(plan_, in, overlay, out, moved);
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
    return stream.EachGlyph(rules, [&](const uint8_t* in, const uint8_t* overlay, uint8_t* out) {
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
  return stream.EachGlyph(rules, [&](const uint8_t* in, const uint8_t* overlay, uint8_t* out) {
    std::memcpy(b.overlay.bytes, overlay, size);
    outline(in, out);
  });
}

}  // namespace mojikit
