/*
 * Keeps written files whole and clears up temporaries when a signal ends the process. The noted
 * functions enter names in a fixed table, which the handler installed by
 * RemoveNotedOnEndingSignals goes through; until that call the table has no effect. Creating and
 * noting happen with the ending signals held, so the handler does not run between the two on that
 * thread. CopyWholeFile notes nothing: it holds the signals for the whole copy and removes its own
 * temporary on failure.
 */
#include "platform/posix/file_safety.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace mojikit {
namespace {

constexpr int kEndingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1,
                                  SIGUSR2,   SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ,
                                  SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr int kTemporaryNameTries = 100;
constexpr size_t kCopyChunk = size_t{1} << 16;
constexpr const char* kDefaultSuffix = "~";

// The noted temporaries, for the signal handler.
constexpr int kLiveTemporaries = 8;
constexpr size_t kTemporaryNameBytes = PATH_MAX;
enum Kind : sig_atomic_t { kFree = 0, kFile = 1, kFolder = 2 };
struct LiveTemporaries {
  char names[kLiveTemporaries][kTemporaryNameBytes];
  volatile sig_atomic_t used[kLiveTemporaries];  // a Kind
  alignas(8) char entries[4096];                 // the handler's buffer for a folder's entries
};
// Zero from the start (static storage), so the handler never sees it half set up.
constinit LiveTemporaries liveTemporaries{};

// Takes the first free slot and sets the kind after the name is copied. A name of PATH_MAX bytes
// or more, or a ninth one while all eight slots are taken, is not noted, and the caller is not
// told.
void Note(const std::string& name, Kind kind) {
  if (name.size() >= kTemporaryNameBytes) return;
  for (int i = 0; i < kLiveTemporaries; ++i) {
    if (liveTemporaries.used[i]) continue;
    std::memcpy(liveTemporaries.names[i], name.c_str(), name.size() + 1);
    liveTemporaries.used[i] = kind;
    return;
  }
}

// Empties and removes a folder with system calls only, as a signal handler
// may. Entries are read again from the start until none is left, since
// unlinking while reading may skip some.
void RemoveFolderInHandler(const char* name) {
  const int dir = open(name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  // A pass that removes nothing ends the loop. unlinkat without AT_REMOVEDIR does not remove a
  // subfolder, so one of those cannot keep it going forever.
  for (bool removed = true; removed;) {
    removed = false;
    lseek(dir, 0, SEEK_SET);
    ssize_t got;
    while ((got = getdents64(dir, liveTemporaries.entries, sizeof liveTemporaries.entries)) > 0) {
      for (ssize_t at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const dirent64*>(liveTemporaries.entries + at);
        at += entry->d_reclen;
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        removed = unlinkat(dir, n, 0) == 0 || removed;
      }
    }
  }
  close(dir);
  rmdir(name);
}

// The mask set at installation blocks the other ending signals while this runs, so a second one
// does not cut the removal short. Raising the signal again lets the parent see which one ended the
// process.
void RemoveNotedAndDie(int signal) {
  // Files first: some may be inside a temporary folder.
  for (int i = 0; i < kLiveTemporaries; ++i) {
    if (liveTemporaries.used[i] == kFile) unlink(liveTemporaries.names[i]);
  }
  for (int i = 0; i < kLiveTemporaries; ++i) {
    if (liveTemporaries.used[i] == kFolder) RemoveFolderInHandler(liveTemporaries.names[i]);
  }
  // SA_RESETHAND has put back the default action; it takes effect on return.
  raise(signal);
}

// The longest name the folder of `path` takes.
size_t NameLimit(const std::string& folder) {
  const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<size_t>(limit) : NAME_MAX;
}

// `transfer` gets the bytes done so far and returns what its system call did. With a count of 10
// and a first write of 4 it is called with 0, then with 4. A count of 0 succeeds without a call.
template <typename Transfer>
bool TransferAll(size_t count, Transfer transfer) {
  for (size_t done = 0; done < count;) {
    const ssize_t n = transfer(done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

OutputEntry JudgeOutput(const std::string& path) {
  struct stat st;
  // Any failure of stat counts as Missing: a dangling link or a folder that may not be searched as
  // well as a name that is not there.
  if (stat(path.c_str(), &st) != 0) return OutputEntry::Missing;
  if (S_ISREG(st.st_mode)) return OutputEntry::Regular;
  if (S_ISCHR(st.st_mode)) return OutputEntry::CharDevice;
  if (S_ISDIR(st.st_mode)) return OutputEntry::Folder;
  if (S_ISFIFO(st.st_mode)) return OutputEntry::Fifo;
  if (S_ISSOCK(st.st_mode)) return OutputEntry::Socket;
  return OutputEntry::Other;
}

const char* DescribeEntry(OutputEntry entry) {
  switch (entry) {
    case OutputEntry::Missing:
      return "missing";
    case OutputEntry::Regular:
      return "a file";
    case OutputEntry::CharDevice:
      return "a device";
    case OutputEntry::Folder:
      return "a folder";
    case OutputEntry::Fifo:
      return "a FIFO";
    case OutputEntry::Socket:
      return "a socket";
    case OutputEntry::Other:
      break;
  }
  return "no file that can be written";
}

std::string FollowLinks(const std::string& path) {
  std::string at = path;
  // As many links as the system follows in one lookup.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::string to(static_cast<size_t>(PATH_MAX), '\0');
    const ssize_t n = readlink(at.c_str(), to.data(), to.size());
    if (n <= 0 || static_cast<size_t>(n) >= to.size()) return at;
    to.resize(static_cast<size_t>(n));
    const size_t slash = at.rfind('/');
    // A relative target counts from the link's own folder: /a/link pointing to b/c becomes /a/b/c.
    at = to.front() == '/' || slash == std::string::npos ? to : at.substr(0, slash + 1) + to;
  }
  return at;
}

void PrepareStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int null = open("/dev/null", O_RDWR);  // the lowest free descriptor: this one
    if (null >= 0 && null != fd) close(null);
  }
  signal(SIGXFSZ, SIG_IGN);
}

bool LockForWriting(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

void AddEndingSignals(sigset_t& set) {
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
}

// Only the calling thread's mask changes. Keeping the old mask lets holds nest: one made inside
// another gives back a mask that still blocks the signals.
EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  AddEndingSignals(held);
  pthread_sigmask(SIG_BLOCK, &held, &saved_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  // CreateNotedTemporary and MakeNotedFolder report a failed call through errno, and this runs
  // after that call.
  const int err = errno;
  pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  errno = err;
}

// A target /f/a.fnt gives /f/.a.fnt.part-12-0 in process 12 at attempt 0. Staying in the target's
// folder lets the later rename work, as it cannot cross file systems.
std::string TemporaryNameBeside(const std::string& target, int attempt) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string tail = ".part-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
  const size_t limit = NameLimit(folder.empty() ? "." : folder);
  if (1 + base.size() + tail.size() > limit) {
    // With a limit of 255 and the tail .part-1234-0 (12 bytes), the base keeps 242 bytes; the
    // leading dot takes the last one.
    base.resize(limit > tail.size() + 1 ? limit - tail.size() - 1 : 0);
    // Cut at a character's start, so that the name stays valid UTF-8.
    while (!base.empty() && (static_cast<unsigned char>(base.back()) & 0xC0) == 0x80) {
      base.pop_back();
    }
    if (!base.empty() && static_cast<unsigned char>(base.back()) >= 0xC0) base.pop_back();
  }
  return folder + "." + base + tail;
}

bool NameFits(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  return path.size() - (slash == std::string::npos ? 0 : slash + 1) <= NameLimit(folder);
}

int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& temporary) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    temporary = TemporaryNameBeside(target, attempt);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, const void* bytes, size_t count) {
  const auto* from = static_cast<const char*>(bytes);
  return TransferAll(count, [&](size_t done) { return write(fd, from + done, count - done); });
}

