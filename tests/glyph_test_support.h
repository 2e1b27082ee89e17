// Glyph fixtures drawn as rows of '#' (ink) and '.' (paper), and one batch run
// on a fake platform that can fail or cut short a chosen read or write.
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
#include "tests/fake_platform.h"
#include "tests/font_fixture.h"
#include "transform/batch_run.h"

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

// A request for `operation`, its settings set by `set`.
template <typename Set>
BatchRequest Request(BatchRequest::Operation operation, Set set) {
  BatchRequest r;
  r.operation = operation;
  set(r);
  return r;
}
inline BatchRequest Request(BatchRequest::Operation operation) {
  return Request(operation, [](BatchRequest&) {});
}

// The fake platform of one batch run: the input and overlay fonts (their
// glyphs only, as a run has them after the header) and the new output font.
// A fault is set by the 0-based index of the read of one input, or of the
// write, that it hits; a short write stores half of what it was asked to.
class BatchPlatform : public FakePlatform {
 public:
  static constexpr int kNever = -1;
  static constexpr const char* kInputName = "IN.F00";
  static constexpr const char* kOverlayName = "OVERLAY.F00";
  static constexpr const char* kOutputName = "OUT.F00";

  std::vector<uint8_t> input;    // put into its file by Open
  std::vector<uint8_t> overlay;  // likewise
  int failReadAt = kNever;
  int failOverlayReadAt = kNever;
  int failWriteAt = kNever;
  int shortWriteAt = kNever;
  uint16_t dosError = 5;

  int reads = 0;
  int overlayReads = 0;
  int writes = 0;
  std::vector<uint32_t> readSizes, overlayReadSizes, writeSizes;
  std::vector<size_t> outputAtCount;  // the output's length at each count
  size_t inputPosition = 0;           // input bytes delivered

  // The three files of a run, opened as the run sequence leaves them.
  void OpenFiles() {
    files[kInputName] = input;
    files[kOverlayName] = overlay;
    inputFile = FakePlatform::Open(kInputName, OpenMode::Read).handle;
    overlayFile = FakePlatform::Open(kOverlayName, OpenMode::Read).handle;
    outputFile = FakePlatform::Create(kOutputName).handle;
  }
  const std::vector<uint8_t>& output() const { return files.at(kOutputName); }

  IoCount Read(FileHandle file, void* buffer, uint32_t count) override {
    const bool fromInput = file == inputFile;
    (fromInput ? readSizes : overlayReadSizes).push_back(count);
    const int call = fromInput ? reads++ : overlayReads++;
    if (call == (fromInput ? failReadAt : failOverlayReadAt)) return IoFailed(dosError);
    const IoCount r = FakePlatform::Read(file, buffer, count);
    if (fromInput) inputPosition += r.count;
    return r;
  }
  IoCount Write(FileHandle file, const void* buffer, uint32_t count) override {
    writeSizes.push_back(count);
    const int call = writes++;
    if (call == failWriteAt) return IoFailed(dosError);
    if (call == shortWriteAt) count /= 2;
    return FakePlatform::Write(file, buffer, count);
  }
  // The counter's text is the only teletype of a batch run.
  void Teletype(std::string_view cp437, OutputStream stream) override {
    outputAtCount.push_back(output().size());
    FakePlatform::Teletype(cp437, stream);
  }

  FileHandle inputFile = -1, overlayFile = -1, outputFile = -1;
};

// The platform, buffers and header of one batch run on a font of `width`
// dots, through the program's one entry.
struct JobFixture {
  explicit JobFixture(uint16_t width, uint8_t layout = kFullLayout)
      : geometry(GlyphGeometry::ForWidth(width)), header(test::MakeHeader(width, layout)) {
    for (GlyphBuffer* b : {&buffers.current, &buffers.work, &buffers.overlay}) {
      std::memset(b->bytes, 0x5A, sizeof b->bytes);
    }
  }

  // Moving `chunkBytes` at a time (0: a glyph at a time), the inputs' glyphs
  // starting `inputStart` bytes into their files; every glyph counted.
  BatchResult Run(const BatchRequest& request, uint32_t chunkBytes = 0, uint32_t inputStart = 0) {
    io.OpenFiles();
    GlyphCounter counter(io, {});
    BatchJob job{.platform = io,
                 .input = io.inputFile,
                 .overlay = request.thick.overlay ? io.overlayFile : -1,
                 .output = io.outputFile,
                 .geometry = geometry,
                 .buffers = buffers,
                 .header = header,
                 .chunkBytes = chunkBytes,
                 .inputStart = inputStart,
                 .counter = &counter};
    return RunBatch(job, request);
  }

  // Glyph n (from 1) of the output, after its header.
  std::vector<uint8_t> OutputGlyph(uint32_t n, uint32_t bytesPerGlyph = 0) const {
    if (bytesPerGlyph == 0) bytesPerGlyph = geometry.bytesPerGlyph;
    const std::vector<uint8_t>& out = io.output();
    const size_t start = kHeaderBytes + (n - 1) * size_t{bytesPerGlyph};
    if (start + bytesPerGlyph > out.size()) return {};
    return {out.begin() + start, out.begin() + start + bytesPerGlyph};
  }
  // Every output byte after the header.
  std::vector<uint8_t> OutputGlyphs() const {
    const std::vector<uint8_t>& out = io.output();
    if (out.size() < kHeaderBytes) return {};
    return {out.begin() + kHeaderBytes, out.end()};
  }

  GlyphGeometry geometry;
  GlyphBuffers buffers;
  FontHeader header;
  BatchPlatform io;
};

}  // namespace mojikit::test_support
