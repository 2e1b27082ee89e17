// What the file services hand back: a plain outcome, a byte count or a
// handle, each its own type (file positions, 64 bits wide, are only ever
// given). A failure carries a DOS error number (kDosDiskFull when the disk is
// full).
#pragma once

#include <cstdint>

namespace mojikit {

using FileHandle = int;

// A failed service, turned into whichever result the service returns.
struct IoFailure {
  uint16_t error = 0;
};
inline IoFailure IoFailed(uint16_t dosError) { return {dosError}; }

// Close, Delete, CopyFile: done, or failed.
struct IoStatus {
  bool ok = true;
  uint16_t error = 0;

  IoStatus() = default;
  IoStatus(IoFailure failure) : ok(false), error(failure.error) {}  // NOLINT: any failure converts
};

// Read and Write: the bytes moved, never more than asked.
struct IoCount : IoStatus {
  using IoStatus::IoStatus;
  uint32_t count = 0;

  static IoCount Done(uint32_t n) {
    IoCount r;
    r.count = n;
    return r;
  }
};

// Open and Create: the file opened; -1 when it failed.
struct IoHandle : IoStatus {
  using IoStatus::IoStatus;
  FileHandle handle = -1;

  static IoHandle Opened(FileHandle file) {
    IoHandle r;
    r.handle = file;
    return r;
  }
};

}  // namespace mojikit