bool WriteAllAt(int fd, const void* bytes, size_t count, off_t offset) {
  const auto* from = static_cast<const char*>(bytes);
  return TransferAll(count, [&](size_t done) {
    return pwrite(fd, from + done, count - done, offset + static_cast<off_t>(done));
  });
}

std::string BackupSuffixFrom(const char* simpleBackupSuffix, const char* versionControl) {
  if (versionControl != nullptr) {
    const std::string_view choice = versionControl;
    // This is looked at first, so "none" wins over a suffix that is set. An empty suffix turns
    // into "~" below, as an empty result means no backup.
    if (choice == "none" || choice == "off") return {};
  }
  // A suffix with a slash would put the copy in another folder.
  if (simpleBackupSuffix == nullptr || *simpleBackupSuffix == '\0' ||
      std::string_view(simpleBackupSuffix).find('/') != std::string_view::npos) {
    return kDefaultSuffix;
  }
  return simpleBackupSuffix;
}

namespace {

// Every byte of `from` from offset 0 on, read without moving its position.
bool CopyBytes(int from, int to) {
  char chunk[kCopyChunk];
  for (off_t at = 0;;) {
    const ssize_t n = pread(from, chunk, sizeof chunk, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, chunk, static_cast<size_t>(n))) return false;
    at += n;
  }
}

}  // namespace

