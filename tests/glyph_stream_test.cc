// The glyph stream in chunks: whatever the chunk size, the output is the one
// that moving a glyph at a time gives, and a failure inside a chunk ends the
// run as one between glyphs would, with what came before it written.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "tests/glyph_test_support.h"
#include "transform/batch_run.h"

namespace mojikit {
namespace {

using test_support::JobFixture;
using test_support::PatternGlyphs;
using test_support::Request;
using Bytes = std::vector<uint8_t>;
using Kind = BatchResult::Kind;

constexpr int kNever = test_support::BatchPlatform::kNever;

enum class Op { Negate, Flip, RotateExceptions, Enlarge, Increase, Thick, ThickOverlay };

const char* Name(Op op) {
  static const char* const kNames[] = {"N", "V", "R0", "L", "I", "T", "T/O"};
  return kNames[static_cast<int>(op)];
}

std::string TestName(Op op) {
  static const char* const kNames[] = {"Negate",   "Flip",  "Rotate",      "Enlarge",
                                       "Increase", "Thick", "ThickOverlay"};
  return kNames[static_cast<int>(op)];
}

struct Input {
  uint16_t width;
  uint8_t layout;
  uint32_t glyphs, tailBytes;           // the input: whole glyphs, then part of one
  uint32_t overlayGlyphs, overlayTail;  // the overlay font of T/O
};

BatchRequest RequestFor(Op op) {
  using Operation = BatchRequest::Operation;
  switch (op) {
    case Op::Negate:
      return Request(Operation::Negate);
    case Op::Flip:
      return Request(Operation::Flip);
    case Op::RotateExceptions:
      return Request(Operation::Rotate, [&](BatchRequest& r) { r.rotateExceptions = true; });
    case Op::Enlarge:
      return Request(Operation::Enlarge, [&](BatchRequest& r) { r.holeFill = kInkByte; });
    case Op::Increase:
      return Request(Operation::Increase, [&](BatchRequest& r) { r.newSize = 40; });
    case Op::Thick:
      return Request(Operation::Thick, [&](BatchRequest& r) { r.thick.depth = 2; });
    case Op::ThickOverlay:
      return Request(Operation::Thick, [&](BatchRequest& r) {
        r.thick.move = true;
        r.thick.overlay = true;
      });
  }
  return {};
}

// One operation's run over `in`, through the program's entry.
struct StreamRun {
  explicit StreamRun(const Input& in) : f(in.width, in.layout) {
    f.io.input = Glyphs(in.glyphs, in.tailBytes);
    f.io.overlay = Glyphs(in.overlayGlyphs, in.overlayTail);
  }
  Bytes Glyphs(uint32_t whole, uint32_t tail) {
    Bytes bytes = PatternGlyphs(f.geometry, whole + 1);
    bytes.resize(size_t{whole} * f.geometry.bytesPerGlyph + tail);
    return bytes;
  }
  // Moving `chunkBytes` at a time (0: a glyph at a time), the inputs' glyphs
  // starting `inputStart` bytes into their files.
  BatchResult Go(Op op, uint32_t chunkBytes, uint32_t inputStart = 0) {
    return f.Run(RequestFor(op), chunkBytes, inputStart);
  }
  const Bytes& output() const { return f.io.output(); }
  size_t counts() const { return f.io.outputAtCount.size(); }

