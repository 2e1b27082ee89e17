// The files of a batch run, as the run sequence opens them.
#pragma once

#include <cstdint>

#include "platform/io_result.h"

namespace mojikit {

// The font read, the font of /O (-1: none) and the new font written.
struct BatchFiles {
  FileHandle input = -1;
  FileHandle overlay = -1;
  FileHandle output = -1;
};

// Bytes one read or write of a batch run moves.
inline constexpr uint32_t kBatchChunkBytes = 64 * 1024;

}  // namespace mojikit
