// The file services of the Linux platform: POSIX calls behind byte counts and
// DOS error numbers.
#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>

#include "platform/dos_error.h"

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
  if (writes && regular && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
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

namespace {

constexpr size_t kCopyChunk = 1 << 16;
constexpr int kTemporaryNameTries = 100;

// A new file beside `name`, hidden, named after it and this process.
int CreateTemporaryBeside(const std::string& name, mode_t mode, std::string& temporary) {
  const size_t slash = name.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    temporary =
        folder + "." + base + ".part-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// While a copy is made, the signals sent to end a process wait, so that the
// copy is finished and in place (or removed) before one ends the run: no half
// copy stays behind under its hidden name. Faults are not held; they come
// from the copying itself.
class HeldEndingSignals {
 public:
  HeldEndingSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
                       SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR}) {
      sigaddset(&held, signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &saved_);
  }
  ~HeldEndingSignals() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  HeldEndingSignals(const HeldEndingSignals&) = delete;
  HeldEndingSignals& operator=(const HeldEndingSignals&) = delete;

 private:
  sigset_t saved_;
};

// Every byte of `from` from offset 0 on, read without moving its position.
bool CopyBytes(int from, int to) {
  char chunk[kCopyChunk];
  off_t at = 0;
  for (;;) {
    const ssize_t n = pread(from, chunk, sizeof chunk, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    at += n;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(to, chunk + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        if (w == 0) errno = ENOSPC;
        return false;
      }
      done += w;
    }
  }
}

}  // namespace

IoStatus PosixFiles::CopyFile(FileHandle file, const std::string& copyName) {
  if (!IsOpenFile(file)) return IoFailed(kDosInvalidHandle);
  struct stat source;
  if (fstat(file, &source) != 0) return IoFailed(DosErrorFromErrno(errno));
  const HeldEndingSignals held;
  std::string temporary;
  const int copy = CreateTemporaryBeside(copyName, source.st_mode & 0777, temporary);
  if (copy < 0) return IoFailed(ErrorForPath(copyName, errno));
  bool done = CopyBytes(file, copy) && fdatasync(copy) == 0;
  int err = errno;
  if (close(copy) != 0 && done) {
    done = false;
    err = errno;
  }
  if (done && rename(temporary.c_str(), copyName.c_str()) != 0) {
    done = false;
    err = errno;
  }
  if (!done) {
    unlink(temporary.c_str());
    return IoFailed(DosErrorFromErrno(err));
  }
  return IoStatus{};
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
