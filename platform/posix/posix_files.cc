// The file services of the Linux platform: POSIX calls behind byte counts and
// DOS error numbers.
#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/dos_error.h"
#include "platform/posix/file_safety.h"

namespace mojikit {
namespace {

static_assert(sizeof(off_t) >= 8, "file positions are 64-bit");

// Linux says ENOENT for a missing directory on the way as well; DOS tells
// "path not found" apart from "file not found".
uint16_t ErrorForPath(const std::string& name, int err) {
  if (err == ENOENT) {
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) {
      std::string parent = slash == 0 ? "/" : name.substr(0, slash);
      struct stat st;
      if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kDosPathNotFound;
    }
  }
  return DosErrorFromErrno(err);
}

}  // namespace

// Opened without waiting: a FIFO would block open() until its other end
// came. A FIFO or socket is never written, a folder never opened. A file
// opened for writing is locked for as long as it is open, and emptied
// (`empty`) only once the lock is held, so that a second run neither
// splices into it nor empties it.
IoHandle PosixFiles::OpenWithFlags(const std::string& name, int flags, bool empty) {
  const int fd = open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    return IoFailed(errno == ENXIO ? kDosAccessDenied : ErrorForPath(name, errno));
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    return IoFailed(DosErrorFromErrno(err));
  }
  const bool writes = (flags & O_ACCMODE) != O_RDONLY;
  if (S_ISDIR(st.st_mode) || (writes && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)))) {
    close(fd);
    return IoFailed(kDosAccessDenied);
  }
  // Devices are shared by nature. A file system without locks (ENOLCK) goes
  // without: the lock only guards against a second run.
  const bool regular = S_ISREG(st.st_mode);
  if (writes && regular && !LockForWriting(fd)) {
    close(fd);
    return IoFailed(kDosSharingViolation);
  }
  // A file that is empty already is not truncated: on ext4 a truncation
  // makes the close wait for the whole new file to reach the disk.
  if ((empty && regular && st.st_size != 0 && ftruncate(fd, 0) != 0) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    const int err = errno;
    close(fd);
    return IoFailed(DosErrorFromErrno(err));
  }
  openFiles_.push_back(fd);
  return IoHandle::Opened(fd);
}

bool PosixFiles::IsOpenFile(FileHandle file) const {
  return std::find(openFiles_.begin(), openFiles_.end(), file) != openFiles_.end();
}

IoHandle PosixFiles::Open(const std::string& name, OpenMode mode) {
  int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
  return OpenWithFlags(name, flags);
}

IoHandle PosixFiles::Create(const std::string& name) {
  return OpenWithFlags(name, O_WRONLY | O_CREAT, true);
}

namespace {

// Moves `count` bytes with read(2) or write(2), carrying on after a partial
// transfer or a signal. A short count means the end of the file (or a write
// that stored nothing more); an error fails the whole call, even after some
// bytes, so that a bad sector is never taken for the end of a font.
template <typename Transfer>
IoCount TransferAll(uint32_t count, Transfer transfer) {
  uint32_t done = 0;
  while (done < count) {
    const ssize_t n = transfer(done);
    if (n > 0) {
      done += static_cast<uint32_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      return IoFailed(DosErrorFromErrno(errno));
    }
  }
  return IoCount::Done(done);
}

}  // namespace

IoCount PosixFiles::Read(FileHandle file, void* buffer, uint32_t count) {
  if (!IsOpenFile(file)) return IoFailed(kDosInvalidHandle);
  auto* bytes = static_cast<char*>(buffer);
  return TransferAll(count, [&](uint32_t done) { return read(file, bytes + done, count - done); });
}

IoCount PosixFiles::Write(FileHandle file, const void* buffer, uint32_t count) {
  if (!IsOpenFile(file)) return IoFailed(kDosInvalidHandle);
  const auto* bytes = static_cast<const char*>(buffer);
  return TransferAll(count, [&](uint32_t done) { return write(file, bytes + done, count - done); });
}

// An offset past what off_t holds comes out negative, which pread(2) and
// pwrite(2) refuse with EINVAL as lseek(2) does.
IoCount PosixFiles::ReadAt(FileHandle file, uint64_t offset, void* buffer, uint32_t count) {
  if (!IsOpenFile(file)) return IoFailed(kDosInvalidHandle);
  auto* bytes = static_cast<char*>(buffer);
  return TransferAll(count, [&](uint32_t done) {
    return pread(file, bytes + done, count - done, static_cast<off_t>(offset + done));
  });
}

IoCount PosixFiles::WriteAt(FileHandle file, uint64_t offset, const void* buffer, uint32_t count) {
  if (!IsOpenFile(file)) return IoFailed(kDosInvalidHandle);
  const auto* bytes = static_cast<const char*>(buffer);
  return TransferAll(count, [&](uint32_t done) {
    return pwrite(file, bytes + done, count - done, static_cast<off_t>(offset + done));
  });
}

IoStatus PosixFiles::Close(FileHandle file) {
  auto it = std::find(openFiles_.begin(), openFiles_.end(), file);
  if (it == openFiles_.end()) return IoFailed(kDosInvalidHandle);
  openFiles_.erase(it);
  if (close(file) != 0 && errno != EINTR) return IoFailed(DosErrorFromErrno(errno));
  return IoStatus{};
}

IoStatus PosixFiles::Delete(const std::string& name) {
  if (unlink(name.c_str()) != 0) return IoFailed(ErrorForPath(name, errno));
  return IoStatus{};
}

bool PosixFiles::IsSameFile(const std::string& name, FileHandle file) {
  struct stat named;
  struct stat open;
  if (!IsOpenFile(file) || stat(name.c_str(), &named) != 0 || fstat(file, &open) != 0) {
    return false;
  }
  return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The copy is whole or not there, whatever signal comes while it is made.
IoStatus PosixFiles::CopyFile(FileHandle file, const std::string& copyName) {
  if (!IsOpenFile(file)) return IoFailed(kDosInvalidHandle);
  const int err = CopyWholeFile(file, copyName);
  if (err == 0) return IoStatus{};
  return IoFailed(err == ENOENT ? ErrorForPath(copyName, err) : DosErrorFromErrno(err));
}

FileKind PosixFiles::KindOf(const std::string& name) {
  struct stat st;
  // What cannot be looked at counts as missing: creating it tells why.
  if (stat(name.c_str(), &st) != 0) return FileKind::Missing;
  if (S_ISREG(st.st_mode)) return FileKind::Regular;
  if (S_ISDIR(st.st_mode)) return FileKind::Directory;
  if (S_ISCHR(st.st_mode)) return FileKind::CharDevice;
  return FileKind::Other;
}

PosixFiles::~PosixFiles() {
  for (FileHandle file : openFiles_) close(file);
}

}  // namespace mojikit
