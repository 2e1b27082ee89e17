#include "cli/batch_files.h"

#include <algorithm>
#include <cstring>

#include "core/console.h"

namespace mojikit {
namespace {

constexpr uint32_t kChunkBytes = 64 * 1024;

}  // namespace

BatchFiles::BatchFiles(RunState& run) : run_(run) {
  input_.bytes.resize(kChunkBytes);
  overlay_.bytes.resize(kChunkBytes);
  output_.reserve(kChunkBytes);
}

StreamResult BatchFiles::Read(FileHandle file, ReadBuffer& buffer, uint8_t* into, uint32_t count) {
  uint32_t delivered = 0;
  while (delivered < count) {
    if (buffer.begin == buffer.end) {
      if (buffer.atEnd) break;
      const IoResult r = run_.platform.Read(file, buffer.bytes.data(), kChunkBytes);
      if (!r.ok) return {false, 0, r.error};
      buffer.begin = 0;
      buffer.end = r.count;
      buffer.atEnd = r.count < kChunkBytes;
      if (r.count == 0) break;
    }
    const uint32_t n = std::min(count - delivered, buffer.end - buffer.begin);
    std::memcpy(into + delivered, buffer.bytes.data() + buffer.begin, n);
    buffer.begin += n;
    delivered += n;
  }
  return {true, delivered, 0};
}

StreamResult BatchFiles::ReadInput(uint8_t* into, uint32_t count) {
  return Read(run_.input.handle, input_, into, count);
}

StreamResult BatchFiles::ReadOverlay(uint8_t* into, uint32_t count) {
  return Read(run_.third.handle, overlay_, into, count);
}

StreamResult BatchFiles::WriteOutput(const uint8_t* from, uint32_t count) {
  if (failed_) return failure_;
  output_.insert(output_.end(), from, from + count);
  if (output_.size() >= kChunkBytes && !Flush()) return failure_;
  return {true, count, 0};
}

void BatchFiles::CountGlyph() { mojikit::CountGlyph(run_); }

bool BatchFiles::Flush() {
  if (failed_) return false;
  if (output_.empty()) return true;
  const auto size = static_cast<uint32_t>(output_.size());
  const IoResult r = run_.platform.Write(run_.second.handle, output_.data(), size);
  output_.clear();
  if (r.ok && r.count == size) return true;
  failed_ = true;
  failure_ = r.ok ? StreamResult{true, 0, 0} : StreamResult{false, 0, r.error};
  return false;
}

}  // namespace mojikit
