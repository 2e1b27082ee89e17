// What the file services hand back: a plain outcome, a byte count, a file
// position or a handle, each its own type. A failure carries a DOS error
// number (kDosDiskFull when the disk is full).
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

// Seek: the new position, 64 bits wide like every file position.
struct IoPosition : IoStatus {
  using IoStatus::IoStatus;
  uint64_t position = 0;

  static IoPosition At(uint64_t offset) {
    IoPosition r;
    r.position = offset;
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
