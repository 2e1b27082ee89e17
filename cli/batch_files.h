// The batch run's files as buffered streams, so a glyph costs no system call
// of its own. Reads keep their meaning: a short count at the end of the file,
// nothing at all after it, or an error.
#pragma once

#include <cstdint>
#include <vector>

#include "core/run_state.h"
#include "transform/batch_job.h"

namespace mojikit {

class BatchFiles : public BatchIo {
 public:
  explicit BatchFiles(RunState& run);

  StreamResult ReadInput(uint8_t* into, uint32_t count) override;
  StreamResult ReadOverlay(uint8_t* into, uint32_t count) override;
  StreamResult WriteOutput(const uint8_t* from, uint32_t count) override;
  void CountGlyph() override;

  // Writes out what is still buffered. On false, Failure() tells why: an error
  // code, or (ok with count 0) a write that stored fewer bytes than asked.
  bool Flush();
  const StreamResult& Failure() const { return failure_; }

 private:
  struct ReadBuffer {
    std::vector<uint8_t> bytes;
    uint32_t begin = 0;
    uint32_t end = 0;
    bool atEnd = false;
  };
  StreamResult Read(FileHandle file, ReadBuffer& buffer, uint8_t* into, uint32_t count);

  RunState& run_;
  ReadBuffer input_;
  ReadBuffer overlay_;
  std::vector<uint8_t> output_;
  bool failed_ = false;  // once a write has failed, every later one reports it
  StreamResult failure_{};
};

}  // namespace mojikit
