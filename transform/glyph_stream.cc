#include "transform/glyph_stream.h"

#include <algorithm>
#include <cstring>

namespace mojikit {

namespace {

uint32_t FirstRead(const BatchJob& job) {
  if (job.chunkBytes == 0) return job.geometry.bytesPerGlyph;
  return job.chunkBytes - job.inputStart % job.chunkBytes;
}

}  // namespace

GlyphStream::GlyphStream(BatchJob& job)
    : job_(job),
      input_(job.platform, job.input,
             job.chunkBytes != 0 ? job.chunkBytes : job.geometry.bytesPerGlyph, FirstRead(job),
             job.geometry.bytesPerGlyph),
      overlay_(job.platform, job.overlay,
               job.chunkBytes != 0 ? job.chunkBytes : job.geometry.bytesPerGlyph, FirstRead(job),
               job.geometry.bytesPerGlyph),
      // Without a chunk size the header and every glyph go out on their own.
      outputChunk_(job.chunkBytes != 0 ? job.chunkBytes : 1) {
  // Room for a full chunk less a byte and then the largest glyph (or the header).
  output_.resize(outputChunk_ + std::max<size_t>(kGlyphBufferBytes, kHeaderBytes));
}

IoCount GlyphStream::Source::Read(uint8_t* into, uint32_t count) {
  if (atEnd_) return IoCount::Done(0);
  const IoCount r = platform_.Read(file_, into, count);
  atEnd_ = r.ok && r.count < count;
  return r;
}

GlyphStream::Got GlyphStream::Source::Assemble(const uint8_t*& glyph) {
  if (chunk_.empty()) chunk_.resize(std::max<uint32_t>(chunkBytes_, 1));
  uint32_t have = end_ - begin_;
  std::memcpy(assembled_.bytes, chunk_.data() + begin_, have);
  begin_ = end_;
  // After a read that did not fill the chunk the file has ended; the part of
  // a glyph left over from it is all there is. With nothing left over the
  // next glyph asks the file again.
  bool more = have == 0 || lastFull_;
  while (more && have < glyphBytes_) {
    const uint32_t asked = nextRead_;
    nextRead_ = chunkBytes_;
    const IoCount r = Read(chunk_.data(), asked);
    if (!r.ok) {
      error_ = r.error;
      return Got::Failed;
    }
    end_ = r.count;
    lastFull_ = r.count >= asked;
    more = lastFull_;
    if (have == 0 && end_ >= glyphBytes_) {
      glyph = chunk_.data();
      begin_ = glyphBytes_;
      return Got::Whole;
    }
    const uint32_t n = std::min<uint32_t>(glyphBytes_ - have, end_);
    std::memcpy(assembled_.bytes + have, chunk_.data(), n);
    begin_ = n;
    have += n;
  }
  glyph = assembled_.bytes;
  if (have == glyphBytes_) return Got::Whole;
  std::memset(assembled_.bytes + have, kPaperByte, glyphBytes_ - have);
  return have == 0 ? Got::Nothing : Got::Partial;
}

BatchResult GlyphStream::WriteHeader() {
  std::memcpy(output_.data() + gathered_, job_.header.data(), kHeaderBytes);
  gathered_ += kHeaderBytes;
  if (gathered_ >= outputChunk_) return FlushChunks();
  return BatchResult::Finish();
}

BatchResult GlyphStream::Flush(uint32_t size) {
  const IoCount written = job_.platform.Write(job_.output, output_.data(), size);
  gathered_ -= size;
  std::memmove(output_.data(), output_.data() + size, gathered_);
  if (!written.ok) return BatchResult::Failed(written.error);
  if (written.count < size) return BatchResult::Short();
  return BatchResult::Finish();
}

BatchResult GlyphStream::FlushChunks() {
  return Flush(job_.chunkBytes != 0 ? gathered_ - gathered_ % outputChunk_ : gathered_);
}

BatchResult GlyphStream::WriteGathered() {
  if (gathered_ == 0) return BatchResult::Finish();
  return Flush(gathered_);
}

BatchResult GlyphStream::ReadFailed(const Source& source) {
  if (gathered_ != 0) Flush(gathered_);  // its own failure is not told
  return BatchResult::Failed(source.error());
}

}  // namespace mojikit
