// The file services of the Linux platform: POSIX calls behind byte counts and
// DOS error numbers. Only the files it opened are served.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace mojikit {

class PosixFiles {
 public:
  PosixFiles() = default;
  ~PosixFiles();  // closes what is still open
  PosixFiles(const PosixFiles&) = delete;
  PosixFiles& operator=(const PosixFiles&) = delete;

  IoHandle Open(const std::string& name, OpenMode mode);
  IoHandle Create(const std::string& name);  // empties an existing file
  IoCount Read(FileHandle file, void* buffer, uint32_t count);
  IoCount Write(FileHandle file, const void* buffer, uint32_t count);
  IoCount ReadAt(FileHandle file, uint64_t offset, void* buffer, uint32_t count);
  IoCount WriteAt(FileHandle file, uint64_t offset, const void* buffer, uint32_t count);
  IoStatus Close(FileHandle file);
  IoStatus Delete(const std::string& name);
  bool IsSameFile(const std::string& name, FileHandle file);
  IoStatus CopyFile(FileHandle file, const std::string& copyName);
  FileKind KindOf(const std::string& name);

 private:
  IoHandle OpenWithFlags(const std::string& name, int flags, bool empty = false);
  bool IsOpenFile(FileHandle file) const;

  std::vector<FileHandle> openFiles_;
};

}  // namespace mojikit