int CopyWholeFile(int fd, const std::string& copyName) {
  struct stat source;
  if (fstat(fd, &source) != 0) return errno;
  // A name too long for the folder is told as such, not as a missing path.
  if (!NameFits(copyName)) return ENAMETOOLONG;
  // Released at return, after the rename or the unlink; a signal that comes to this thread during
  // the copy waits until then.
  const EndingSignalsHeld held;
  std::string temporary;
  const int copy = CreateTemporaryBeside(copyName, source.st_mode & 0777, temporary);
  if (copy < 0) return errno;
  // The bytes must be on disk before the rename; otherwise a crash could leave the name in place
  // with its contents missing.
  bool done = CopyBytes(fd, copy) && fdatasync(copy) == 0;
  // close and unlink may change errno, so the first error is kept here.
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
    return err;
  }
  return 0;
}

int CreateNotedTemporary(const std::string& name, mode_t mode) {
  const EndingSignalsHeld held;
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd >= 0) Note(name, kFile);
  return fd;
}

bool MakeNotedFolder(const std::string& name) {
  const EndingSignalsHeld held;
  if (mkdir(name.c_str(), 0777) != 0) return false;
  Note(name, kFolder);
  return true;
}

// On failure the name stays noted, so a signal still removes it. On success it is forgotten within
// the same hold, so the handler cannot unlink a file made since under the old name.
bool RenameNoted(const std::string& name, const std::string& to) {
  const EndingSignalsHeld held;
  if (std::rename(name.c_str(), to.c_str()) != 0) return false;
  ForgetNoted(name);
  return true;
}

// Frees the slot without touching the file, so remove the file first: in the other order a signal
// in between would leave it behind. A name that is not noted changes nothing.
void ForgetNoted(const std::string& name) {
  for (int i = 0; i < kLiveTemporaries; ++i) {
    if (liveTemporaries.used[i] && name == liveTemporaries.names[i]) liveTemporaries.used[i] = 0;
  }
}

void RemoveNotedOnEndingSignals() {
  struct sigaction action = {};
  action.sa_handler = RemoveNotedAndDie;
  // The reset is what makes the handler's raise end the process instead of calling the handler
  // again.
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  AddEndingSignals(action.sa_mask);
  for (const int signal : kEndingSignals) {
    struct sigaction before;
    // An ignored signal stays ignored, such as SIGHUP under nohup, or SIGXFSZ once
    // PrepareStandardDescriptors has run.
    if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    struct sigaction before;
    if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace mojikit
