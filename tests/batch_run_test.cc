/*
 * Runs the batch font operations (negate, flip, rotate, enlarge, increase, thick outline) on
 * made-up fonts and compares the bytes written, the header and the way a run ends. A test fills a
 * JobFixture's input, may set faults by call number, runs one request and reads the output back.
 * The sizes in outputAtCount tell whether an operation counts a glyph before or after writing it.
 * Expected glyphs are built here by slow, plain means, dot by dot or shift by shift, so that they
 * do not lean on the code under test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "font/bitmap_ops.h"
#include "font/layout_table.h"
#include "tests/glyph_test_support.h"
#include "transform/enlarge_layout.h"
#include "transform/increase_box.h"
#include "transform/negate_flip.h"
#include "transform/rotate.h"
#include "transform/thick_outline.h"

namespace mojikit {
namespace {

using test_support::Dot;
using test_support::DrawGlyph;
using test_support::IsInk;
using test_support::JobFixture;
using test_support::PaperGlyph;
using test_support::PatternGlyph;
using test_support::PatternGlyphs;
using test_support::Picture;
using test_support::Request;
using Kind = BatchResult::Kind;
using Bytes = std::vector<uint8_t>;

// Fills the fault columns that a case leaves unused, so that just the fault it names takes place.
constexpr int kNever = test_support::BatchPlatform::kNever;

// Turns a glyph into rows of text, so that a failed comparison shows dots instead of bytes. A 16 x
// 16 glyph is 16 rows of 2 bytes; any other size gives a single message row, because Picture gets
// a bare pointer and no length.
std::vector<std::string> Picture16(const Bytes& glyph) {
  if (glyph.size() != 32) return {"not a 16 x 16 glyph"};
  return Picture(GlyphGeometry::ForWidth(16), glyph.data());
}

// The argument is a copy, so the caller's glyph keeps its bytes. The cast is there because ~ works
// on int: ~0x0F is -16, which narrows to 0xF0.
Bytes Inverted(Bytes b) {
  for (uint8_t& x : b) x = static_cast<uint8_t>(~x);
  return b;
}

// Row r of a glyph of `width` dots.
Bytes Row(const Bytes& glyph, int width, int r) {
  // A row is a whole number of bytes: with 24 dots n is 3, and row 5 is bytes 15 to 17. The glyph
  // must reach at least to the end of row r.
  const int n = width / 8;
  return Bytes(glyph.begin() + r * n, glyph.begin() + (r + 1) * n);
}

// A glyph turned by dots: to(y, x) := from(source(y, x)).
template <typename Source>
Bytes TurnedByDots(const GlyphGeometry& g, const Bytes& from, Source source) {
  // The result starts as paper and gets ink where the source has it. Asking for each target dot
  // where it comes from means that every target dot is decided exactly once.
  Bytes to(g.bytesPerGlyph, kPaperByte);
  for (int y = 0; y < g.width; ++y) {
    for (int x = 0; x < g.width; ++x) {
      auto [r, c] = source(y, x);
      if (IsInk(g, from.data(), r, c)) test_support::SetInk(g, to.data(), y, x);
    }
  }
  return to;
}

// With 16 dots, target (15, 0) is read from (0, 15 - 15), so the top left dot moves to the bottom
// left: a quarter turn counterclockwise.
Bytes TurnedLeft(const GlyphGeometry& g, const Bytes& from) {
  const int last = g.width - 1;
  return TurnedByDots(g, from, [last](int y, int x) { return std::pair{x, last - y}; });
}

// The opposite turn: target (0, 15) is read from (15 - 15, 0), so the top left dot moves to the
// top right.
Bytes TurnedRight(const GlyphGeometry& g, const Bytes& from) {
  const int last = g.width - 1;
  return TurnedByDots(g, from, [last](int y, int x) { return std::pair{last - x, y}; });
}

// Negate, flip and rotate share their stream handling.
enum class Op { Negate, Flip, Rotate, RotateExceptions };

// These names end up in the names of the parameterised tests, so they must differ from each other
// and hold only characters that googletest accepts there.
const char* OpName(Op op) {
  switch (op) {
    case Op::Negate:
      return "Negate";
    case Op::Flip:
      return "Flip";
    case Op::Rotate:
      return "Rotate";
    case Op::RotateExceptions:
      return "RotateExceptions";
  }
  return "Unknown";
}

using Operation = BatchRequest::Operation;

BatchRequest Negate() { return Request(Operation::Negate); }
BatchRequest Flip() { return Request(Operation::Flip); }
BatchRequest Rotate(bool exceptions) {
  return Request(Operation::Rotate, [&](BatchRequest& r) { r.rotateExceptions = exceptions; });
}
BatchRequest Enlarge(uint8_t holeFill) {
  return Request(Operation::Enlarge, [&](BatchRequest& r) { r.holeFill = holeFill; });
}
BatchRequest Increase(uint16_t newSize) {
  return Request(Operation::Increase, [&](BatchRequest& r) { r.newSize = newSize; });
}
BatchRequest Thick(const ThickSettings& settings) {
  return Request(Operation::Thick, [&](BatchRequest& r) { r.thick = settings; });
}

// Turns the test parameter into a request and runs it on the given fixture, whose input and faults
// must be set before the call. The last return is reached only by a value outside the enumerators.
BatchResult RunStream(Op op, JobFixture& f) {
  switch (op) {
    case Op::Negate:
      return f.Run(Negate());
    case Op::Flip:
      return f.Run(Flip());
    case Op::Rotate:
      return f.Run(Rotate(false));
    case Op::RotateExceptions:
      return f.Run(Rotate(true));
  }
  return {};
}

// Joins glyphs end to end. The pieces may be shorter than a glyph, which is how the tests make a
// font with an incomplete last glyph.
Bytes Concat(const std::vector<Bytes>& glyphs) {
  Bytes all;
  for (const Bytes& g : glyphs) all.insert(all.end(), g.begin(), g.end());
  return all;
}

TEST(NegateFontTest, InvertsEveryByteAndCountsBeforeWriting) {
  JobFixture f(16);
  f.io.input = PatternGlyphs(f.geometry, 3);
  ASSERT_EQ(f.Run(Negate()).kind, Kind::Finished);
  EXPECT_EQ(f.OutputGlyphs(), Inverted(f.io.input));
  // The header takes 64 bytes and a glyph 32. The first count sees the header alone, so glyph n is
  // counted while the output still ends with glyph n - 1.
  EXPECT_EQ(f.io.outputAtCount, (std::vector<size_t>{64 + 0, 64 + 32, 64 + 64}));
}

TEST(NegateFontTest, PaperBecomesInkAndTwiceRestores) {
  JobFixture f(24);
  f.io.input = Concat({Bytes(72, kPaperByte), PatternGlyph(f.geometry, 9)});
  ASSERT_EQ(f.Run(Negate()).kind, Kind::Finished);
  EXPECT_EQ(f.OutputGlyph(1), Bytes(72, kInkByte));

  // The first output, without its header, is the input of a new fixture. Inverting a second time
  // must give back the first input, the pattern glyph included.
  JobFixture again(24);
  again.io.input = f.OutputGlyphs();
  ASSERT_EQ(again.Run(Negate()).kind, Kind::Finished);
  EXPECT_EQ(again.OutputGlyphs(), f.io.input);
}

TEST(FlipFontTest, RowsChangePlaces) {
  JobFixture f(24);
  const Bytes glyph = PatternGlyph(f.geometry, 5);
  f.io.input = glyph;
  ASSERT_EQ(f.Run(Flip()).kind, Kind::Finished);
  const Bytes out = f.OutputGlyph(1);
  for (int r = 0; r < 24; ++r) EXPECT_EQ(Row(out, 24, r), Row(glyph, 24, 23 - r)) << r;
  // The same rule once more with plain numbers, 23 - 18 = 5, so that it does not depend on the
  // formula in the loop.
  EXPECT_EQ(Row(out, 24, 18), Row(glyph, 24, 5));
  EXPECT_EQ(f.io.outputAtCount, (std::vector<size_t>{64 + 0}));
}

TEST(FlipFontTest, SymmetricGlyphUnchanged) {
  JobFixture f(16);
  // Drawn so that row r equals row 15 - r: rows 0 and 15 hold the two corner dots, rows 1 and 14
  // the same pair. Swapping equal rows must change nothing.
  const GlyphBuffer b =
      DrawGlyph(f.geometry, {"#..............#", ".##", "...#", "...#", ".##", "", "", "", "", "",
                             "", ".##", "...#", "...#", ".##", "#..............#"});
  f.io.input = test_support::GlyphBytes(f.geometry, b);
  ASSERT_EQ(f.Run(Flip()).kind, Kind::Finished);
  EXPECT_EQ(f.OutputGlyphs(), f.io.input);
}

// No input at all must not be taken for a partial glyph and filled up with paper. The run finishes
// normally, writes no glyph and counts none.
TEST(StreamTest, EmptyFontGivesNoGlyphs) {
  for (Op op : {Op::Negate, Op::Flip, Op::Rotate, Op::RotateExceptions}) {
    JobFixture f(16);
    EXPECT_EQ(RunStream(op, f).kind, Kind::Finished);
    EXPECT_TRUE(f.OutputGlyphs().empty());
    EXPECT_TRUE(f.io.outputAtCount.empty());
  }
}

// Two whole glyphs and 10 bytes: the third glyph is the 10 bytes and paper,
// transformed, whatever the buffers held before.
TEST(StreamTest, FinalPartialGlyphIsCompletedWithPaper) {
  const GlyphGeometry g = GlyphGeometry::ForWidth(16);
  const Bytes whole = PatternGlyphs(g, 2);
  Bytes partial = PatternGlyph(g, 3);
  partial.resize(10);
  // The 10 bytes are the first five rows. Bytes 10 to 31 become paper, which gives a full glyph
  // from which the expected results can be worked out.
  Bytes padded = partial;
  padded.resize(32, kPaperByte);

  struct Case {
    Op op;
    Bytes third;
  };
  Bytes flipped(32);
  // Two bytes make a row. Rows 0 to 4, which hold the data, land in rows 15 to 11, and the added
  // paper comes out on top.
  for (int r = 0; r < 16; ++r) std::memcpy(&flipped[2 * r], &padded[2 * (15 - r)], 2);
  const Case cases[] = {
      {Op::Negate, Inverted(padded)},
      {Op::Flip, flipped},
      {Op::Rotate, TurnedLeft(g, padded)},
      {Op::RotateExceptions, TurnedRight(g, padded)},  // glyph 3 is turned right
  };
  for (const Case& c : cases) {
    JobFixture f(16);
    f.io.input = Concat({whole, partial});
    EXPECT_EQ(RunStream(c.op, f).kind, Kind::Finished);
    // Two whole glyphs and the completed one make 3 x 32 = 96 bytes. The number printed on failure
    // is the operation's place in the enum, from 0 for Negate to 3 for RotateExceptions.
    EXPECT_EQ(f.OutputGlyphs().size(), 96u) << int(c.op);
    EXPECT_EQ(Picture16(f.OutputGlyph(3)), Picture16(c.third)) << int(c.op);
  }
}

// One fault and the state in which the run must end. Calls are counted from 0, and outputBytes
// includes the 64-byte header: 64 + 48 means the header, one 16 x 16 glyph and half of the next.
struct FaultCase {
  const char* name;
  int failReadAt, failWriteAt, shortWriteAt;
  Kind kind;
  uint16_t error;
  size_t outputBytes;
};

// The case's faults, each failing with `dosError`.
void SetFaults(JobFixture& f, const FaultCase& c, uint16_t dosError) {
  f.io.failReadAt = c.failReadAt;
  f.io.failWriteAt = c.failWriteAt;
  f.io.shortWriteAt = c.shortWriteAt;
  // The code comes back in the result only when a call fails. A short write is expected to give
  // ShortWrite with error 0, whatever is set here.
  f.io.dosError = dosError;
}

// The run ended as the case says, its output cut where the case says.
void ExpectEnded(JobFixture& f, const BatchResult& r, const FaultCase& c) {
  // The three checks are independent, so a wrong kind does not hide a wrong output size. The name
  // tells which row of the table failed.
  EXPECT_EQ(r.kind, c.kind) << c.name;
  EXPECT_EQ(r.error, c.error) << c.name;
  EXPECT_EQ(f.io.output().size(), c.outputBytes) << c.name;
}

// Runs one fault table for each of the four stream operations, since a fault must end them all in
// the same way.
class StreamFaultTest : public ::testing::TestWithParam<Op> {};

TEST_P(StreamFaultTest, FaultsEndTheRun) {
  // Write 0 is the header; glyph n goes out in write n.
  const FaultCase cases[] = {
      {"first read fails", 0, kNever, kNever, Kind::FileError, 30, 64 + 0},
      {"third read fails", 2, kNever, kNever, Kind::FileError, 30, 64 + 64},
      {"second write fails", kNever, 2, kNever, Kind::FileError, 30, 64 + 32},
      {"second write short", kNever, kNever, 2, Kind::ShortWrite, 0, 64 + 48},
  };
  // When read 2 fails, glyphs 1 and 2 are already out, which makes 64 + 64. A write 2 that fails
  // adds nothing to 64 + 32, while a short one leaves 16 of its 32 bytes, which makes 64 + 48.
  for (const FaultCase& c : cases) {
    JobFixture f(16);
    f.io.input = PatternGlyphs(f.geometry, 4);
    SetFaults(f, c, 30);
    const BatchResult r = RunStream(GetParam(), f);
    ExpectEnded(f, r, c);
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamFaultTest,
                         ::testing::Values(Op::Negate, Op::Flip, Op::Rotate, Op::RotateExceptions),
                         [](const auto& info) { return std::string(OpName(info.param)); });

// Glyph numbers, counted from 1, that a rotation with exceptions must copy unchanged: eight single
// ones and the run from 42 to 59, 26 together.
std::set<int> UnturnedUnderExceptions() {
  std::set<int> s = {28, 33, 36, 37, 104, 105, 106, 107};
  for (int n = 42; n <= 59; ++n) s.insert(n);
  return s;
}

TEST(RotateFontTest, ExceptionListOnAFontOf110Glyphs) {
  const GlyphGeometry g = GlyphGeometry::ForWidth(16);
  const std::set<int> unturned = UnturnedUnderExceptions();
  for (bool exceptions : {false, true}) {
    JobFixture f(16);
    // 110 glyphs go past 107, the last number in the set, so glyphs 108 to 110 show that turning
    // starts again after it.
    f.io.input = PatternGlyphs(g, 110);
    ASSERT_EQ(f.Run(Rotate(exceptions)).kind, Kind::Finished);
    // This must hold before the loop reads glyphs up to number 110, so a wrong size ends the test
    // here.
    ASSERT_EQ(f.OutputGlyphs().size(), 110u * 32);
    EXPECT_EQ(f.io.outputAtCount.size(), 110u);
    for (int n = 1; n <= 110; ++n) {
      const Bytes in = PatternGlyph(g, n);
      Bytes expected = TurnedLeft(g, in);
      // The left turn is the default and the two exceptions replace it. Glyphs 2 and 3 are not in
      // the unturned set, so the order of these two lines does not matter.
      if (exceptions && (n == 2 || n == 3)) expected = TurnedRight(g, in);
      if (exceptions && unturned.count(n)) expected = in;
      EXPECT_EQ(Picture16(f.OutputGlyph(n)), Picture16(expected))
          << "glyph " << n << (exceptions ? " with exceptions" : "");
    }
  }
}

// A single corner dot shows the direction without the turning helpers. Glyph 1 turns left and
// sends (0, 0) to (15, 0); glyph 2 is an exception, turns right and sends it to (0, 15). Dots are
// given as row, then column.
TEST(RotateFontTest, CornerDotOfGlyphTwo) {
  JobFixture f(16);
  const GlyphBuffer dot = DrawGlyph(f.geometry, {"#"});
  const Bytes glyph = test_support::GlyphBytes(f.geometry, dot);
  f.io.input = Concat({glyph, glyph});
  ASSERT_EQ(f.Run(Rotate(true)).kind, Kind::Finished);
  EXPECT_EQ(test_support::InkDots(f.geometry, f.OutputGlyph(1).data()),
            (std::vector<test_support::Dot>{{15, 0}}));
  EXPECT_EQ(test_support::InkDots(f.geometry, f.OutputGlyph(2).data()),
            (std::vector<test_support::Dot>{{0, 15}}));
}

TEST(RotateFontTest, FourRunsRestore) {
  JobFixture first(24);
  first.io.input = PatternGlyphs(first.geometry, 5);
  Bytes font = first.io.input;
  // Four quarter turns make a full one. Each run takes the output of the run before, so a dot
  // dropped in one of them is still missing at the end.
  for (int run = 0; run < 4; ++run) {
    JobFixture f(24);
    f.io.input = font;
    ASSERT_EQ(f.Run(Rotate(false)).kind, Kind::Finished);
    font = f.OutputGlyphs();
  }
  EXPECT_EQ(font, first.io.input);
}

// The full-layout glyphs that the compact layout leaves out, as first and last.
const std::vector<std::pair<int, int>> kHoleRanges = {
    {109, 119}, {128, 135}, {143, 153}, {169, 175},  {184, 187},   {189, 203},
    {214, 220}, {247, 252}, {279, 282}, {366, 376},  {463, 470},   {495, 502},
    {527, 564}, {598, 612}, {646, 658}, {691, 1410}, {4377, 4418},
};

// One flag for each glyph number. The extra element lets the number, counted from 1, serve as the
// index, and element 0 stays false. Both ends of a range belong to it, hence the <= in the loop.
std::vector<bool> HoleGlyphs() {
  std::vector<bool> hole(kFullLayoutGlyphs + 1, false);
  for (auto [first, last] : kHoleRanges) {
    for (int n = first; n <= last; ++n) hole[n] = true;
  }
  return hole;
}

// A small glyph keeps the 7802-glyph runs quick.
constexpr uint16_t kSmallWidth = 8;
// Bytes in a glyph of kSmallWidth dots: 8 rows of one byte. The two constants must change
// together, since the expected sizes are worked out from this one.
constexpr uint32_t kSmallGlyph = 8;

Bytes OutputGlyphAfterHeader(const JobFixture& f, uint32_t n) { return f.OutputGlyph(n); }

TEST(EnlargeLayoutTest, WalksTheTable) {
  // Both fills are tried, because with paper alone a hole could not be told from a glyph that was
  // simply left blank.
  for (uint8_t fill : {kPaperByte, kInkByte}) {
    JobFixture f(kSmallWidth, 0);
    f.io.input = PatternGlyphs(f.geometry, kCompactLayoutGlyphs);
    // Copied before the run, because a run can rewrite the fixture's header, as the increase tests
    // show.
    const FontHeader before = f.header;
    ASSERT_EQ(f.Run(Enlarge(fill)).kind, Kind::Finished);
    ASSERT_EQ(f.io.output().size(), kHeaderBytes + kFullLayoutGlyphs * kSmallGlyph);

    FontHeader expectedHeader = before;
    // The layout byte is the one header byte that may differ. It becomes 1, the value that Enlarge
    // itself refuses because such a file has no holes.
    expectedHeader[kLayoutOffset] = 1;
    EXPECT_TRUE(std::equal(expectedHeader.begin(), expectedHeader.end(), f.io.output().begin()));

    const std::vector<bool> hole = HoleGlyphs();
    // The next compact glyph to expect, which moves on only at places outside the holes. Output
    // 108 takes input 108, outputs 109 to 119 take the fill, and output 120 takes input 109.
    uint32_t nextInput = 1;
    for (uint32_t n = 1; n <= kFullLayoutGlyphs; ++n) {
      const Bytes expected =
          hole[n] ? Bytes(kSmallGlyph, fill) : PatternGlyph(f.geometry, nextInput++);
      ASSERT_EQ(OutputGlyphAfterHeader(f, n), expected) << "output glyph " << n;
    }
    // The ranges cover 928 glyphs, so 7802 - 928 = 6874 inputs must have been used. A wrong range
    // in the table would show here even if the glyphs matched.
    EXPECT_EQ(nextInput - 1, kCompactLayoutGlyphs);
  }
}

TEST(EnlargeLayoutTest, KnownCellsAndCountsAfterWriting) {
  JobFixture f(16, 2);
  f.io.input = PatternGlyphs(f.geometry, kCompactLayoutGlyphs);
  ASSERT_EQ(f.Run(Enlarge(kPaperByte)).kind, Kind::Finished);
  EXPECT_EQ(OutputGlyphAfterHeader(f, 108), PatternGlyph(f.geometry, 108));
  for (int n = 109; n <= 119; ++n) EXPECT_EQ(OutputGlyphAfterHeader(f, n), Bytes(32, kPaperByte));
  EXPECT_EQ(OutputGlyphAfterHeader(f, 120), PatternGlyph(f.geometry, 109));
  // The last hole ends at 4418. The 3384 glyphs from 4419 to 7802 are therefore the tail of the
  // input, which starts at 6874 - 3384 + 1 = 3491.
  EXPECT_EQ(OutputGlyphAfterHeader(f, 4419), PatternGlyph(f.geometry, 6874 - 3384 + 1));
  EXPECT_EQ(OutputGlyphAfterHeader(f, 7802), PatternGlyph(f.geometry, 6874));
  ASSERT_EQ(f.io.outputAtCount.size(), size_t{kFullLayoutGlyphs});
  // Holes are counted like copies, and each count follows its write: the first sees 64 + 32 bytes,
  // the last 64 + 7802 x 32.
  for (size_t i = 0; i < f.io.outputAtCount.size(); ++i) {
    ASSERT_EQ(f.io.outputAtCount[i], kHeaderBytes + (i + 1) * 32) << i;
  }
}

TEST(EnlargeLayoutTest, CompactLayoutBytesAcceptedFullRefused) {
  for (int layout : {0, 2, 255, 1}) {
    JobFixture f(kSmallWidth, static_cast<uint8_t>(layout));
    // Ten glyphs are enough, because input that runs out is replaced by paper and the output still
    // gets its full size.
    f.io.input = PatternGlyphs(f.geometry, 10);
    const BatchResult r = f.Run(Enlarge(kPaperByte));
    // Of the values tried, 1 alone means the full layout. The refusal must come before any read or
    // write, so not even the header goes out.
    if (layout == 1) {
      EXPECT_EQ(r.kind, Kind::Refused);
      EXPECT_STREQ(r.message, "This font file cannot be enLarged.  It has no holes.\r\n");
      EXPECT_TRUE(f.io.output().empty());
      EXPECT_EQ(f.io.reads, 0);
    } else {
      EXPECT_EQ(r.kind, Kind::Finished) << layout;
      EXPECT_EQ(f.io.output().size(), kHeaderBytes + kFullLayoutGlyphs * kSmallGlyph) << layout;
    }
  }
}

TEST(EnlargeLayoutTest, ExtraInputGlyphsAreNotRead) {
  JobFixture f(kSmallWidth, 0);
  f.io.input = PatternGlyphs(f.geometry, kCompactLayoutGlyphs + 5);
  ASSERT_EQ(f.Run(Enlarge(kPaperByte)).kind, Kind::Finished);
  EXPECT_EQ(f.io.output().size(), kHeaderBytes + kFullLayoutGlyphs * kSmallGlyph);
  // Reading stops after 6874 x 8 = 54992 bytes although five more glyphs follow: the layout table
  // decides when the run ends, not the end of the input.
  EXPECT_EQ(f.io.inputPosition, size_t{kCompactLayoutGlyphs} * kSmallGlyph);
}

// 100 whole glyphs and 3 bytes: glyph 101 is the 3 bytes and paper, the
// copies after it are paper; the holes still take their fill.
TEST(EnlargeLayoutTest, ShortInputGivesPaperGlyphs) {
  JobFixture f(kSmallWidth, 0);
  Bytes tail = PatternGlyph(f.geometry, 101);
  f.io.input = Concat({PatternGlyphs(f.geometry, 100), Bytes(tail.begin(), tail.begin() + 3)});
  // Ink as the fill keeps holes apart from missing input, which comes out as paper. Output 108 is
  // the last copy before the first hole, 109 the hole's first glyph and 120 the first copy after
  // it.
  ASSERT_EQ(f.Run(Enlarge(kInkByte)).kind, Kind::Finished);
  ASSERT_EQ(f.io.output().size(), kHeaderBytes + kFullLayoutGlyphs * kSmallGlyph);
  EXPECT_EQ(OutputGlyphAfterHeader(f, 100), PatternGlyph(f.geometry, 100));
  Bytes partial(kSmallGlyph, kPaperByte);
  std::copy_n(tail.begin(), 3, partial.begin());
  EXPECT_EQ(OutputGlyphAfterHeader(f, 101), partial);
  EXPECT_EQ(OutputGlyphAfterHeader(f, 108), Bytes(kSmallGlyph, kPaperByte));
  EXPECT_EQ(OutputGlyphAfterHeader(f, 109), Bytes(kSmallGlyph, kInkByte));
  EXPECT_EQ(OutputGlyphAfterHeader(f, 120), Bytes(kSmallGlyph, kPaperByte));
  EXPECT_EQ(OutputGlyphAfterHeader(f, 7802), Bytes(kSmallGlyph, kPaperByte));
}

TEST(EnlargeLayoutTest, FaultsEndTheRun) {
  // Write 0 is the header, writes 1 to 108 the first copies, 109 the first hole.
  const FaultCase cases[] = {
      {"header write fails", kNever, 0, kNever, Kind::FileError, 19, 0},
      {"header write short", kNever, kNever, 0, Kind::ShortWrite, 0, 32},
      {"copy write fails", kNever, 5, kNever, Kind::FileError, 19, 64 + 4 * 8},
      {"copy write short", kNever, kNever, 5, Kind::ShortWrite, 0, 64 + 4 * 8 + 4},
      {"hole write fails", kNever, 109, kNever, Kind::FileError, 19, 64 + 108 * 8},
      {"hole write short", kNever, kNever, 110, Kind::ShortWrite, 0, 64 + 109 * 8 + 4},
      {"read fails", 3, kNever, kNever, Kind::FileError, 19, 64 + 3 * 8},
  };
  for (const FaultCase& c : cases) {
    JobFixture f(kSmallWidth, 0);
    // 200 glyphs reach beyond the first hole, so writes 109 and 110 are hole writes in the middle
    // of a run and not the effect of an input that has ended.
    f.io.input = PatternGlyphs(f.geometry, 200);
    SetFaults(f, c, 19);
    const BatchResult r = f.Run(Enlarge(kPaperByte));
    ExpectEnded(f, r, c);
    // A glyph counts only when it is written whole, and the division drops a half one: 64 + 4 x 8
    // + 4 bytes give 4. A header cut at 32 bytes is handled apart, because the unsigned
    // subtraction would wrap.
    const size_t wholeGlyphs = f.io.output().size() < 64 ? 0 : (f.io.output().size() - 64) / 8;
    EXPECT_EQ(f.io.outputAtCount.size(), wholeGlyphs) << c.name;
  }
}

TEST(IncreaseBoxTest, SixteenToTwentyFour) {
  JobFixture f(16);
  f.io.input = PatternGlyphs(f.geometry, 3);
  const FontHeader before = f.header;
  ASSERT_EQ(f.Run(Increase(24)).kind, Kind::Finished);
  ASSERT_EQ(f.io.output().size(), 64u + 3 * 72);

  FontHeader expectedHeader = before;
  // Width, height and bytes per glyph must follow the new box, 24 rows of 3 bytes being 72. The
  // rest of the header stays, and the fixture's own header must show the same change as the file.
  SetHeaderWord(expectedHeader, kWidthOffset, 24);
  SetHeaderWord(expectedHeader, kHeightOffset, 24);
  SetHeaderWord(expectedHeader, kBytesPerGlyphOffset, 72);
  EXPECT_TRUE(std::equal(expectedHeader.begin(), expectedHeader.end(), f.io.output().begin()));
  EXPECT_EQ(f.header, expectedHeader);

  for (uint32_t n = 1; n <= 3; ++n) {
    const Bytes old = PatternGlyph(f.geometry, n);
    const Bytes out = f.OutputGlyph(n, 72);
    // The old glyph keeps its place at the top left. Rows 0 to 15 are its two bytes and one byte
    // of paper, 0xFF, and rows 16 to 23 are paper throughout.
    for (int r = 0; r < 24; ++r) {
      const Bytes expected =
          r < 16 ? Bytes{old[2 * r], old[2 * r + 1], 0xFF} : Bytes{0xFF, 0xFF, 0xFF};
      EXPECT_EQ(Row(out, 24, r), expected) << "glyph " << n << " row " << r;
    }
  }
  EXPECT_EQ(f.io.outputAtCount, (std::vector<size_t>{64 + 72, 64 + 144, 64 + 216}));
}

TEST(IncreaseBoxTest, SizesAndPlacement) {
  struct Case {
    uint16_t from, to;
    uint16_t bytesPerGlyph;
  };
  // Bytes per glyph are rows times bytes per row: 56 x 7 = 392, 64 x 8 = 512 and 32 x 4 = 128. The
  // step from 8 to 64 widens a row from one byte to eight.
  const Case cases[] = {{48, 56, 392}, {48, 64, 512}, {8, 64, 512}, {16, 32, 128}};
  for (const Case& c : cases) {
    JobFixture f(c.from);
    f.io.input = PatternGlyphs(f.geometry, 2);
    ASSERT_EQ(f.Run(Increase(c.to)).kind, Kind::Finished);
    EXPECT_EQ(HeaderWord(f.header, kBytesPerGlyphOffset), c.bytesPerGlyph);
    const GlyphGeometry larger = GlyphGeometry::ForWidth(c.to);
    // The second glyph is compared because its place in the output depends on the new glyph size
    // as well.
    const Bytes old = PatternGlyph(f.geometry, 2);
    Bytes placed(c.bytesPerGlyph, kPaperByte);
    // Each dot keeps its row and column but is read with the old geometry and set with the larger
    // one, so the check does not depend on how a row's bytes are widened.
    for (int r = 0; r < c.from; ++r) {
      for (int col = 0; col < c.from; ++col) {
        if (IsInk(f.geometry, old.data(), r, col))
          test_support::SetInk(larger, placed.data(), r, col);
      }
    }
    EXPECT_EQ(Picture(larger, f.OutputGlyph(2, c.bytesPerGlyph).data()),
              Picture(larger, placed.data()))
        << c.from << " to " << c.to;
  }
}

TEST(IncreaseBoxTest, RefusalsInOrder) {
  const char* holes =
      "This file has holes, so it cannot be Increased in box size.\r\n"
      "Please use /L to enLarge the file so that it has extra\r\n"
      "character boxes available to be filled.\r\n";
  const char* size =
      "The new requested character box size is not larger than the\r\n"
      "font file it will be filled with.\r\n";
  struct Case {
    uint16_t width;
    uint8_t layout;
    uint16_t newSize;
    const char* message;
  };
  // The case 24, 0, 24 breaks both rules, holes and size, and must get the holes message, which
  // fixes the order of the checks. The last four have no holes, and they show that an equal size
  // is refused just like a smaller one.
  const Case cases[] = {
      {16, 0, 24, holes}, {16, 2, 24, holes}, {24, 0, 24, holes}, {24, 1, 24, size},
      {32, 1, 24, size},  {64, 1, 64, size},  {64, 1, 56, size},
  };
  for (const Case& c : cases) {
    JobFixture f(c.width, c.layout);
    f.io.input = PatternGlyphs(f.geometry, 2);
    const FontHeader before = f.header;
    const BatchResult r = f.Run(Increase(c.newSize));
    EXPECT_EQ(r.kind, Kind::Refused);
    EXPECT_STREQ(r.message, c.message) << c.width << " " << int(c.layout) << " " << c.newSize;
    EXPECT_TRUE(f.io.output().empty());
    // A run that succeeds changes this header, so a refusal has to come before that change.
    EXPECT_EQ(f.header, before);
  }
}

TEST(IncreaseBoxTest, PartialGlyphDroppedAndRepeatAddsMargins) {
  JobFixture f(16);
  const GlyphBuffer corner = DrawGlyph(f.geometry, {"##", "#"});
  Bytes input = test_support::GlyphBytes(f.geometry, corner);
  // One whole glyph and 20 bytes of ink. Unlike negate, flip and rotate, increase drops the
  // incomplete glyph, so a single glyph of 72 bytes comes out.
  input.resize(32 + 20, 0x00);
  f.io.input = input;
  ASSERT_EQ(f.Run(Increase(24)).kind, Kind::Finished);
  ASSERT_EQ(f.io.output().size(), 64u + 72);

  // Enlarging the result again, from 24 to 40, adds margin only at the right and the bottom, so
  // the three dots keep their coordinates. A glyph of 40 rows with 5 bytes each takes 200 bytes.
  JobFixture again(24);
  again.io.input.assign(f.io.output().begin() + 64, f.io.output().end());
  ASSERT_EQ(again.Run(Increase(40)).kind, Kind::Finished);
  const GlyphGeometry g40 = GlyphGeometry::ForWidth(40);
  EXPECT_EQ(test_support::InkDots(g40, again.OutputGlyph(1, 200).data()),
            (std::vector<test_support::Dot>{{0, 0}, {0, 1}, {1, 0}}));
}

TEST(IncreaseBoxTest, FaultsEndTheRun) {
  // Write 0 is the header; a glyph write that fails is told by its error code
  // (an I/O error is no full disk), one that falls short as a full disk.
  const FaultCase cases[] = {
      {"header write fails", kNever, 0, kNever, Kind::FileError, 29, 0},
      {"header write short", kNever, kNever, 0, Kind::ShortWrite, 0, 32},
      {"glyph write fails", kNever, 2, kNever, Kind::FileError, 29, 64 + 72},
      {"glyph write short", kNever, kNever, 2, Kind::ShortWrite, 0, 64 + 72 + 36},
      {"read fails", 1, kNever, kNever, Kind::FileError, 29, 64 + 72},
  };
  // Read 1 fails when glyph 1 is already out, which leaves 64 + 72 bytes. A short glyph write
  // leaves half of its 72 bytes, 36, behind the glyph before it.
  for (const FaultCase& c : cases) {
    JobFixture f(16);
    f.io.input = PatternGlyphs(f.geometry, 4);
    SetFaults(f, c, 29);
    const BatchResult r = f.Run(Increase(24));
    ExpectEnded(f, r, c);
  }
}

// Outlines of 16 x 16 glyphs, drawn. Rows not drawn are paper.
struct OutlineCase {
  const char* name;
  ThickSettings settings;
  std::vector<std::string> glyph, overlay, expected;
};

// Only # sets ink; the other characters just hold a place, so a row can stop after its last dot.
// Callers keep to 16 rows of 16 characters, as the sizes are not checked here.
GlyphBuffer Draw16(const std::vector<std::string>& rows) {
  const GlyphGeometry g = GlyphGeometry::ForWidth(16);
  GlyphBuffer b = test_support::PaperGlyph(g);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] == '#') test_support::SetInk(g, b.bytes, int(r), int(c));
    }
  }
  return b;
}

class OutlineTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineTest, Outline) {
  const OutlineCase& c = GetParam();
  const GlyphGeometry g = GlyphGeometry::ForWidth(16);
  GlyphBuffers b;
  b.current = Draw16(c.glyph);
  b.overlay = Draw16(c.overlay);
  // The work buffer starts as ink, so a place that OutlineGlyph does not write itself shows up in
  // the comparison.
  std::memset(b.work.bytes, 0x00, sizeof b.work.bytes);
  OutlineGlyph(g, b, c.settings);
  EXPECT_EQ(Picture(g, b.work), Picture(g, Draw16(c.expected)));
}

// A solid square of three dots a side, in rows and columns 6 to 8, with room around it for the
// outline, the depth and the move.
const std::vector<std::string> kBlock = {"", "",          "",          "",         "",
                                         "", "......###", "......###", "......###"};

// With no settings a dot turns into the eight dots around it. A move shifts the glyph four down
// and four right first, so a dot in column 12 would land in column 16 and is lost, while one at
// (3, 11) arrives at (7, 15). The corner and edge cases record what remains when part of the walk
// falls outside the box.
const OutlineCase kOutlineCases[] = {
    {"Empty", {}, {}, {}, {}},
    {"EmptyWithOverlay",
     {.overlay = true},
     {},
     {"#", ".##", "", "", "", "", "", "", "", "", "", "", "", "", "", "...............#"},
     {"#", ".##", "", "", "", "", "", "", "", "", "", "", "", "", "", "...............#"}},
    {"SingleDot",
     {},
     {"", "", "", "", "", "", "", ".......#"},
     {},
     {"", "", "", "", "", "", "......###", "......#.#", "......###"}},
    {"Block",
     {},
     kBlock,
     {},
     {"", "", "", "", "", ".....#####", ".....#...#", ".....#...#", ".....#...#", ".....#####"}},
    {"BlockDepth2",
     {.depth = 2},
     kBlock,
     {},
     {"", "", "", "", "", ".....#####", ".....#...#", ".....#...##", ".....#...###", ".....#######",
      ".......#####", "........####"}},
    {"BlockMoved",
     {.move = true},
     kBlock,
     {},
     {"", "", "", "", "", "", "", "", "", ".........#####", ".........#...#", ".........#...#",
      ".........#...#", ".........#####"}},
    {"BlockShadow",
     {.move = true, .shadow = true},
     kBlock,
     {},
     {"", "", "", "", "", "", "......###", "......###", "......###", ".........#####",
      ".........#...#", ".........#...#", ".........#...#", ".........#####"}},
    {"MovedOutOfTheBox", {.move = true}, {"", "", "", "............#"}, {}, {}},
    {"MovedToTheEdge",
     {.move = true},
     {"", "", "", "...........#"},
     {},
     {"", "", "", "", "", "", "..............##", "..............##"}},
    {"TopLeftCorner", {}, {"#"}, {}, {"#"}},
    {"RightEdge",
     {},
     {"", "", "", "", "", "", "", "...............#"},
     {},
     {"", "", "", "", "", "", "..............##", "..............##"}},
    {"OverlayOnInkCleared",
     {.overlay = true},
     {"", "", "", "", "", "", "", ".......#"},
     {"", "", "", "", "", "", "", ".......#....#"},
     {"", "", "", "", "", "", "......###", "......#.#...#", "......###"}},
};

INSTANTIATE_TEST_SUITE_P(Thick, OutlineTest, ::testing::ValuesIn(kOutlineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The outline is the walk of one-dot shifts and merges, edge losses included;
// the word-per-row path for boxes up to 64 dots must agree with it exactly.
void OutlineByShifts(const GlyphGeometry& g, GlyphBuffers& b, const ThickSettings& s) {
  using D = Direction;
  // A step moves the glyph by one dot and adds it to the outline at the new place. Dots pushed
  // over the edge do not come back on later steps, so the order of the steps affects the result
  // near the edges.
  auto step = [&](Direction d) {
    Shift(g, b.current, d);
    MergeInk(g, b.work, b.current);
  };
  // A shadow needs the glyph as it was before the move, so the copy is taken first. Without a
  // shadow it is taken after the move, and no trace of the old place remains.
  if (s.shadow) CopyCurrentToWork(g, b);
  for (int i = 0; s.move && i < 4; ++i) Shift(g, b.current, D::Down);
  for (int i = 0; s.move && i < 4; ++i) Shift(g, b.current, D::Right);
  if (!s.shadow) CopyCurrentToWork(g, b);
  // Goes round the glyph: left, up left, up, up right, right, down right. The steps after the
  // depth add down, down left and left again.
  for (Direction m : {D::Left, D::Up, D::Right, D::Right, D::Down, D::Down}) step(m);
  // Draws out the lower right side. With depth 2 the glyph goes from one dot down and right to
  // three, right before down, then returns left before up, so both sides of the diagonal are
  // filled.
  for (int k = 0; k < s.depth; ++k) step(D::Right), step(D::Down);
  for (int k = 0; k < s.depth; ++k) step(D::Left), step(D::Up);
  for (Direction m : {D::Left, D::Left, D::Up}) step(m);
  // This shift is not merged. It brings the glyph from one dot left of its place back to it, where
  // it is then cut out.
  Shift(g, b.current, D::Right);
  if (s.overlay) MergeInk(g, b.work, b.overlay);
  // After the merge every dot of the glyph is ink, whether or not the outline or the overlay had
  // reached it, so the toggle turns exactly those dots to paper. That is why the overlay has to be
  // merged before.
  MergeInk(g, b.work, b.current);
  ToggleInk(g, b.work, b.current);
}

TEST(OutlineGlyphTest, AgreesWithTheShiftWalkForEveryBoxSize) {
  uint32_t seed = 12345;
  auto random = [&seed] {
    // The fixed seed gives the same glyphs on each run. The byte is taken from bits 16 to 23,
    // because the lowest bits of such a generator repeat after a few steps.
    seed = seed * 1103515245 + 12345;
    return static_cast<uint8_t>(seed >> 16);
  };
  // Widths 72 and 80 are beyond the word-per-row path, so the way taken for larger boxes is
  // compared as well.
  for (uint16_t width = 8; width <= 80; width += 8) {
    const GlyphGeometry g = GlyphGeometry::ForWidth(width);
    for (int variant = 0; variant < 24; ++variant) {
      // The values are move, shadow, depth and overlay. Shadow is set only together with move, and
      // the depth runs from 0 to 9.
      const ThickSettings s{(variant & 1) != 0, (variant & 3) == 3, uint8_t(variant % 10),
                            (variant & 4) != 0};
      GlyphBuffers fast;
      for (uint8_t& byte : fast.current.bytes) byte = random() | random();  // mostly paper
      // Paper rows above and below the ink, a few of them at the edges.
      const int top = variant % 7, bottom = variant % 5;
      // Variant 13 has 6 paper rows on top and 3 below, which in a box of 8 rows leaves no ink at
      // all, so an empty glyph is tried too.
      for (int r = 0; r < width; ++r) {
        if (r < top || r >= width - bottom) {
          std::memset(fast.current.bytes + r * g.bytesPerRow, kPaperByte, g.bytesPerRow);
        }
      }
      for (uint8_t& byte : fast.overlay.bytes) byte = random() | random() | random();
      // Copied once the glyph and the overlay are filled in, so that both ways start from the same
      // buffers.
      GlyphBuffers slow = fast;
      OutlineGlyph(g, fast, s);
      OutlineByShifts(g, slow, s);
      ASSERT_EQ(Picture(g, fast.work), Picture(g, slow.work)) << width << " " << variant;
      // The glyph is compared as well as the outline, since both ways must leave it in its moved
      // place with the same dots lost.
      ASSERT_EQ(Picture(g, fast.current), Picture(g, slow.current)) << width << " " << variant;
    }
  }
}

// The planned kernel in each instruction set, forced, against the shift walk:
// every box it serves, every setting, random glyphs with paper rows at the
// edges, a glyph of ink and one with ink only along the box's edges.
class OutlineKernelIsaTest : public ::testing::TestWithParam<VectorIsa> {};

TEST_P(OutlineKernelIsaTest, AgreesWithTheShiftWalk) {
  // AVX2 instructions would stop the program on a processor without them, so that instance is
  // skipped there.
  if (GetParam() == VectorIsa::Avx2 && MachineVectorIsa() != VectorIsa::Avx2) {
    GTEST_SKIP() << "no AVX2 on this machine";
  }
  uint32_t seed = 777;
  auto random = [&seed] {
    seed = seed * 1103515245 + 12345;
    return static_cast<uint8_t>(seed >> 16);
  };
  for (uint16_t width = 8; width <= 64; width += 8) {
    const GlyphGeometry g = GlyphGeometry::ForWidth(width);
    ASSERT_TRUE(OutlineKernel::Serves(g));
    // Every setting: move, shadow and overlay each on and off, every depth.
    for (int variant = 0; variant < 80 * 4; ++variant) {
      // Four variants in a row share one setting. Its low three bits are move, shadow and overlay,
      // and the rest is the depth: setting 13 means move and overlay with depth 1, and setting 79
      // ends at depth 9.
      const int setting = variant / 4;
      const ThickSettings s{(setting & 1) != 0, (setting & 2) != 0, uint8_t(setting / 8),
                            (setting & 4) != 0};
      GlyphBuffers slow;
      for (uint8_t& byte : slow.current.bytes) byte = random() | random();
      for (uint8_t& byte : slow.overlay.bytes) byte = random() | random() | random();
      // Four glyphs per setting, by turns random, all ink, ink on the edges,
      // random with paper rows at the edges.
      const int kind = (variant % 4) + 4;
      // Kind 4 keeps the random bytes as they are; the others replace all or part of them.
      if (kind == 5) std::memset(slow.current.bytes, kInkByte, g.bytesPerGlyph);
      if (kind == 6) {
        slow.current = PaperGlyph(g);
        for (int i = 0; i < width; ++i) {
          for (Dot d : {Dot{0, i}, Dot{width - 1, i}, Dot{i, 0}, Dot{i, width - 1}}) {
            test_support::SetInk(g, slow.current.bytes, d.first, d.second);
          }
        }
      }
      if (kind == 7) {
        const int top = variant % 7, bottom = variant % 5;
        for (int r = 0; r < width; ++r) {
          if (r < top || r >= width - bottom) {
            std::memset(slow.current.bytes + r * g.bytesPerRow, kPaperByte, g.bytesPerRow);
          }
        }
      }
      // The shift walk changes its buffers in place, so the kernel gets its input from an
      // unchanged copy.
      const GlyphBuffers read = slow;
      GlyphBuffer out, moved;
      // The filler marks both buffers beyond the glyph, so the loop further down can tell if
      // anything was written there.
      std::memset(out.bytes, 0xA5, sizeof out.bytes);
      std::memset(moved.bytes, 0xA5, sizeof moved.bytes);
      // Exactly a glyph each, as at the end of a chunk: the sanitizer build
      // catches a read past it.
      const Bytes in(read.current.bytes, read.current.bytes + g.bytesPerGlyph);
      const Bytes overlay(read.overlay.bytes, read.overlay.bytes + g.bytesPerGlyph);
      OutlineKernel(g, s)(in.data(), s.overlay ? overlay.data() : nullptr, out.bytes, moved.bytes,
                          GetParam());
      OutlineByShifts(g, slow, s);
      ASSERT_EQ(Picture(g, out), Picture(g, slow.work)) << width << " " << variant;
      ASSERT_EQ(Picture(g, moved), Picture(g, slow.current)) << width << " " << variant;
      for (size_t i = g.bytesPerGlyph; i < kGlyphBufferBytes; ++i) {
        ASSERT_EQ(out.bytes[i], 0xA5) << "written past the glyph, width " << width;
        ASSERT_EQ(moved.bytes[i], 0xA5) << "written past the glyph, width " << width;
      }
      // As the batch run calls it, without the moved glyph, into exactly a
      // glyph of the output chunk.
      Bytes streamed(g.bytesPerGlyph, 0xA5);
      OutlineKernel(g, s)(in.data(), s.overlay ? overlay.data() : nullptr, streamed.data(), nullptr,
                          GetParam());
      // Leaving out the moved glyph must not change the outline, so the bytes are compared with
      // those of the first call.
      ASSERT_EQ(streamed, Bytes(out.bytes, out.bytes + g.bytesPerGlyph)) << width << " " << variant;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Isas, OutlineKernelIsaTest,
                         ::testing::Values(VectorIsa::Baseline, VectorIsa::Avx2),
                         [](const auto& info) {
                           return info.param == VectorIsa::Avx2 ? "Avx2" : "Baseline";
                         });

TEST(ThickOutlineFontTest, StreamsWholeGlyphsAndCountsAfterWriting) {
  JobFixture f(16);
  const GlyphBuffer dot = DrawGlyph(f.geometry, {"", "", "", "", "", "", "", ".......#"});
  const Bytes glyph = test_support::GlyphBytes(f.geometry, dot);
  // The third glyph has 31 of its 32 bytes and is dropped, so two glyphs come out and two are
  // counted.
  f.io.input = Concat({glyph, glyph, Bytes(glyph.begin(), glyph.begin() + 31)});
  ASSERT_EQ(f.Run(Thick({})).kind, Kind::Finished);
  ASSERT_EQ(f.OutputGlyphs().size(), 64u);
  const Bytes ring = test_support::GlyphBytes(
      f.geometry,
      DrawGlyph(f.geometry, {"", "", "", "", "", "", "......###", "......#.#", "......###"}));
  EXPECT_EQ(f.OutputGlyph(1), ring);
  EXPECT_EQ(f.OutputGlyph(2), ring);
  EXPECT_EQ(f.io.outputAtCount, (std::vector<size_t>{64 + 32, 64 + 64}));
}

// Overlay glyph 1 whole, glyph 2 a single byte, glyph 3 missing.
TEST(ThickOutlineFontTest, ShortOverlayMergesOnlyWhatWasRead) {
  JobFixture f(16);
  // A paper glyph has no outline, so the output shows exactly what was taken from the overlay.
  f.io.input = Bytes(3 * 32, kPaperByte);
  const Bytes overlay = PatternGlyph(f.geometry, 1);
  f.io.overlay = Concat({overlay, Bytes{0x0F}});
  ASSERT_EQ(f.Run(Thick({.overlay = true})).kind, Kind::Finished);
  EXPECT_EQ(f.OutputGlyph(1), overlay);
  Bytes second(32, kPaperByte);
  // Of the second overlay glyph one byte exists. The other 31 must be paper and not what the first
  // overlay glyph left in the buffer.
  second[0] = 0x0F;
  EXPECT_EQ(f.OutputGlyph(2), second);
  EXPECT_EQ(f.OutputGlyph(3), Bytes(32, kPaperByte));
  // The second read came back short: the overlay file is not asked again.
  EXPECT_EQ(f.io.overlayReads, 2);
}

TEST(ThickOutlineFontTest, FaultsEndTheRun) {
  // Has a column for overlay reads, which FaultCase lacks.
  struct Case {
    const char* name;
    int failReadAt, failOverlayReadAt, failWriteAt, shortWriteAt;
    Kind kind;
    uint16_t error;
    size_t outputBytes;
  };
  // Write 0 is the header; glyph n goes out in write n.
  const Case cases[] = {
      {"input read fails", 1, kNever, kNever, kNever, Kind::FileError, 6, 64 + 32},
      {"overlay read fails", kNever, 2, kNever, kNever, Kind::FileError, 6, 64 + 64},
      {"write fails", kNever, kNever, 2, kNever, Kind::FileError, 6, 64 + 32},
      {"write short", kNever, kNever, kNever, 1, Kind::ShortWrite, 0, 64 + 16},
  };
  for (const Case& c : cases) {
    JobFixture f(16);
    f.io.input = PatternGlyphs(f.geometry, 4);
    // As many overlay glyphs as input glyphs, so that no short overlay read ends the overlay
    // before the one that is meant to fail.
    f.io.overlay = PatternGlyphs(f.geometry, 4);
    f.io.failReadAt = c.failReadAt;
    f.io.failOverlayReadAt = c.failOverlayReadAt;
    f.io.failWriteAt = c.failWriteAt;
    f.io.shortWriteAt = c.shortWriteAt;
    f.io.dosError = 6;
    const BatchResult r = f.Run(Thick({.overlay = true}));
    EXPECT_EQ(r.kind, c.kind) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_EQ(f.io.output().size(), c.outputBytes) << c.name;
    // A glyph that was cut short is not counted: 16 bytes of output after the header divide down
    // to 0.
    EXPECT_EQ(f.io.outputAtCount.size(), f.OutputGlyphs().size() / 32) << c.name;
  }
}

}  // namespace
}  // namespace mojikit
