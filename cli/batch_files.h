// The batch run's files for the glyph stream, which moves them a chunk at a
// time. A read that delivers less than asked ends its file: later reads of it
// deliver nothing without asking the file again.
#pragma once

#include <cstdint>

#include "core/run_state.h"
#include "transform/batch_job.h"

namespace mojikit {

class BatchFiles : public BatchIo {
 public:
  static constexpr uint32_t kChunkBytes = 64 * 1024;

  explicit BatchFiles(RunState& run) : run_(run) {}

  IoResult ReadInput(uint8_t* into, uint32_t count) override;
  IoResult ReadOverlay(uint8_t* into, uint32_t count) override;
  IoResult WriteOutput(const uint8_t* from, uint32_t count) override;
  void CountGlyph() override;

 private:
  IoResult Read(FileHandle file, bool& atEnd, uint8_t* into, uint32_t count);

  RunState& run_;
  bool inputAtEnd_ = false;
  bool overlayAtEnd_ = false;
};

}  // namespace mojikit
