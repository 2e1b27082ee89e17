// The one glyph loop of the batch operations. The input (and the overlay font
// of T) is read a chunk at a time; each glyph goes to the operation's kernel,
// which writes its result straight into the output chunk; full chunks go out
// in one write. The stream also writes the output header, shows the progress
// count and turns every failure into a BatchResult, by the rules that the
// operation states. A read that delivers less than asked ends its file: later
// reads of it deliver nothing without asking the file again.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "transform/batch_job.h"

namespace mojikit {

inline bool Stopped(const BatchResult& r) { return r.kind != BatchResult::Kind::Finished; }

// How an operation wants its glyphs streamed.
struct GlyphRules {
  // A last glyph that the input holds only part of: completed with paper and
  // transformed, or dropped (and the stream ends there).
  enum class PartialGlyph : uint8_t { Padded, Dropped };
  // The progress count of a glyph: before its bytes go to the output, or
  // once they have been written.
  enum class Count : uint8_t { BeforeWrite, AfterWrite };

  PartialGlyph partial = PartialGlyph::Padded;
  Count count = Count::BeforeWrite;
  uint16_t outputBytes = 0;  // what the kernel writes per glyph; 0: an input glyph's size
};

class GlyphStream {
 public:
  explicit GlyphStream(BatchJob& job);

  BatchJob& job() { return job_; }

  // The 64 bytes of job().header, ahead of every glyph.
  BatchResult WriteHeader();

  // kernel(in, out) for every input glyph, until the input ends; then
  // WriteGathered. A kernel(in, overlay, out) gets the overlay font's glyph
  // at the same place too, read before the input's; what the overlay font
  // lacks is paper. `in` and `overlay` may lie in their chunks: kernels read
  // them, never keep them.
  template <typename Kernel>
  BatchResult EachGlyph(const GlyphRules& rules, Kernel kernel);

  // kernel(in, out) for the next `count` input glyphs, however many the input
  // still holds: what it lacks is paper.
  template <typename Kernel>
  BatchResult Glyphs(uint32_t count, const GlyphRules& rules, Kernel kernel);

  // fill(out) for `count` output glyphs that take nothing from the input.
  template <typename Fill>
  BatchResult Emit(uint32_t count, const GlyphRules& rules, Fill fill);

  // Writes what is still gathered: Finished once the whole output is written.
  BatchResult WriteGathered();

 private:
  enum class Got : uint8_t { Whole, Partial, Nothing, Failed };

  // One input file, a chunk at a time. A glyph that lies whole in the chunk
  // is handed out in place; one that runs past the chunk's end, or that the
  // file ends in, is put together (and completed with paper) beside it.
  class Source {
   public:
    // The first read is `firstRead` bytes, so that the later ones can start
    // on pages of the file.
    Source(Platform& platform, FileHandle file, uint32_t chunkBytes, uint32_t firstRead,
           uint16_t glyphBytes)
        : platform_(platform),
          file_(file),
          chunkBytes_(chunkBytes),
          nextRead_(firstRead),
          glyphBytes_(glyphBytes) {}

    Got Next(const uint8_t*& glyph) {
      if (end_ - begin_ >= glyphBytes_) {
        glyph = chunk_.data() + begin_;
        begin_ += glyphBytes_;
        return Got::Whole;
      }
      return Assemble(glyph);
    }
    uint16_t error() const { return error_; }

   private:
    Got Assemble(const uint8_t*& glyph);
    IoCount Read(uint8_t* into, uint32_t count);

    Platform& platform_;
    FileHandle file_;
    uint32_t chunkBytes_;
    uint32_t nextRead_;
    uint16_t glyphBytes_;
    std::vector<uint8_t> chunk_;  // allocated at the first read
    uint32_t begin_ = 0;
    uint32_t end_ = 0;
    bool lastFull_ = true;  // the last read filled the chunk: the file may go on
    bool atEnd_ = false;    // a read came back short: the file is not asked again
    uint16_t error_ = 0;
    GlyphBuffer assembled_;
  };

  // One output glyph: fill(out) into the output chunk, counted and written by
  // the rules.
  template <typename Fill>
  BatchResult Put(const GlyphRules& rules, Fill fill);
  // Writes the first `size` bytes gathered; the rest moves to the front. A
  // write that fails is reported by its error code (an I/O error is no full
  // disk); one that stores too little as a full disk.
  BatchResult Flush(uint32_t size);
  // Once a chunk is gathered, whole chunks go out, so that every write
  // starts on a page of the file; what runs past them waits for the next.
  BatchResult FlushChunks();
  // What was gathered before a failed read still goes out.
  BatchResult ReadFailed(const Source& source);
  void CountGlyph() {
    if (job_.counter != nullptr) job_.counter->Count();
  }

  BatchJob& job_;
  Source input_;
  Source overlay_;
  std::vector<uint8_t> output_;
  uint32_t outputChunk_;  // a write goes out once this much is gathered
  uint32_t gathered_ = 0;
};

template <typename Fill>
BatchResult GlyphStream::Put(const GlyphRules& rules, Fill fill) {
  const uint32_t size = rules.outputBytes != 0 ? rules.outputBytes : job_.geometry.bytesPerGlyph;
  fill(output_.data() + gathered_);
  if (rules.count == GlyphRules::Count::BeforeWrite) CountGlyph();
  gathered_ += size;
  if (gathered_ >= outputChunk_) {
    const BatchResult written = FlushChunks();
    if (Stopped(written)) return written;
  }
  if (rules.count == GlyphRules::Count::AfterWrite) CountGlyph();
  return BatchResult::Finish();
}

template <typename Kernel>
BatchResult GlyphStream::EachGlyph(const GlyphRules& rules, Kernel kernel) {
  constexpr bool kOverlay = std::is_invocable_v<Kernel, const uint8_t*, const uint8_t*, uint8_t*>;
  for (;;) {
    const uint8_t* overlay = nullptr;
    if constexpr (kOverlay) {
      if (overlay_.Next(overlay) == Got::Failed) return ReadFailed(overlay_);
    }
    const uint8_t* in;
    const Got got = input_.Next(in);
    if (got == Got::Failed) return ReadFailed(input_);
    if (got == Got::Nothing) break;
    if (got == Got::Partial && rules.partial == GlyphRules::PartialGlyph::Dropped) break;
    const BatchResult put = Put(rules, [&](uint8_t* out) {
      if constexpr (kOverlay) {
        kernel(in, overlay, out);
      } else {
        kernel(in, out);
      }
    });
    if (Stopped(put)) return put;
  }
  return WriteGathered();
}

template <typename Kernel>
BatchResult GlyphStream::Glyphs(uint32_t count, const GlyphRules& rules, Kernel kernel) {
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* in;
    if (input_.Next(in) == Got::Failed) return ReadFailed(input_);
    const BatchResult put = Put(rules, [&](uint8_t* out) { kernel(in, out); });
    if (Stopped(put)) return put;
  }
  return BatchResult::Finish();
}

template <typename Fill>
BatchResult GlyphStream::Emit(uint32_t count, const GlyphRules& rules, Fill fill) {
  for (uint32_t i = 0; i < count; ++i) {
    const BatchResult put = Put(rules, fill);
    if (Stopped(put)) return put;
  }
  return BatchResult::Finish();
}

}  // namespace mojikit
