// The batch run's files for the glyph stream, which moves them a chunk at a
// time. A read that delivers less than asked ends its file: later reads of it
// deliver nothing without asking the file again.
#pragma once

#include <cstdint>

#include "core/run_state.h"
#include "transform/batch_job.h"

namespace mojikit {

// The files of a batch run: the font read, the font of /O (-1: none) and the
// new font written.
struct BatchFiles {
  FileHandle input = -1;
  FileHandle overlay = -1;
  FileHandle output = -1;
};

class BatchFileIo : public BatchIo {
 public:
  static constexpr uint32_t kChunkBytes = 64 * 1024;

  BatchFileIo(RunState& run, const BatchFiles& files) : run_(run), files_(files) {}

  IoCount ReadInput(uint8_t* into, uint32_t count) override;
  IoCount ReadOverlay(uint8_t* into, uint32_t count) override;
  IoCount WriteOutput(const uint8_t* from, uint32_t count) override;
  void CountGlyph() override;

 private:
  IoCount Read(FileHandle file, bool& atEnd, uint8_t* into, uint32_t count);

  RunState& run_;
  const BatchFiles& files_;
  bool inputAtEnd_ = false;
  bool overlayAtEnd_ = false;
};

}  // namespace mojikit
