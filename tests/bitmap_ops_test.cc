/*
 * Checks the glyph bitmap operations against a slow model that decides each dot on its own. A test
 * usually builds a seeded pattern, keeps an unchanged copy, runs the operation, and compares its
 * Picture with one that ByDots draws from the copy. Buffers are larger than the smaller glyphs, so
 * TailUntouched looks for writes past the glyph's own bytes. The parameterized suites repeat this
 * over box widths from 8 to 80 and over the instruction sets of the quarter turn, while the plain
 * tests at the end pin shift edge cases to hand-written dots.
 */
#include "font/bitmap_ops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/glyph_test_support.h"

namespace mojikit {
namespace {

using test_support::Dot;
using test_support::DotsGlyph;
using test_support::DrawGlyph;
using test_support::InkDots;
using test_support::IsInk;
using test_support::PaperGlyph;
using test_support::PatternGlyph;
using test_support::Picture;

GlyphBuffer PatternBuffer(const GlyphGeometry& g, uint32_t seed) {
  GlyphBuffer b = PaperGlyph(g);
  const std::vector<uint8_t> bytes = PatternGlyph(g, seed);
  // Only the pattern's own bytes are replaced; whatever PaperGlyph put after them stays, and
  // TailUntouched later depends on that.
  std::memcpy(b.bytes, bytes.data(), bytes.size());
  return b;
}

// Dot by dot, straight from the definitions, to hold the word-wise code to.
using DotRule = std::function<bool(int r, int c)>;
// Starts from paper and asks the rule about each of the width by width dots, setting ink where it
// answers true. The rule should read a copy that the tested operation does not modify, or the
// expectation would move along with the result.
GlyphBuffer ByDots(const GlyphGeometry& g, const DotRule& ink) {
  GlyphBuffer b = PaperGlyph(g);
  for (int r = 0; r < g.width; ++r) {
    for (int c = 0; c < g.width; ++c) {
      if (ink(r, c)) test_support::SetInk(g, b.bytes, r, c);
    }
  }
  return b;
}

// Expects the guard value 0xA5 in each byte from bytesPerGlyph to the end of the buffer. If a
// glyph fills the whole buffer the loop has nothing to look at and the answer is true.
bool TailUntouched(const GlyphGeometry& g, const GlyphBuffer& b) {
  for (size_t i = g.bytesPerGlyph; i < kGlyphBufferBytes; ++i) {
    if (b.bytes[i] != 0xA5) return false;
  }
  return true;
}

class EveryWidthTest : public ::testing::TestWithParam<uint16_t> {
 protected:
  // Calling GetParam in a member initializer works because gtest sets the parameter before it
  // constructs the fixture.
  GlyphGeometry g = GlyphGeometry::ForWidth(GetParam());
  int w = GetParam();
};

TEST_P(EveryWidthTest, ShiftsMatchTheDotDefinitions) {
  const GlyphBuffer old = PatternBuffer(g, w);
  auto in = [&](int r, int c) { return IsInk(g, old.bytes, r, c); };
  // Counts around the halfway row and the full height are included along with small ones. For
  // width 8 the list is 1, 3, 4, 8, 5, 7, 8; the repeat is harmless because each pass starts again
  // from old.
  const std::vector<int> rowCounts = {1, 3, 4, 8, w / 2 + 1, w - 1, w};
  for (int n : rowCounts) {
    SCOPED_TRACE("rows " + std::to_string(n));
    GlyphBuffer left = old;
    Shift(g, left, Direction::Left, static_cast<uint16_t>(n));
    // Rows below n take the dot to their right, and the other rows must stay as they were. The
    // bound is tested before the read, so the last column becomes paper and column w is never
    // asked for.
    EXPECT_EQ(Picture(g, left), Picture(g, ByDots(g, [&](int r, int c) {
                                          return r >= n ? in(r, c) : c + 1 < w && in(r, c + 1);
                                        })));
    EXPECT_TRUE(TailUntouched(g, left));

    GlyphBuffer right = old;
    Shift(g, right, Direction::Right, static_cast<uint16_t>(n));
    EXPECT_EQ(Picture(g, right), Picture(g, ByDots(g, [&](int r, int c) {
                                           return r >= n ? in(r, c) : c > 0 && in(r, c - 1);
                                         })));
    EXPECT_TRUE(TailUntouched(g, right));
  }

  GlyphBuffer up = old;
  // Vertical shifts are called without a row count. Row r takes row r + 1, and the last row has no
  // source, so it becomes paper.
  Shift(g, up, Direction::Up);
  EXPECT_EQ(Picture(g, up),
            Picture(g, ByDots(g, [&](int r, int c) { return r + 1 < w && in(r + 1, c); })));
  GlyphBuffer down = old;
  Shift(g, down, Direction::Down);
  EXPECT_EQ(Picture(g, down),
            Picture(g, ByDots(g, [&](int r, int c) { return r > 0 && in(r - 1, c); })));
  EXPECT_TRUE(TailUntouched(g, up));
  EXPECT_TRUE(TailUntouched(g, down));
}

TEST_P(EveryWidthTest, ShiftWithoutCountMovesEveryRow) {
  const GlyphBuffer old = PatternBuffer(g, 7);
  GlyphBuffer counted = old, plain = old;
  Shift(g, counted, Direction::Left, g.width);
  Shift(g, plain, Direction::Left);
  EXPECT_EQ(Picture(g, plain), Picture(g, counted));
  // Both buffers go back to the original so that the right shift is compared on its own, not on
  // top of the left shift.
  counted = plain = old;
  Shift(g, counted, Direction::Right, g.width);
  Shift(g, plain, Direction::Right);
  EXPECT_EQ(Picture(g, plain), Picture(g, counted));
}

TEST_P(EveryWidthTest, RotateLeftMatchesTheDotDefinition) {
  GlyphBuffers b;
  b.current = PatternBuffer(g, 3);
  b.work = PatternBuffer(g, 4);
  const GlyphBuffer before = b.current;
  RotateLeft(g, b);
  // The dot at row y, column x comes from row x, column w - 1 - y. With width 8, the source dot
  // (0, 7) lands at (0, 0).
  EXPECT_EQ(
      Picture(g, b.work),
      Picture(g, ByDots(g, [&](int y, int x) { return IsInk(g, before.bytes, x, w - 1 - y); })));
  // The turn writes to work only; current must come through unchanged.
  EXPECT_EQ(Picture(g, b.current), Picture(g, before));
  EXPECT_TRUE(TailUntouched(g, b.work));
}

TEST_P(EveryWidthTest, CornersTurnLeft) {
  struct Case {
    Dot from, to;
  };
  const int last = w - 1;
  // The final case starts inside the top row, at column 8. For width 16 the dot (0, 8) goes to (7,
  // 0); for width 8 the remainder is 0 and the case repeats the top left corner.
  const Case cases[] = {
      {{0, last}, {0, 0}},        // top right to top left
      {{0, 0}, {last, 0}},        // top left to bottom left
      {{last, 0}, {last, last}},  // bottom left to bottom right
      {{last, last}, {0, last}},  // bottom right to top right
      {{0, 8 % w}, {last - 8 % w, 0}},
  };
  for (const Case& c : cases) {
    GlyphBuffers b;
    b.current = DotsGlyph(g, {c.from});
    RotateLeft(g, b);
    EXPECT_EQ(InkDots(g, b.work.bytes), std::vector<Dot>{c.to})
        << "from " << c.from.first << "," << c.from.second;
  }
}

TEST_P(EveryWidthTest, FourTurnsRestoreAndThreeTurnRight) {
  GlyphBuffers b;
  b.current = PatternBuffer(g, 11);
  const GlyphBuffer start = b.current;
  for (int turn = 1; turn <= 4; ++turn) {
    RotateLeft(g, b);
    // RotateLeft reads current and writes work, so the result has to be copied back before the
    // next turn. Without the copy each pass would turn the same starting glyph again.
    CopyWorkToCurrent(g, b);
    // Three left turns equal one right turn, so here row y, column x comes from row w - 1 - x,
    // column y.
    if (turn == 3) {
      EXPECT_EQ(
          Picture(g, b.current),
          Picture(g, ByDots(g, [&](int y, int x) { return IsInk(g, start.bytes, w - 1 - x, y); })));
    }
  }
  EXPECT_EQ(Picture(g, b.current), Picture(g, start));
}

TEST_P(EveryWidthTest, RotatingPaperGivesPaperWhateverWorkHeld) {
  GlyphBuffers b;
  b.current = PaperGlyph(g);
  // Work is preset to zero bytes instead of paper, so the turn has to produce the whole glyph
  // itself and cannot count on a prepared target.
  std::memset(b.work.bytes, 0, g.bytesPerGlyph);
  RotateLeft(g, b);
  EXPECT_TRUE(InkDots(g, b.work.bytes).empty());
}

TEST_P(EveryWidthTest, MergeToggleAndNegateIdentities) {
  const GlyphBuffer a = PatternBuffer(g, 21);
  const GlyphBuffer paper = PaperGlyph(g);

  // The steps build on one another: merging paper and toggling paper must both leave d equal to a,
  // which is why toggling a into it afterwards cancels all ink.
  GlyphBuffer d = a;
  MergeInk(g, d, paper);
  EXPECT_EQ(Picture(g, d), Picture(g, a));
  ToggleInk(g, d, paper);
  EXPECT_EQ(Picture(g, d), Picture(g, a));
  ToggleInk(g, d, a);
  EXPECT_TRUE(InkDots(g, d.bytes).empty());

  d = a;
  // Source and destination are the same bytes, so this also requires negation to work in place.
  NegateGlyph(g, d.bytes, d.bytes);
  EXPECT_EQ(Picture(g, d),
            Picture(g, ByDots(g, [&](int r, int c) { return !IsInk(g, a.bytes, r, c); })));
  NegateGlyph(g, d.bytes, d.bytes);
  EXPECT_EQ(Picture(g, d), Picture(g, a));
  EXPECT_TRUE(TailUntouched(g, d));
}

TEST_P(EveryWidthTest, MergeIsUnionAndToggleIsExclusive) {
  const GlyphBuffer a = PatternBuffer(g, 31);
  const GlyphBuffer s = PatternBuffer(g, 32);
  auto inA = [&](int r, int c) { return IsInk(g, a.bytes, r, c); };
  auto inS = [&](int r, int c) { return IsInk(g, s.bytes, r, c); };
  GlyphBuffer merged = a, toggled = a;
  MergeInk(g, merged, s);
  ToggleInk(g, toggled, s);
  EXPECT_EQ(Picture(g, merged),
            Picture(g, ByDots(g, [&](int r, int c) { return inA(r, c) || inS(r, c); })));
  EXPECT_EQ(Picture(g, toggled),
            Picture(g, ByDots(g, [&](int r, int c) { return inA(r, c) != inS(r, c); })));
  EXPECT_TRUE(TailUntouched(g, merged));
  EXPECT_TRUE(TailUntouched(g, toggled));
}

TEST_P(EveryWidthTest, CopiesAndFillStopAtTheGlyph) {
  GlyphBuffers b;
  b.current = PatternBuffer(g, 41);
  b.work = PaperGlyph(g);
  CopyCurrentToWork(g, b);
  EXPECT_EQ(0, std::memcmp(b.work.bytes, b.current.bytes, g.bytesPerGlyph));
  EXPECT_TRUE(TailUntouched(g, b.work));

  // Current is wiped to paper first; otherwise it would still equal work and a copy that did
  // nothing would pass.
  b.current = PaperGlyph(g);
  CopyWorkToCurrent(g, b);
  EXPECT_EQ(0, std::memcmp(b.work.bytes, b.current.bytes, g.bytesPerGlyph));
  EXPECT_TRUE(TailUntouched(g, b.current));

  FillGlyph(g, b.work, kInkByte);
  EXPECT_EQ(InkDots(g, b.work.bytes).size(), size_t(w) * w);
  EXPECT_TRUE(TailUntouched(g, b.work));
}

// The suffix shows the width in the test name, as in Widths/EveryWidthTest.CornersTurnLeft/W24.
INSTANTIATE_TEST_SUITE_P(Widths, EveryWidthTest,
                         ::testing::Values(8, 16, 24, 32, 40, 48, 56, 64, 72, 80),
                         [](const auto& info) { return "W" + std::to_string(info.param); });

// The quarter turn in each instruction set, forced, against the dot rule: for
// every box size, random glyphs, a glyph of ink, one dot at each corner.
class RotateIsaTest : public ::testing::TestWithParam<VectorIsa> {};

TEST_P(RotateIsaTest, EveryBoxSizeMatchesTheDotDefinition) {
  // Forcing AVX2 code on a processor without it would fault, so that variant is skipped there. The
  // baseline variant runs on any machine.
  if (GetParam() == VectorIsa::Avx2 && MachineVectorIsa() != VectorIsa::Avx2) {
    GTEST_SKIP() << "no AVX2 on this machine";
  }
  for (uint16_t w = 8; w <= 80; w += 8) {
    const GlyphGeometry g = GlyphGeometry::ForWidth(w);
    const int last = w - 1;
    // The index printed on failure follows this order: 0 and 1 are patterns, 2 is paper, 3 has the
    // four corners, and 4, appended below, is solid ink. Width 8 uses seeds 8 and 108.
    std::vector<GlyphBuffer> glyphs = {PatternBuffer(g, w), PatternBuffer(g, w + 100),
                                       PaperGlyph(g),
                                       DotsGlyph(g, {{0, 0}, {0, last}, {last, 0}, {last, last}})};
    glyphs.push_back(glyphs[2]);
    std::memset(glyphs.back().bytes, kInkByte, g.bytesPerGlyph);
    for (size_t i = 0; i < glyphs.size(); ++i) {
      const GlyphBuffer& from = glyphs[i];
      GlyphBuffer to;
      // The whole target gets the guard value, glyph area included, so leftovers in the glyph area
      // can show up as wrong dots and writes past it as a changed tail.
      std::memset(to.bytes, 0xA5, sizeof to.bytes);
      // Exactly a glyph, as at the end of a chunk: the sanitizer build
      // catches a read past it.
      const std::vector<uint8_t> exact(from.bytes, from.bytes + g.bytesPerGlyph);
      RotateLeft(g, exact.data(), to.bytes, GetParam());
      ASSERT_EQ(
          Picture(g, to),
          Picture(g, ByDots(g, [&](int y, int x) { return IsInk(g, from.bytes, x, last - y); })))
          << "width " << w << ", glyph " << i;
      ASSERT_TRUE(TailUntouched(g, to)) << "width " << w;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Isas, RotateIsaTest,
                         ::testing::Values(VectorIsa::Baseline, VectorIsa::Avx2),
                         [](const auto& info) {
                           // Everything except Avx2 is named Baseline. Adding another value to the
                           // list needs another name here, because gtest rejects duplicate names.
                           return info.param == VectorIsa::Avx2 ? "Avx2" : "Baseline";
                         });

// An edge dot pushed out and the opposite shift bringing back paper, not ink.
TEST(ShiftEdgeTest, InkPushedOutIsLost) {
  const GlyphGeometry g = GlyphGeometry::ForWidth(16);
  struct Case {
    const char* name;
    Direction out, back;
    Dot edge;
  };
  const Case cases[] = {
      {"left", Direction::Left, Direction::Right, {4, 0}},
      {"right", Direction::Right, Direction::Left, {4, 15}},
      {"up", Direction::Up, Direction::Down, {0, 9}},
      {"down", Direction::Down, Direction::Up, {15, 9}},
  };
  for (const Case& c : cases) {
    // The inner dot (7, 7) shows that both shifts really moved: going left it passes through (7,
    // 6) and returns, while the edge dot must not reappear.
    GlyphBuffer b = DotsGlyph(g, {c.edge, {7, 7}});
    Shift(g, b, c.out);
    Shift(g, b, c.back);
    EXPECT_EQ(InkDots(g, b.bytes), (std::vector<Dot>{{7, 7}})) << c.name;
  }
}

TEST(ShiftEdgeTest, CarriesCrossBytesButNotRows) {
  const GlyphGeometry g = GlyphGeometry::ForWidth(24);
  struct Case {
    const char* name;
    Dot from;
    bool left;
    std::vector<Dot> to;
  };
  // The rows sit next to each other in the glyph, so a carry running on would show as ink in a
  // neighbouring row: (5, 0) shifted left could turn up at (4, 23), and (5, 23) shifted right at
  // (6, 0).
  const Case cases[] = {
      {"column 8 left", {2, 8}, true, {{2, 7}}},
      {"column 8 right", {2, 8}, false, {{2, 9}}},
      {"column 16 left", {2, 16}, true, {{2, 15}}},
      {"column 15 right", {2, 15}, false, {{2, 16}}},
      {"column 0 left is lost", {5, 0}, true, {}},
      {"last column right is lost", {5, 23}, false, {}},
  };
  for (const Case& c : cases) {
    GlyphBuffer b = DotsGlyph(g, {c.from});
    Shift(g, b, c.left ? Direction::Left : Direction::Right);
    EXPECT_EQ(InkDots(g, b.bytes), c.to) << c.name;
  }
}

TEST(ShiftEdgeTest, RowCountLimitsTheRowsMoved) {
  const GlyphGeometry g = GlyphGeometry::ForWidth(16);
  GlyphBuffer b = DrawGlyph(g, {"...#", "...#", "...#"});
  // Only row 0 moves, from column 3 to 2.
  Shift(g, b, Direction::Left, 1);
  EXPECT_EQ(InkDots(g, b.bytes), (std::vector<Dot>{{0, 2}, {1, 3}, {2, 3}}));
  // Rows 0 and 1 move back right, giving columns 3 and 4, while row 2 has stayed at column 3
  // throughout.
  Shift(g, b, Direction::Right, 2);
  EXPECT_EQ(InkDots(g, b.bytes), (std::vector<Dot>{{0, 3}, {1, 4}, {2, 3}}));
}

TEST(ShiftEdgeTest, UpAndDownMoveWholeRows) {
  const GlyphGeometry g = GlyphGeometry::ForWidth(24);
  GlyphBuffer b = DotsGlyph(g, {{0, 0}, {5, 23}, {23, 12}});
  // The dot in row 0 leaves the box; the others rise one row and keep their columns.
  Shift(g, b, Direction::Up);
  EXPECT_EQ(InkDots(g, b.bytes), (std::vector<Dot>{{4, 23}, {22, 12}}));
  // Two steps down take (4, 23) to (6, 23), while (22, 12) reaches row 23 and then drops out.
  Shift(g, b, Direction::Down);
  Shift(g, b, Direction::Down);
  EXPECT_EQ(InkDots(g, b.bytes), (std::vector<Dot>{{6, 23}}));
}

}  // namespace
}  // namespace mojikit