  JobFixture f;
};

struct ChunkCase {
  Op op;
  Input input;
};

// Glyphs of 72 bytes (24 x 24) never fit a power-of-two chunk evenly, so
// they straddle its end; partial last glyphs in the input and the overlay.
const ChunkCase kChunkCases[] = {
    {Op::Negate, {24, kFullLayout, 60, 10, 0, 0}},
    {Op::Flip, {24, kFullLayout, 60, 0, 0, 0}},
    {Op::RotateExceptions, {16, kFullLayout, 40, 31, 0, 0}},
    {Op::Enlarge, {8, 0, 150, 3, 0, 0}},
    {Op::Increase, {24, kFullLayout, 60, 71, 0, 0}},
    {Op::Thick, {24, kFullLayout, 60, 1, 0, 0}},
    {Op::ThickOverlay, {16, kFullLayout, 40, 5, 30, 9}},
};

void PrintTo(const ChunkCase& c, std::ostream* os) { *os << Name(c.op); }

class ChunkSizeTest : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkSizeTest, EveryChunkSizeGivesTheSameOutput) {
  const ChunkCase& c = GetParam();
  StreamRun reference(c.input);
  const BatchResult expected = reference.Go(c.op, 0);
  ASSERT_EQ(expected.kind, Kind::Finished);
  ASSERT_FALSE(reference.output().empty());
  for (uint32_t chunk : {1u, 7u, 31u, 32u, 33u, 72u, 100u, 4096u, 65536u}) {
    for (uint32_t start : {0u, 64u}) {
      StreamRun r(c.input);
      const std::string what = std::string(Name(c.op)) + ", chunk " + std::to_string(chunk) +
                               ", glyphs from byte " + std::to_string(start);
      EXPECT_EQ(r.Go(c.op, chunk, start).kind, Kind::Finished) << what;
      EXPECT_EQ(r.output(), reference.output()) << what;
      EXPECT_EQ(r.counts(), reference.counts()) << what;
      // The first read of each input ends on a chunk boundary of its file,
      // every later one asks for a whole chunk; every write but the last
      // moves whole chunks.
      for (const std::vector<uint32_t>* reads : {&r.f.io.readSizes, &r.f.io.overlayReadSizes}) {
        for (size_t i = 0; i < reads->size(); ++i) {
          EXPECT_EQ((*reads)[i], i == 0 ? chunk - start % chunk : chunk) << what << ", read " << i;
        }
      }
      ASSERT_FALSE(r.f.io.writeSizes.empty()) << what;
      for (size_t i = 0; i + 1 < r.f.io.writeSizes.size(); ++i) {
        EXPECT_EQ(r.f.io.writeSizes[i] % chunk, 0u) << what << ", write " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stream, ChunkSizeTest, ::testing::ValuesIn(kChunkCases),
                         [](const auto& info) { return TestName(info.param.op); });

// Seven 16 x 16 glyphs (224 bytes) in chunks of 100 bytes: reads 0 and 1
// are full, read 2 holds the last 24 bytes; glyph 4 (bytes 96 to 127) and
// glyph 7 (192 to 223) straddle a chunk's end. The output is the 64-byte
// header and the glyphs after it, 288 bytes: a write moves exactly 100 bytes
// once they are gathered and the rest waits: output bytes 0 to 99 with glyph
// 2, 100 to 199 with glyph 5, the last 88 at the end.
struct ChunkFaultCase {
  const char* name;
  Op op;
  int failReadAt, failOverlayReadAt, failWriteAt, shortWriteAt;
  Kind kind;
  uint16_t error;
  size_t outputBytes;
  int counts;
};

const ChunkFaultCase kChunkFaults[] = {
    // What was gathered before a failed read is written.
    {"read of glyph 4's second half fails", Op::Negate, 1, kNever, kNever, kNever, Kind::FileError,
     7, 64 + 96, 3},
    {"read of glyph 7's second half fails", Op::Negate, 2, kNever, kNever, kNever, Kind::FileError,
     7, 64 + 192, 6},
    {"overlay read of glyph 4 fails", Op::ThickOverlay, kNever, 1, kNever, kNever, Kind::FileError,
     7, 64 + 96, 3},
    // N counts a glyph before it is written, T after.
    {"N: first write fails", Op::Negate, kNever, kNever, 0, kNever, Kind::FileError, 7, 0, 2},
    {"N: first write short", Op::Negate, kNever, kNever, kNever, 0, Kind::ShortWrite, 0, 50, 2},
    {"T: first write fails", Op::Thick, kNever, kNever, 0, kNever, Kind::FileError, 7, 0, 1},
    // Every write that fails reports its error code.
    {"T: second write fails", Op::Thick, kNever, kNever, 1, kNever, Kind::FileError, 7, 100, 4},
    {"T: last write fails", Op::Thick, kNever, kNever, 2, kNever, Kind::FileError, 7, 200, 7},
    {"T: last write short", Op::Thick, kNever, kNever, kNever, 2, Kind::ShortWrite, 0, 200 + 44, 7},
};

void PrintTo(const ChunkFaultCase& c, std::ostream* os) { *os << c.name; }

class ChunkFaultTest : public ::testing::TestWithParam<ChunkFaultCase> {};

TEST_P(ChunkFaultTest, FailureInsideAChunk) {
  const ChunkFaultCase& c = GetParam();
  StreamRun r({16, kFullLayout, 7, 0, 7, 0});
  r.f.io.failReadAt = c.failReadAt;
  r.f.io.failOverlayReadAt = c.failOverlayReadAt;
  r.f.io.failWriteAt = c.failWriteAt;
  r.f.io.shortWriteAt = c.shortWriteAt;
  r.f.io.dosError = 7;
  const BatchResult result = r.Go(c.op, 100);
  EXPECT_EQ(result.kind, c.kind);
  EXPECT_EQ(result.error, c.error);
  EXPECT_EQ(r.output().size(), c.outputBytes);
  EXPECT_EQ(r.counts(), size_t(c.counts));
}

// Test names from the case names, letters and digits only.
std::string TestName(const char* name) {
  std::string out;
  for (const char* p = name; *p; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) out += *p;
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Stream, ChunkFaultTest, ::testing::ValuesIn(kChunkFaults),
                         [](const auto& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace mojikit
