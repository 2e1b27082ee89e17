// The one result of a file or stream service, shared by the platform and the
// batch streams.
#pragma once

#include <cstdint>

namespace mojikit {

using FileHandle = int;

// What a file service hands back: a byte count (for Seek the new position, 64
// bits wide like every file position; for Open and Create the handle), or a
// DOS error number (kDosDiskFull when the disk is full).
struct IoResult {
  bool ok = true;
  uint64_t count = 0;
  uint16_t error = 0;

  // The file that Open or Create opened; -1 when it failed.
  FileHandle handle() const { return ok ? static_cast<FileHandle>(count) : -1; }

  static IoResult Done(uint64_t n) { return {true, n, 0}; }
  static IoResult Opened(FileHandle file) { return {true, static_cast<uint64_t>(file), 0}; }
  static IoResult Failed(uint16_t dosError) { return {false, 0, dosError}; }
};

}  // namespace mojikit
