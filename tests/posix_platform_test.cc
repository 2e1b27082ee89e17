/*
 * Drives the POSIX implementation of the tool's platform interface against real files, pipes,
 * signals and pseudo-terminals, and compares its results, the bytes it sends and the terminal
 * settings it leaves. The file tests share a fixture with a temporary directory; the screen tests
 * build a platform on pipes or a pseudo-terminal and read what comes out of the far end. The
 * full-screen tests add a thread that answers the terminal's start-up questions and a clock that
 * the test moves by hand. Output is buffered, so a test has to restore, wait for a key or poll
 * before it looks for text. Signal tests fork a child, since the signal has to end a whole
 * process.
 */
#include "platform/posix/posix_platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli/mojikit_main.h"
#include "tests/pty_harness.h"

namespace mojikit {
namespace {

namespace fs = std::filesystem;

// A fresh directory for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a
    // modifiable string. The pointer it returns leads into that string, and path_ takes its own
    // copy before the string goes.
    std::string pattern = (fs::temp_directory_path() / "mojikit_pf_XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void WriteFile(const std::string& path, const std::string& content) {
  // The stream is a temporary that ends with this statement, so the content is flushed and the
  // file closed before the caller opens it by name. An existing file is replaced.
  std::ofstream(path, std::ios::binary) << content;
}

// Everything that arrives on `fd` until it stays quiet for `quietMs`; a pipe
// has its bytes at once, a pseudo-terminal passes them on a moment later.
std::string Drain(int fd, int quietMs = 0) {
  std::string got;
  char buffer[4096];
  pollfd wait = {fd, POLLIN, 0};
  // Each round waits anew for up to quietMs, so the limit is on the silence between bytes, not on
  // the whole time. With 0 the loop takes just what is already there.
  while (poll(&wait, 1, quietMs) > 0) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    // A pipe whose writer is closed stays ready for poll, and read then returns 0; without this
    // exit the loop would spin for ever.
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// The key that WaitInput gives; nothing for no key or for a mouse event.
std::optional<KeyWord> WaitKey(Platform& platform) {
  const std::optional<TerminalInput> input = platform.WaitInput();
  if (!input || input->mouse) return std::nullopt;
  return input->key;
}

// Owns both ends of a pipe. A write end of -1 means already closed, which keeps the destructor
// from closing a descriptor number that may belong to something else by then.
struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    read = fds[0];
    write = fds[1];
  }
  ~Pipe() {
    close(read);
    if (write >= 0) close(write);
  }
  // Gives the reader an end of file once it has read what was written before; the read end stays
  // open.
  void CloseWrite() {
    close(write);
    write = -1;
  }
};

using test::Pty;

// Files.

// A page of this process's memory with no page mapped after it: through
// /proc/self/mem a transfer from the one into the other meets an I/O error
// after some bytes, at an address far above 4 GiB.
class PageBeforeAHole {
 public:
  // Maps two pages together and gives the second back, which leaves a readable page that ends
  // exactly where unmapped memory begins. On failure page_ stays null, and a test has to check
  // ok() before it uses hole().
  PageBeforeAHole() : size_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
    void* pages =
        mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return;
    if (munmap(static_cast<char*>(pages) + size_, size_) != 0) {
      // Nothing was unmapped, so both pages are still held and go back in one call.
      munmap(pages, 2 * size_);
      return;
    }
    page_ = static_cast<char*>(pages);
  }
  ~PageBeforeAHole() {
    if (page_ != nullptr) munmap(page_, size_);
  }
  // A copy would unmap the same page a second time, perhaps after something else had been mapped
  // there.
  PageBeforeAHole(const PageBeforeAHole&) = delete;
  PageBeforeAHole& operator=(const PageBeforeAHole&) = delete;
  bool ok() const { return page_ != nullptr; }
  // The first address past the page: hole() - 100 has exactly 100 usable bytes after it.
  char* hole() const { return page_ + size_; }

 private:
  size_t size_;
  char* page_ = nullptr;
};

class PosixFilesTest : public ::testing::Test {
 protected:
  PosixFilesTest() {
    fs::create_directory(dir_ / "sub");
    WriteFile(dir_ / "plain", "0123456789");
  }
  TempDir dir_;
  // Declared after dir_ and so destroyed before it: the platform closes its files first, then the
  // directory is removed.
  PosixPlatform platform_;
};

// Runs each case on one platform, since a failed open leaves nothing behind for the next. A
// missing last part of the path gives file not found, a missing or unusable directory before it
// gives path not found, and a directory in place of the file gives access denied.
TEST_F(PosixFilesTest, FailuresCarryDosErrorNumbers) {
  struct Case {
    const char* what;
    std::string name;
    OpenMode mode;
    bool create;
    uint16_t error;
  } const cases[] = {
      {"missing file", dir_ / "missing", OpenMode::Read, false, kDosFileNotFound},
      {"missing file, read-write", dir_ / "missing", OpenMode::ReadWrite, false, kDosFileNotFound},
      {"directory for reading", dir_ / "sub", OpenMode::Read, false, kDosAccessDenied},
      {"directory for writing", dir_ / "sub", OpenMode::Write, false, kDosAccessDenied},
      {"directory for both", dir_ / "sub", OpenMode::ReadWrite, false, kDosAccessDenied},
      {"missing directory", dir_ / "nodir/file", OpenMode::Read, false, kDosPathNotFound},
      {"file as directory", dir_ / "plain/file", OpenMode::Read, false, kDosPathNotFound},
      {"create in missing directory", dir_ / "nodir/file", OpenMode::Write, true, kDosPathNotFound},
      {"create over a directory", dir_ / "sub", OpenMode::Write, true, kDosAccessDenied},
  };
  for (const Case& c : cases) {
    // The mode counts only for Open; in the rows that create, it is filler.
    auto r = c.create ? platform_.Create(c.name) : platform_.Open(c.name, c.mode);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.error, c.error) << c.what;
  }
}

TEST_F(PosixFilesTest, DeleteRemovesAndReportsErrors) {
  EXPECT_TRUE(platform_.Delete(dir_ / "plain").ok);
  EXPECT_FALSE(fs::exists(dir_ / "plain"));
  // The first call removed the file, so the same name now fails as missing, while a name under a
  // missing directory fails with the path error.
  auto again = platform_.Delete(dir_ / "plain");
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.error, kDosFileNotFound);
  EXPECT_EQ(platform_.Delete(dir_ / "nodir/x").error, kDosPathNotFound);
  EXPECT_EQ(platform_.Delete(dir_ / "sub").error, kDosAccessDenied);
}

TEST_F(PosixFilesTest, CreateWriteAndReadBack) {
  std::string glyphs(100, '\0');
  // Each byte equals its own offset, 0 to 99, so a piece that is read back shows where in the file
  // it came from.
  for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<char>(i);

  auto out = platform_.Create(dir_ / "K16.F0");
  ASSERT_TRUE(out.ok);
  auto wrote = platform_.Write(out.handle, glyphs.data(), 100);
  EXPECT_TRUE(wrote.ok);
  EXPECT_EQ(wrote.count, 100u);
  EXPECT_TRUE(platform_.Close(out.handle).ok);

  auto in = platform_.Open(dir_ / "K16.F0", OpenMode::Read);
  ASSERT_TRUE(in.ok);
  char buffer[64];
  auto header = platform_.Read(in.handle, buffer, 64);
  EXPECT_EQ(header.count, 64u);
  EXPECT_EQ(std::string(buffer, 64), glyphs.substr(0, 64));

  // Reads follow on from one another: 64 and 26 bytes bring the position to 90, so the next
  // request for 32 finds only 10.
  auto middle = platform_.Read(in.handle, buffer, 26);
  EXPECT_EQ(middle.count, 26u);
  EXPECT_EQ(std::string(buffer, 26), glyphs.substr(64, 26));
  auto last = platform_.Read(in.handle, buffer, 32);
  EXPECT_TRUE(last.ok);
  EXPECT_EQ(last.count, 10u);  // the final read comes up short
  EXPECT_EQ(std::string(buffer, 10), glyphs.substr(90));
  // At the end of the file a read succeeds with a count of 0; the end is told by the count, not by
  // an error.
  auto end = platform_.Read(in.handle, buffer, 32);
  EXPECT_TRUE(end.ok);
  EXPECT_EQ(end.count, 0u);
  platform_.Close(in.handle);

  // Writing in place, as the editor does.
  auto both = platform_.Open(dir_ / "K16.F0", OpenMode::ReadWrite);
  ASSERT_TRUE(both.ok);
  platform_.WriteAt(both.handle, 10, "XY", 2);
  EXPECT_EQ(platform_.ReadAt(both.handle, 9, buffer, 4).count, 4u);
  // Offsets 9 to 12: byte 9 as it was, X and Y over 10 and 11, and 12 (0x0C) untouched, so the
  // write neither shifted nor cut the file.
  EXPECT_EQ(std::string(buffer, 4), std::string("\x09XY\x0C"));
  platform_.Close(both.handle);

  // Creating over an existing file empties it at once, before anything is written.
  auto again = platform_.Create(dir_ / "K16.F0");
  ASSERT_TRUE(again.ok);
  platform_.Close(again.handle);
  EXPECT_EQ(fs::file_size(dir_ / "K16.F0"), 0u);
}

TEST_F(PosixFilesTest, WriteToFullDiskFailsWithCodeZero) {
  // The device opens normally and refuses every write for lack of space, which gives a full disk
  // without filling one.
  auto full = platform_.Open("/dev/full", OpenMode::Write);
  ASSERT_TRUE(full.ok);
  auto r = platform_.Write(full.handle, "glyph", 5);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, kDosDiskFull);
}

// A transfer that meets an I/O error after some bytes fails as a whole: a bad
// sector is not the end of the file, nor is it a full disk. The process's own
// memory file gives such an error where a mapping ends, far above 4 GiB.
TEST_F(PosixFilesTest, ErrorAfterSomeBytesFailsTheWholeTransfer) {
  const PageBeforeAHole memory;
  ASSERT_TRUE(memory.ok());
  // In /proc/self/mem the offset is the address. Starting 100 bytes before the hole, a 200-byte
  // transfer has 100 bytes that work and 100 that cannot.
  const uint64_t tail = reinterpret_cast<uintptr_t>(memory.hole()) - 100;
  auto mem = platform_.Open("/proc/self/mem", OpenMode::ReadWrite);
  if (!mem.ok) GTEST_SKIP() << "no /proc/self/mem";
  char buffer[200] = {};
  // The handle is the descriptor: moved here, as nothing in the tool moves it.
  const auto at = static_cast<off_t>(tail);
  ASSERT_EQ(lseek(mem.handle, at, SEEK_SET), at);
  const auto read = platform_.Read(mem.handle, buffer, sizeof buffer);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error, kDosGeneralFailure);
  // The failed read may have moved the position past the bytes it got, so it is set again;
  // otherwise the write might start at the hole and never meet the case of an error after some
  // bytes.
  ASSERT_EQ(lseek(mem.handle, at, SEEK_SET), at);
  const auto written = platform_.Write(mem.handle, buffer, sizeof buffer);
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.error, kDosGeneralFailure);
  platform_.Close(mem.handle);
}

// Positioned transfers, as the editor makes them: in place, the file's own
// position untouched, short only at the end; an error after some bytes fails
// the whole call, far above 4 GiB as well, and so does a closed handle.
TEST_F(PosixFilesTest, PositionedReadAndWriteLeaveThePositionAlone) {
  auto both = platform_.Open(dir_ / "plain", OpenMode::ReadWrite);
  ASSERT_TRUE(both.ok);
  char buffer[8] = {};
  // Moves the file's own position to 2, the mark that the later plain read checks.
  ASSERT_EQ(platform_.Read(both.handle, buffer, 2).count, 2u);
  const auto wrote = platform_.WriteAt(both.handle, 6, "XY", 2);
  EXPECT_TRUE(wrote.ok);
  EXPECT_EQ(wrote.count, 2u);
  // The write put XY over offsets 6 and 7, so three bytes from 5 are the old 5 and the new XY.
  const auto read = platform_.ReadAt(both.handle, 5, buffer, 3);
  EXPECT_EQ(read.count, 3u);
  EXPECT_EQ(std::string(buffer, 3), "5XY");
  // The file has 10 bytes, so from 8 only two of the eight asked for exist; from 10, the exact
  // end, the count is 0.
  const auto last = platform_.ReadAt(both.handle, 8, buffer, 8);
  EXPECT_TRUE(last.ok);
  EXPECT_EQ(last.count, 2u);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(platform_.ReadAt(both.handle, 10, buffer, 8).count, 0u);
  EXPECT_EQ(platform_.Read(both.handle, buffer, 2).count, 2u);  // from 2, where the first left it
  EXPECT_EQ(std::string(buffer, 2), "23");
  // The number is kept after the close to show that positioned calls refuse it too.
  const FileHandle closed = both.handle;
  platform_.Close(closed);
  std::ifstream file(dir_ / "plain", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "012345XY89");
  EXPECT_EQ(platform_.ReadAt(closed, 0, buffer, 1).error, kDosInvalidHandle);
  EXPECT_EQ(platform_.WriteAt(closed, 0, "x", 1).error, kDosInvalidHandle);

  const PageBeforeAHole memory;
  ASSERT_TRUE(memory.ok());
  const uint64_t tail = reinterpret_cast<uintptr_t>(memory.hole()) - 100;
  auto mem = platform_.Open("/proc/self/mem", OpenMode::ReadWrite);
  if (!mem.ok) GTEST_SKIP() << "no /proc/self/mem";
  char across[200] = {};
  // 100 bytes exist before the hole and 200 are asked for, so both calls must report an error and
  // not a short count.
  EXPECT_EQ(platform_.ReadAt(mem.handle, tail, across, sizeof across).error, kDosGeneralFailure);
  EXPECT_EQ(platform_.WriteAt(mem.handle, tail, across, sizeof across).error, kDosGeneralFailure);
  std::memset(memory.hole() - 4, 'k', 4);
  // tail + 96 is hole() - 4, so this read ends exactly at the edge and must succeed whole: the
  // failure above comes from crossing the edge, not from the high offset.
  const auto inside = platform_.ReadAt(mem.handle, tail + 96, across, 4);
  EXPECT_EQ(inside.count, 4u);
  EXPECT_EQ(std::string(across, 4), "kkkk");
  platform_.Close(mem.handle);
}

// A file opened for writing is locked while open: another run's create
// fails and leaves it whole, its open for writing fails, reading goes on.
TEST_F(PosixFilesTest, FileOpenForWritingIsLockedAgainstAnotherRun) {
  WriteFile(dir_ / "K16.F0", "glyphs");
  // flock locks belong to the open file description, not to the process. A separate open() in this
  // same process therefore conflicts with the platform's as another run would.
  const int other = open((dir_ / "K16.F0").c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(platform_.Create(dir_ / "K16.F0").error, kDosSharingViolation);
  EXPECT_EQ(platform_.Open(dir_ / "K16.F0", OpenMode::ReadWrite).error, kDosSharingViolation);
  // Still the six bytes of "glyphs": the refused create must not have emptied the file before it
  // found the lock.
  EXPECT_EQ(fs::file_size(dir_ / "K16.F0"), 6u);
  const auto reading = platform_.Open(dir_ / "K16.F0", OpenMode::Read);
  EXPECT_TRUE(reading.ok);
  platform_.Close(reading.handle);
  // Closing the only descriptor of that description also drops its lock.
  close(other);
  // Once the other run is gone the file is ours, and held against others.
  const auto created = platform_.Create(dir_ / "K16.F0");
  ASSERT_TRUE(created.ok);
  EXPECT_EQ(fs::file_size(dir_ / "K16.F0"), 0u);
  const int again = open((dir_ / "K16.F0").c_str(), O_RDONLY);
  // flock needs no write access, so a read-only descriptor is enough to show that the platform
  // holds the lock; LOCK_NB makes the call fail at once where it would otherwise wait.
  EXPECT_NE(flock(again, LOCK_EX | LOCK_NB), 0);
  close(again);
  platform_.Close(created.handle);
}

// What a signal handler saw of the copy: whether the finished copy was there.
std::atomic<int> signalsSeen{0};
std::atomic<bool> copyThereAtSignal{false};
// Read by the handler, so it is set before the handler is installed, and the string it points into
// has to outlive the copy.
const char* copyPathForSignal = nullptr;

// Does only what is allowed in a signal handler: a stat call and stores to atomics. The count goes
// up last, so once it is seen the result of the stat is already in place.
void NoteCopyAtSignal(int) {
  struct stat st;
  copyThereAtSignal = stat(copyPathForSignal, &st) == 0;
  ++signalsSeen;
}

// A signal that would end the run waits until the copy is whole and in
// place: ended then, the run leaves no half copy under a hidden name.
TEST_F(PosixFilesTest, CopyIsFinishedBeforeASignalIsTaken) {
  // 48 MiB, so that the copy lasts long enough for the other thread to find the unfinished file
  // while it is being written.
  WriteFile(dir_ / "big.F00", std::string(48 << 20, '\x5a'));
  const std::string copy = dir_ / "big.F00~";
  copyPathForSignal = copy.c_str();
  struct sigaction note = {}, saved = {};
  note.sa_handler = NoteCopyAtSignal;
  // Calls that the handler interrupts are restarted, so the signal by itself does not make a read
  // or write of the copy fail.
  note.sa_flags = SA_RESTART;
  sigemptyset(&note.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &note, &saved), 0);
  signalsSeen = 0;

  auto font = platform_.Open(dir_ / "big.F00", OpenMode::Read);
  ASSERT_TRUE(font.ok);
  // The signal goes to the thread that runs CopyFile, not to whichever thread of the process
  // happens to take it.
  const pthread_t copier = pthread_self();
  std::atomic<bool> done{false};
  bool sentDuringCopy = false;
  // Scans the directory until the hidden part file shows up, sends one signal and ends. If the
  // copy is over first, done ends the scan without a signal.
  std::thread sender([&] {
    // Sent once the hidden copy is being written.
    while (!done) {
      for (const auto& entry : fs::directory_iterator(dir_.path())) {
        if (entry.path().filename().string().rfind(".big.F00~.part-", 0) == 0 && !done) {
          sentDuringCopy = true;
          pthread_kill(copier, SIGUSR1);
          return;
        }
      }
    }
  });
  const auto copied = platform_.CopyFile(font.handle, copy);
  // Set before the join, or a sender that found no part file would scan for ever. The old handler
  // comes back only after the join, so that a late SIGUSR1 cannot meet the default action and end
  // the test program.
  done = true;
  sender.join();
  sigaction(SIGUSR1, &saved, nullptr);
  platform_.Close(font.handle);

  ASSERT_TRUE(copied.ok);
  // Without a signal sent during the copy the checks below would prove nothing, so that case is a
  // failure and not a pass.
  ASSERT_TRUE(sentDuringCopy) << "the copy was over before the signal could be sent";
  EXPECT_EQ(signalsSeen, 1);
  // The handler found the final name, so it ran after the finished copy had been put in place,
  // although the signal was sent while the part file existed.
  EXPECT_TRUE(copyThereAtSignal);
  EXPECT_EQ(fs::file_size(copy), 48u << 20);
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
  }
}

TEST_F(PosixFilesTest, SameFileThroughLinks) {
  fs::create_symlink(dir_ / "plain", dir_ / "symlink");
  fs::create_hard_link(dir_ / "plain", dir_ / "hardlink");
  // Has the same bytes as plain but is a separate file, so a comparison by content would wrongly
  // call them the same.
  WriteFile(dir_ / "other", "0123456789");
  auto open = platform_.Open(dir_ / "plain", OpenMode::Read);
  ASSERT_TRUE(open.ok);

  EXPECT_TRUE(platform_.IsSameFile(dir_ / "plain", open.handle));
  EXPECT_TRUE(platform_.IsSameFile(dir_ / "symlink", open.handle));
  EXPECT_TRUE(platform_.IsSameFile(dir_ / "hardlink", open.handle));
  EXPECT_TRUE(platform_.IsSameFile(dir_ / "sub/../plain", open.handle));
  EXPECT_FALSE(platform_.IsSameFile(dir_ / "other", open.handle));
  // A name that does not exist is simply not the same file; no error comes out of this call.
  EXPECT_FALSE(platform_.IsSameFile(dir_ / "missing", open.handle));
}

TEST_F(PosixFilesTest, OnlyItsOwnHandlesAreServed) {
  auto open = platform_.Open(dir_ / "plain", OpenMode::Read);
  ASSERT_TRUE(open.ok);
  ASSERT_TRUE(platform_.Close(open.handle).ok);
  char byte;
  EXPECT_EQ(platform_.Read(open.handle, &byte, 1).error, kDosInvalidHandle);
  EXPECT_EQ(platform_.Close(open.handle).error, kDosInvalidHandle);
  // Standard output is not a file handle.
  EXPECT_EQ(platform_.Write(1, "x", 1).error, kDosInvalidHandle);
  EXPECT_EQ(platform_.Close(2).error, kDosInvalidHandle);
  // A descriptor that is still open answers F_GETFD, so this shows that the refused Close did not
  // close standard error after all.
  EXPECT_NE(fcntl(2, F_GETFD), -1);
}

TEST(PosixPlatform, DestructorClosesOpenFiles) {
  TempDir dir;
  WriteFile(dir / "font", "x");
  int handle = -1;
  {
    PosixPlatform platform;
    handle = platform.Open(dir / "font", OpenMode::Read).handle;
    // Without this check a failed open with a handle of -1 would pass the last test too, since
    // fcntl fails on -1 as well.
    ASSERT_GE(handle, 0);
  }
  // fcntl fails on a number that is not open. The handle is looked at after the inner block, where
  // the platform has been destroyed without a call to Close.
  EXPECT_EQ(fcntl(handle, F_GETFD), -1);
}

// Screen on a plain stream (a pipe, as when the output is redirected).

class PipeScreenTest : public ::testing::Test {
 protected:
  // Restore pushes out the text the platform still holds; only then does the pipe contain
  // everything, and Drain needs no waiting time.
  std::string Output() {
    platform_.Restore();
    return Drain(out_.read);
  }
  Pipe in_;
  Pipe out_;
  Pipe err_;
  // The streams are input, output, error and the path of the keyboard terminal; the path does not
  // exist, so there is no terminal to ask. The pipes are declared first and so are open before the
  // platform starts and until after it ends.
  PosixPlatform platform_{{in_.read, out_.write, err_.write, "/nonexistent/tty"}};
};

TEST_F(PipeScreenTest, TextIsConvertedWithoutControls) {
  // On a pipe a carriage return and a bell vanish, code page 437 bytes become UTF-8, an escape
  // byte becomes a visible arrow and a NUL a blank. The last text is built with its length because
  // a plain literal would end at the NUL.
  struct {
    std::string text;
    std::string expected;
  } const cases[] = {
      {"Bye.\r\n", "Bye.\n"},
      {"\a\a\a Font transformation ended.\r\n", " Font transformation ended.\n"},
      {"one\rtwo\r\n", "onetwo\n"},
      {"\xC9\xCD\xBB\r\n\xC8\xCD\xBC", "╔═╗\n╚═╝"},
      {"\x1B[2J", "←[2J"},
      {std::string("a\0b", 3), "a b"},
  };
  for (const auto& c : cases) {
    platform_.Teletype(c.text, OutputStream::Normal);
    EXPECT_EQ(Output(), c.expected) << testing::PrintToString(c.text);
  }
}

TEST_F(PipeScreenTest, CounterPrintedOverItselfLeavesItsLastValue) {
  platform_.Teletype("Working on K16X16.F00\r\n", OutputStream::Normal);
  CursorPos runCursor = platform_.GetCursor();
  char counter[8];
  for (unsigned glyph = 1; glyph <= 7000; ++glyph) {
    // Going back to the same place lets each number replace the one before it while that is still
    // held, so of 7000 numbers only the last reaches the pipe.
    platform_.SetCursor(runCursor);
    // Five digits' width and two blanks make 7 characters, which with the ending NUL fill the
    // 8-byte buffer. For 7000 that is a blank, the number and two blanks; the message adds its own
    // blank, hence three in the expected text.
    std::snprintf(counter, sizeof counter, "%5u  ", glyph);
    platform_.Teletype(counter, OutputStream::Normal);
  }
  platform_.Teletype("\a\a\a Font transformation ended.\r\n", OutputStream::Normal);
  std::string out = Output();
  EXPECT_EQ(out, "Working on K16X16.F00\n 7000   Font transformation ended.\n");
  EXPECT_EQ(out.find('\x1B'), std::string::npos);
}

TEST_F(PipeScreenTest, HeldTextIsWrittenAtRestoreAndBeforeKeys) {
  platform_.SetCursor({3, 0});
  platform_.Teletype("   12  ", OutputStream::Normal);
  // The cursor returns to where the held text began, so 13 takes the place of 12 and one line
  // comes out.
  platform_.SetCursor({3, 0});
  platform_.Teletype("   13  ", OutputStream::Normal);
  EXPECT_EQ(Output(), "   13  ");

  platform_.SetCursor({5, 0});
  platform_.Teletype("Overwrite? ", OutputStream::Normal);
  const char key = 'y';
  ASSERT_EQ(write(in_.write, &key, 1), 1);
  EXPECT_EQ(platform_.ReadInputByte(), 'y');
  // Drained without Restore: it is the read of the key that made the question visible.
  EXPECT_EQ(Drain(out_.read), "Overwrite? ");
}

TEST_F(PipeScreenTest, OutputIsBufferedUntilAKeyIsAwaited) {
  platform_.Teletype("The file exists. Overwrite (Y/N)?\r\n", OutputStream::Normal);
  EXPECT_EQ(Drain(out_.read), "");
  // The end of the input is in place before the key wait, so no read of this pipe can block the
  // test.
  in_.CloseWrite();
  EXPECT_EQ(WaitKey(platform_), std::nullopt);  // no terminal here
  EXPECT_EQ(Drain(out_.read), "The file exists. Overwrite (Y/N)?\n");
}

TEST_F(PipeScreenTest, ErrorTextGoesToErrorStreamAfterPendingOutput) {
  platform_.SetCursor({0, 0});
  platform_.Teletype("   37  ", OutputStream::Normal);
  platform_.Teletype("There is not enough space on the disk(ette).\r\n", OutputStream::Error);
  // No Restore here either: writing the error pushed out the held counter first, so the two
  // streams keep their order in time.
  EXPECT_EQ(Drain(out_.read), "   37  ");
  EXPECT_EQ(Drain(err_.read), "There is not enough space on the disk(ette).\n");
}

// Without a terminal nothing shows the page, so the editor need not describe it.
TEST_F(PipeScreenTest, FullScreenShowsNoViewWithoutATerminal) {
  platform_.EnterFullScreen(50, 80);
  EXPECT_FALSE(platform_.ShowsDotView());
  platform_.LeaveFullScreen();
}

TEST_F(PipeScreenTest, CellsAreModelledButNotWritten) {
  platform_.Teletype("AB\r\nC", OutputStream::Normal);
  platform_.SetCursor({0, 1});
  EXPECT_EQ(platform_.ReadCell(), 'B');
  // Changes the platform's own picture of the screen only; the final output is still AB and C,
  // without the block.
  platform_.WriteCell(0xDB, 0x07);
  EXPECT_EQ(platform_.ReadCell(), 0xDB);
  EXPECT_EQ(platform_.GetCursor(), (CursorPos{0, 1}));
  platform_.SetCursor({1, 0});
  EXPECT_EQ(platform_.ReadCell(), 'C');
  platform_.SetCursor({9, 40});
  EXPECT_EQ(platform_.ReadCell(), ' ');  // never written
  EXPECT_EQ(Output(), "AB\nC");
}

TEST_F(PipeScreenTest, CursorFollowsTheTeletype) {
  // A carriage return goes to column 0, while a line feed alone goes down and keeps the column, so
  // "ab" and a line feed end at row 1, column 2. Backspace stops at column 0 and a bell moves
  // nothing.
  struct {
    const char* text;
    CursorPos after;
  } const cases[] = {
      {"abc", {0, 3}},     {"abc\r", {0, 0}}, {"ab\r\n", {1, 0}}, {"ab\n", {1, 2}},
      {"a\b\b\b", {0, 0}}, {"\a\a", {0, 0}},  {"ab\bc", {0, 2}},
  };
  for (const auto& c : cases) {
    // A new platform for each case, so that each starts at row 0, column 0.
    PosixPlatform platform({in_.read, out_.write, err_.write, "/nonexistent/tty"});
    platform.Teletype(c.text, OutputStream::Normal);
    EXPECT_EQ(platform.GetCursor(), c.after) << testing::PrintToString(std::string(c.text));
  }
  PosixPlatform overwrite({in_.read, out_.write, err_.write, "/nonexistent/tty"});
  overwrite.Teletype("ab\bc", OutputStream::Normal);
  overwrite.SetCursor({0, 1});
  EXPECT_EQ(overwrite.ReadCell(), 'c');
}

TEST_F(PipeScreenTest, InputBytesUntilTheEnd) {
  // The length is given because the text starts with a NUL. Both bytes are data: neither 0 nor 26
  // ends the input, only the closed pipe does.
  ASSERT_EQ(write(in_.write, "\0\x1A", 2), 2);
  in_.CloseWrite();
  EXPECT_EQ(platform_.ReadInputByte(), 0);
  EXPECT_EQ(platform_.ReadInputByte(), 26);
  EXPECT_EQ(platform_.ReadInputByte(), std::nullopt);
}

TEST_F(PipeScreenTest, BeepIsSilentWithoutATerminal) {
  platform_.Beep();
  EXPECT_EQ(Output(), "");
}

// Screen on a terminal.

class TerminalScreenTest : public ::testing::Test {
 protected:
  TerminalScreenTest() { pty_.RawMode(); }  // tests see exactly what was sent
  std::string Sent() {
    // The text is pushed out first; the drain then waits for 100 ms of silence, because a
    // pseudo-terminal passes bytes on with a delay.
    platform_.Restore();
    return Drain(pty_.master, 100);
  }
  Pty pty_;
  Pipe err_;
  PosixPlatform platform_{{0, pty_.slave, err_.write, "/nonexistent/tty"}};
};

TEST_F(TerminalScreenTest, CursorMovesAreRelative) {
  platform_.Teletype("ab\r\n", OutputStream::Normal);
  EXPECT_EQ(Sent(), "ab\r\n");
  // Each move starts where the one before ended, so the order matters. From row 1 to {0, 5} it is
  // one up, to the left edge, five right; from {3, 0} to {1, 12} two up and twelve right. A move
  // to the present place sends nothing.
  struct {
    CursorPos to;
    const char* sent;
  } const moves[] = {
      {{0, 5}, "\x1B[1A\r\x1B[5C"},
      {{3, 2}, "\n\n\n\r\x1B[2C"},  // down by line feeds, which scroll if needed
      {{3, 0}, "\r"},
      {{3, 0}, ""},
      {{1, 12}, "\x1B[2A\r\x1B[12C"},
  };
  for (const auto& m : moves) {
    platform_.SetCursor(m.to);
    EXPECT_EQ(Sent(), m.sent) << m.to.row << "," << m.to.column;
    EXPECT_EQ(platform_.GetCursor(), m.to);
  }
}

// However the run left the cursor, the shell's prompt comes below its text.
TEST_F(TerminalScreenTest, TheEndIsBelowAllTheText) {
  // The first case leaves the cursor on row 0 with text on rows 0 and 1, so two line feeds lead to
  // the free row 2. The third is already on the row below the text and needs nothing.
  struct {
    const char* text;
    CursorPos last;
    const char* end;  // what the end of the run sends
  } const cases[] = {
      {"ab\r\ncd\r\n", {0, 1}, "\n\n\r"},
      {"ab\r\ncd", {1, 2}, "\n\r"},
      {"ab\r\ncd\r\n", {2, 0}, ""},
      {"ab\r\n\r\n", {1, 0}, ""},  // nothing was written on row 1
  };
  for (const auto& c : cases) {
    {
      // Lives in its own block because the bytes under test come from the destructor. Restore and
      // Drain take away everything sent before it, so only the ending is left to compare.
      PosixPlatform platform({0, pty_.slave, err_.write, "/nonexistent/tty"});
      platform.Teletype(c.text, OutputStream::Normal);
      platform.SetCursor(c.last);
      platform.Restore();
      Drain(pty_.master, 100);
    }
    EXPECT_EQ(Drain(pty_.master, 100), c.end) << c.text;
  }
}

TEST_F(TerminalScreenTest, WriteCellLeavesTheCursor) {
  platform_.SetCursor({0, 4});
  // Throws away the bytes of the cursor move, so that the next check sees only those of the cell.
  Sent();
  platform_.WriteCell(0xDB, 0x07);
  // Drawing moves the terminal's cursor one to the right, and the backspace takes it back to
  // column 4, where the x lands next without any further move.
  EXPECT_EQ(Sent(), "█\b");
  EXPECT_EQ(platform_.GetCursor(), (CursorPos{0, 4}));
  EXPECT_EQ(platform_.ReadCell(), 0xDB);
  platform_.Teletype("x", OutputStream::Normal);
  EXPECT_EQ(Sent(), "x");
  platform_.SetCursor({0, 4});
  EXPECT_EQ(platform_.ReadCell(), 'x');
}

TEST_F(TerminalScreenTest, ControlsPassAndBeepRings) {
  platform_.Teletype("\a\a\a Font transformation ended.\r\n", OutputStream::Normal);
  EXPECT_EQ(Sent(), "\a\a\a Font transformation ended.\r\n");
  platform_.Beep();
  // Read without Restore: the bell has to go out at once and not wait in the buffer.
  EXPECT_EQ(Drain(pty_.master, 100), "\a");
}

// Keys from a terminal.

// Ends the test program if a key wait hangs, instead of waiting for ever.
class Watchdog {
 public:
  // SIGALRM ends the process after 20 seconds. There is one alarm per process, so two of these at
  // a time would share it, and the first to go would cancel it for both.
  Watchdog() { alarm(20); }
  ~Watchdog() { alarm(0); }
};

void Type(int master, std::string_view keys) {
  EXPECT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

// Raw here means that line editing is off; the tests poll this to learn that the platform has
// taken over the terminal.
bool InRawMode(int fd) {
  termios t;
  tcgetattr(fd, &t);
  return (t.c_lflag & ICANON) == 0;
}

TEST(PosixKeys, WaitKeyDecodesAndRestoreGivesTheTerminalBack) {
  Watchdog watchdog;
  Pty pty;
  termios before;
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  // The terminal has to start in line mode, or the typist's check for raw mode would be true
  // before the platform had done anything.
  ASSERT_NE(before.c_lflag & ICANON, 0u);
  PosixPlatform platform({0, 1, 2, pty.path.c_str()});

  // Typed only once raw mode is on, as a user would.
  std::thread typist([&pty] {
    // At most 200 tries of 5 ms, about a second, so the thread comes to an end even if raw mode
    // never arrives.
    for (int i = 0; i < 200 && !InRawMode(pty.slave); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string keys =
        "\x1B[A"
        "q\x7F"
        "\x1BOP"
        "£"
        "\x1B[200~"
        "\x1B[1;5D"
        "\x1Bp";
    Type(pty.master, keys);
    // Lets the first batch be read on its own; the shorter pause below falls inside a sequence,
    // whose first part must be kept until the rest comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Type(pty.master, "\x1B[1;5");  // a sequence split over two reads
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Type(pty.master, "C\r");
  });
  // The paste marker, ESC [ 200 ~, has no entry here: it is swallowed whole and gives no key
  // between the pound sign and Ctrl-Left.
  const KeyWord expected[] = {ExtendedKey(kScanUp),
                              'q',
                              kKeyBackspace,
                              ExtendedKey(kScanF1),
                              0x9C,  // £ in code page 437
                              ExtendedKey(kScanCtrlLeft),
                              ExtendedKey(kScanAltP),
                              ExtendedKey(kScanCtrlRight),
                              kKeyEnter};
  for (KeyWord key : expected) {
    EXPECT_EQ(WaitKey(platform), key);
  }
  typist.join();

  termios raw;
  tcgetattr(pty.slave, &raw);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
  // Signal keys stay active, so Ctrl-C still interrupts a run that waits for a key here.
  EXPECT_NE(raw.c_lflag & ISIG, 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);

  platform.Restore();
  termios after;
  tcgetattr(pty.slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  platform.Restore();  // a second time changes nothing
  tcgetattr(pty.slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST(PosixKeys, LoneEscapeArrivesAfterAShortWait) {
  Watchdog watchdog;
  Pty pty;
  PosixPlatform platform({0, 1, 2, pty.path.c_str()});
  // The first key shows that the platform is reading. The escape after it comes with nothing
  // behind it, so only a time limit can tell it from the start of a sequence.
  Type(pty.master, "x");
  EXPECT_EQ(WaitKey(platform), 'x');
  Type(pty.master, "\x1B");
  EXPECT_EQ(WaitKey(platform), kKeyEscape);
}

TEST(PosixKeys, NoKeyboardMeansNoKeyWithoutWaiting) {
  Watchdog watchdog;
  TempDir dir;
  WriteFile(dir / "regular", "abc");
  // One path that cannot be opened, one device that opens but is no terminal, and one regular file
  // with bytes in it, which must not be taken for keys. Each is asked twice, so the second wait
  // must not hang either.
  for (std::string path :
       {std::string("/nonexistent/tty"), std::string("/dev/null"), dir / "regular"}) {
    PosixPlatform platform({0, 1, 2, path.c_str()});
    EXPECT_EQ(WaitKey(platform), std::nullopt) << path;
    EXPECT_EQ(WaitKey(platform), std::nullopt) << path;
  }
}

// A signal while raw mode is on must leave the terminal usable and end the
// process as that signal would.
class RawModeSignalTest : public ::testing::TestWithParam<int> {};

// Sends `signal` to the child and checks that the signal, not an exit, ended it.
void KillAndExpectDeathBy(pid_t child, int signal) {
  // A child that caught the signal and then left by exit would fail the WIFSIGNALED check, even
  // with the right terminal settings.
  kill(child, signal);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), signal);
}

TEST_P(RawModeSignalTest, TerminalIsRestoredAndSignalEndsTheProcess) {
  Watchdog watchdog;
  Pty pty;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PosixPlatform platform({0, 1, 2, pty.path.c_str()});
    WaitKey(platform);
    // Reached only if the wait for a key returns, and then it counts as an ordinary exit, which
    // the parent rejects. _exit keeps the child from running the test program's own clean-up.
    _exit(0);
  }
  for (int i = 0; i < 400 && !InRawMode(pty.slave); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The signal is sent only once raw mode is on; earlier, the settings would be right without
  // anyone having restored them.
  ASSERT_TRUE(InRawMode(pty.slave));
  KillAndExpectDeathBy(child, GetParam());
  termios after;
  // The parent still holds its own descriptor of the terminal, so the settings can be read after
  // the child is gone.
  tcgetattr(pty.slave, &after);
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_NE(after.c_lflag & ECHO, 0u);
}

INSTANTIATE_TEST_SUITE_P(Signals, RawModeSignalTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM,
                                           SIGVTALRM, SIGXCPU, SIGPIPE, SIGPROF, SIGRTMIN + 1),
                         [](const auto& info) {
                           const char* name = sigabbrev_np(info.param);
                           // Real-time signals have no abbreviation and sigabbrev_np gives null,
                           // so the name is made from the number, for instance RT35 where SIGRTMIN
                           // is 34.
                           return name ? std::string(name) : "RT" + std::to_string(info.param);
                         });

// The real platform, noting the terminal's line mode when the output is created.
class NotingPlatform : public PosixPlatform {
 public:
  NotingPlatform(PosixStreams streams, int tty) : PosixPlatform(streams), tty_(tty) {}
  // Looks at the terminal before it passes the call on, so the note shows the state at the moment
  // the output file is about to be made. Both line editing and echo have to be on.
  IoHandle Create(const std::string& name) override {
    termios now;
    tcgetattr(tty_, &now);
    cookedAtCreate = (now.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
    return PosixPlatform::Create(name);
  }
  bool cookedAtCreate = false;

 private:
  int tty_;
};

TEST(PosixKeys, TerminalIsCookedAgainOnceTheOverwriteQuestionIsAnswered) {
  Watchdog watchdog;
  Pty pty;
  TempDir dir;
  std::string font(64, '\0');
  font[0x28] = font[0x2A] = 16;
  font[0x2C] = 32;
  font += std::string(64, '\x55');
  WriteFile(dir / "K16X16.F00", font);
  // The output's name is already taken, which is what makes the run ask its question; the typist
  // answers it with y.
  WriteFile(dir / "K16X16.F0", "old");
  Pipe out;
  NotingPlatform platform({0, out.write, out.write, pty.path.c_str()}, pty.slave);
  std::thread typist([&pty] {
    for (int i = 0; i < 400 && !InRawMode(pty.slave); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Type(pty.master, "y");
  });
  // A path would read as options: the run works in the folder.
  const fs::path before = fs::current_path();
  // The current directory belongs to the whole process, so it is put back straight after the run,
  // before any later check and before the temporary directory is removed.
  fs::current_path(dir / "");
  EXPECT_EQ(RunMojikit(platform, "K16X16.F00 /N\r"), 0);
  fs::current_path(before);
  typist.join();
  EXPECT_TRUE(platform.cookedAtCreate) << Drain(out.read);
}

// Full screen through a pseudo-terminal.

// The far end of a pseudo-terminal, played by a thread: it keeps everything
// the platform sends and answers the start-up questions as a terminal would.
class TerminalPeer {
 public:
  // What the terminal replies to each question. An empty cursor text means no cursor reply at all,
  // and the two flags decide whether the kitty and attribute questions are answered.
  struct Answers {
    std::string cursor = "\x1B[1;2R";  // after one narrow character at column 1
    bool kitty = false;
    bool attributes = true;
  };

  TerminalPeer(int master, Answers answers)
      : master_(master), answers_(std::move(answers)), thread_([this] { Run(); }) {}
  ~TerminalPeer() {
    // The thread looks at stop_ at least every 10 ms, because its poll has that limit. It has to
    // be joined before the members it uses are destroyed.
    stop_ = true;
    thread_.join();
  }

  // Everything received, once the platform has been quiet for a moment.
  std::string Received(int quietMs = 60) {
    size_t size = 0;
    do {
      size = Size();
      std::this_thread::sleep_for(std::chrono::milliseconds(quietMs));
    } while (Size() != size);
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  // What came after the first `from` bytes.
  std::string Since(size_t from, int quietMs = 60) { return Received(quietMs).substr(from); }
  size_t Size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_.size();
  }
  void Type(std::string_view keys) {
    EXPECT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Waits until `text` has arrived.
  bool WaitFor(std::string_view text, int timeoutMs = 3000) {
    for (int waited = 0; waited < timeoutMs; waited += 5) {
      {
        // The lock has its own block so that it is free during the sleep; otherwise the reading
        // thread could not add the text being waited for.
        std::lock_guard<std::mutex> lock(mutex_);
        if (received_.find(text) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

 private:
  void Run() {
    size_t answered = 0;
    while (!stop_) {
      pollfd wait = {master_, POLLIN, 0};
      if (poll(&wait, 1, 10) <= 0) continue;
      char bytes[4096];
      ssize_t n = read(master_, bytes, sizeof bytes);
      if (n <= 0) continue;
      // Held while the answer is worked out and sent. Type takes no lock itself, which it must
      // not, as this mutex cannot be locked twice by one thread.
      std::lock_guard<std::mutex> lock(mutex_);
      received_.append(bytes, static_cast<size_t>(n));
      answered = Answer(answered);
    }
  }
  size_t Answer(size_t) {
    // Gets all the text so far and not just the latest piece, so a question split over two reads
    // is in it whole.
    const std::string answer = answerer_.Answer(received_);
    if (!answer.empty()) Type(answer);
    return answerer_.answered();
  }

  int master_;
  Answers answers_;
  test::TerminalAnswerer answerer_{
      {answers_.cursor.empty() ? std::vector<std::string>{} : std::vector{answers_.cursor},
       answers_.kitty, answers_.attributes}};
  std::mutex mutex_;
  std::string received_;
  std::atomic<bool> stop_{false};
  // Declared last because it starts running at once and uses the mutex, the text, the answerer and
  // the stop flag, which all have to exist by then.
  std::thread thread_;
};

void SetSize(int fd, uint16_t rows, uint16_t columns) {
  winsize size = {};
  size.ws_row = rows;
  size.ws_col = columns;
  ASSERT_EQ(ioctl(fd, TIOCSWINSZ, &size), 0);
}

bool Contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

class FullScreenTest : public ::testing::Test {
 protected:
  FullScreenTest() {
    // Set before Start makes the platform, and again for each test, so that a test which changes
    // TERM or XTERM_VERSION does not affect the next one.
    setenv("TERM", "xterm-256color", 1);       // one terminfo entry for every run
    setenv("XTERM_VERSION", "XTerm(379)", 1);  // the terminal XTerm, unless a test says not
    SetSize(pty_.master, 50, 80);
    tcgetattr(pty_.slave, &before_);
  }
  void Start(TerminalPeer::Answers answers = {}) {
    // The peer comes first: EnterFullScreen sends its questions at once, and somebody has to be
    // there to answer them.
    peer_ = std::make_unique<TerminalPeer>(pty_.master, std::move(answers));
    platform_ = std::make_unique<PosixPlatform>(
        PosixStreams{in_.read, out_.write, err_.write, pty_.path.c_str()},
        [this] { return now_.load(); });
    platform_->EnterFullScreen(50, 80);
  }
  // Lets `ms` pass on the platform's clock.
  void Advance(int ms) { now_ = now_.load() + std::chrono::milliseconds(ms); }
  // Polls the lock keys until the shift state has the bits asked for.
  uint8_t PollUntil(uint8_t bits) {
    uint8_t state = 0;
    for (int i = 0; i < 600 && (state & bits) != bits; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      state = platform_->ShiftState();
    }
    return state;
  }

  Watchdog watchdog_;
  Pty pty_;
  Pipe in_;
  Pipe out_;
  Pipe err_;
  termios before_{};
  std::atomic<std::chrono::milliseconds> now_{std::chrono::milliseconds(0)};
  std::unique_ptr<TerminalPeer> peer_;
  // Declared last and so destroyed first, while the peer still reads the terminal and the pipes
  // are still open.
  std::unique_ptr<PosixPlatform> platform_;
};

TEST_F(FullScreenTest, EntersTheAlternateScreenAndLeavesItAsItWas) {
  Start();
  EXPECT_TRUE(peer_->WaitFor("\x1B[?1049h"));
  EXPECT_TRUE(InRawMode(pty_.slave));
  platform_->Teletype("Hello", OutputStream::Normal);
  peer_->Type("x");
  // Waiting for a key brings the screen up to date, so after it the text has been sent.
  EXPECT_EQ(WaitKey(*platform_), 'x');
  EXPECT_TRUE(Contains(peer_->Received(), "Hello"));

  platform_->LeaveFullScreen();
  std::string sent = peer_->Received();
  size_t leave = sent.rfind("\x1B[?1049l");
  ASSERT_NE(leave, std::string::npos);
  // Compares with the last place where the alternate screen is left, which shows that the text was
  // drawn inside it.
  EXPECT_GT(leave, sent.find("Hello"));
  EXPECT_TRUE(Contains(sent.substr(leave), "\x1B[23;0t"));  // the title as it was
  // XTerm's Alt sends ESC while the editor runs, and is put back after.
  EXPECT_LT(sent.find("\x1B[?1036s\x1B[?1036h"), sent.find("Hello"));
  EXPECT_TRUE(Contains(sent.substr(leave), "\x1B[?1036r"));
  EXPECT_TRUE(Contains(sent, "\x1B[?25h"));
  termios after;
  tcgetattr(pty_.slave, &after);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.c_cc), NCCS),
            std::string(reinterpret_cast<const char*>(before_.c_cc), NCCS));

  // Later text takes the normal way again, and nothing went there before.
  platform_->Teletype("Bye.\r\n", OutputStream::Normal);
  platform_->Restore();
  // The pipe is read here for the first time, so it also shows that nothing from the full screen
  // went to the output stream.
  EXPECT_EQ(Drain(out_.read), "Bye.\n");
  EXPECT_FALSE(Contains(peer_->Received(), "Bye."));
}

// XTerm's own modes go to XTerm only (kitty logs them as errors): to a
// terminal that XTERM_VERSION does not name, none.
TEST_F(FullScreenTest, XTermModesOnlyForXTerm) {
  unsetenv("XTERM_VERSION");
  for (const bool kitty : {true, false}) {
    Start({"\x1B[1;2R", kitty, true});
    peer_->Type("x");
    EXPECT_EQ(WaitKey(*platform_), 'x');
    platform_->LeaveFullScreen();
    EXPECT_FALSE(Contains(peer_->Received(), "1036")) << kitty;
    // Platform first, then peer, so that the closing bytes are still read. Both are gone before
    // the next round, as two peers on one terminal would take bytes from each other.
    platform_.reset();
    peer_.reset();
  }
}

TEST_F(FullScreenTest, RawModeLetsControlKeysThrough) {
  Start();
  termios raw;
  tcgetattr(pty_.slave, &raw);
  // Left on, IXON would take Ctrl-S, IEXTEN would take Ctrl-V, and ICRNL would turn the carriage
  // return of Enter into a line feed.
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
  peer_->Type("\x1A\x16\x0F\x13\r");  // Ctrl-Z, Ctrl-V, Ctrl-O, Ctrl-S, Enter
  for (KeyWord key :
       {ControlCode('Z'), ControlCode('V'), ControlCode('O'), ControlCode('S'), kKeyEnter}) {
    EXPECT_EQ(WaitKey(*platform_), key);
  }
}

TEST_F(FullScreenTest, TheTerminalShowsTheView) {
  Start();
  EXPECT_TRUE(platform_->ShowsDotView());
}

TEST_F(FullScreenTest, CellsAreReadFromThePageNotTheTerminal) {
  Start();
  platform_->Teletype("AB\r\nC", OutputStream::Normal);
  EXPECT_EQ(platform_->GetCursor(), (CursorPos{1, 1}));
  platform_->SetCursor({0, 1});
  EXPECT_EQ(platform_->ReadCell(), 'B');
  platform_->WriteCell(0xDB, 0x1F);
  EXPECT_EQ(platform_->ReadCell(), 0xDB);
  EXPECT_EQ(platform_->GetCursor(), (CursorPos{0, 1}));
  platform_->SetCursor({1, 0});
  EXPECT_EQ(platform_->ReadCell(), 'C');
  platform_->SetCursor({49, 79});
  EXPECT_EQ(platform_->ReadCell(), ' ');
  platform_->SetCursor({0, 0});
  peer_->Type("k");
  EXPECT_EQ(WaitKey(*platform_), 'k');
  std::string sent = peer_->Received();
  // The drawing goes from the A straight to the colours of attribute 0x1F and the block, so the
  // cell replaced the B with no cursor move in between.
  EXPECT_TRUE(Contains(sent, "A" + AttributeSgr(0x1F) + "█"));
}

TEST_F(FullScreenTest, ErrorTextWaitsUntilTheTerminalIsBack) {
  Start();
  platform_->Teletype("The file cannot be found.\r\n", OutputStream::Error);
  // While the page is up the error stream stays empty; the message appears there only after the
  // terminal has been given back, and it is never drawn on the page.
  EXPECT_EQ(Drain(err_.read), "");
  platform_->Restore();
  EXPECT_EQ(Drain(err_.read), "The file cannot be found.\n");
  EXPECT_FALSE(Contains(peer_->Received(), "cannot be found"));
}

TEST_F(FullScreenTest, LockKeysChangeTheShiftStateAndAreNoKeys) {
  Start();
  EXPECT_EQ(platform_->ShiftState(), 0);
  // The states build on one another. Scroll Lock is 0x10, Num Lock 0x20 and Caps Lock 0x40, so
  // three keys give 0x70; F5 again leaves 0x60, and F7 through the prefix leaves 0x20.
  struct {
    const char* name;
    std::string bytes;
    uint8_t state;  // the first read after the key
    uint8_t next;   // the read after that
  } const cases[] = {
      {"F5 Scroll Lock", "\x1B[15~", kScrollLock, kScrollLock},
      {"F6 Num Lock", "\x1B[17~", kScrollLock | kNumLock, kScrollLock | kNumLock},
      {"F7 Caps Lock", "\x1B[18~", 0x70, 0x70},
      {"F4 both Shift keys, let go by the q typed after it", "\x1BOS", 0x70, 0x70},
      {"F5 again", "\x1B[15~", 0x60, 0x60},
      {"Ctrl-] 7 is F7",
       "\x1D"
       "7",
       0x20, 0x20},
  };
  for (const auto& c : cases) {
    // The q follows the lock key directly, so getting q from the wait shows that the lock key was
    // handled and gave no key of its own.
    peer_->Type(c.bytes + "q");
    EXPECT_EQ(WaitKey(*platform_), 'q') << c.name;
    EXPECT_EQ(platform_->ShiftState(), c.state) << c.name;
    EXPECT_EQ(platform_->ShiftState(), c.next) << c.name;
  }
  peer_->Type("z");
  EXPECT_EQ(WaitKey(*platform_), 'z');
  // The state at the end is 0x20, hence only Num Lock is shown as on.
  EXPECT_TRUE(Contains(peer_->Received(), "Scroll Lock off  Num Lock on   Caps Lock off"));
}

// F4 holds both Shift keys for every read, whatever it tests, until a key
// typed after it is read; a key typed before it does not let them go.
TEST_F(FullScreenTest, SwitchingScrollLockOffLeavesTheShiftKeysAlone) {
  constexpr uint8_t kBothShifts = kShiftLeft | kShiftRight;
  Start();
  peer_->Type("p\x1B[15~\x1BOS");
  // Polling reads all the bytes but leaves the p in the queue, so p counts as typed before F4
  // although it is taken later.
  uint8_t state = PollUntil(kScrollLock | kBothShifts);
  ASSERT_EQ(state, kScrollLock | kBothShifts);
  for (int read = 0; read < 3; ++read) EXPECT_EQ(platform_->ShiftState(), state) << read;
  // Clears only Scroll Lock: the held Shift keys survive both the write and the reading of p, and
  // the k typed afterwards lets them go.
  platform_->SetShiftState(state & ~kScrollLock);
  EXPECT_EQ(platform_->ShiftState(), kBothShifts);
  EXPECT_EQ(WaitKey(*platform_), 'p');
  EXPECT_EQ(platform_->ShiftState(), kBothShifts);
  peer_->Type("k");
  EXPECT_EQ(WaitKey(*platform_), 'k');
  EXPECT_EQ(platform_->ShiftState(), 0);
}

TEST_F(FullScreenTest, KeysReadWhileThePlatformPollsWaitInOrder) {
  Start();
  peer_->Type("ab\x1B[15~c\x1B[B");
  // Polling has to read past a and b to find F5. It takes only the lock key out and keeps the
  // others in the order they were typed.
  EXPECT_EQ(PollUntil(kScrollLock), kScrollLock);
  const KeyWord expected[] = {'a', 'b', 'c', ExtendedKey(kScanDown)};
  for (KeyWord key : expected) EXPECT_EQ(WaitKey(*platform_), key);
}

TEST_F(FullScreenTest, PrefixGivesTheKeysTerminalsKeep) {
  Start();
  // The literal is split because a hex escape takes in all hex digits that follow. The prefix with
  // 1 is F1, with 0 F10, with s0 Shift-F10, with c1 Ctrl-F1, with u Ctrl-PgUp; a doubled prefix
  // before z leaves just z.
  peer_->Type(
      "\x1D"
      "1\x1D"
      "0\x1Ds0\x1D"
      "c1\x1Du\x1D\x1Dz");
  const KeyWord expected[] = {ExtendedKey(kScanF1),       ExtendedKey(kScanF10),
                              ExtendedKey(kScanShiftF10), ExtendedKey(kScanCtrlF1),
                              ExtendedKey(kScanCtrlPgUp), 'z'};
  for (KeyWord key : expected) EXPECT_EQ(WaitKey(*platform_), key);
}

TEST_F(FullScreenTest, UpdatesWhileAMacroPlaysComeAtABoundedRate) {
  Start();
  // Waits until the start-up output has ended, so that the mark lies behind it.
  peer_->Received();
  size_t mark = peer_->Size();
  platform_->Teletype("A", OutputStream::Normal);
  // After 10 ms on the clock nothing is drawn and after 40 ms the A is; the B is still held back
  // 20 ms later. The smallest gap between drawings thus lies above 20 ms and at most at 40.
  Advance(10);
  platform_->ShiftState();
  EXPECT_FALSE(Contains(peer_->Since(mark), "A"));
  Advance(30);
  platform_->ShiftState();
  EXPECT_TRUE(Contains(peer_->Since(mark), "A"));

  mark = peer_->Size();
  platform_->Teletype("B", OutputStream::Normal);
  Advance(20);
  platform_->ShiftState();
  EXPECT_FALSE(Contains(peer_->Since(mark), "B"));
  peer_->Type("k");
  EXPECT_EQ(WaitKey(*platform_), 'k');  // a wait always brings the screen up to date
  EXPECT_TRUE(Contains(peer_->Since(mark), "B"));
}

TEST_F(FullScreenTest, WideAmbiguousCharactersAreDrawnNarrow) {
  // The cursor reply says column 3 after one character written at column 1, so the terminal drew
  // it two columns wide.
  Start({"\x1B[1;3R", false, true});
  platform_->Teletype("\xC3\xC4\xC5\xB3\xB2", OutputStream::Normal);
  peer_->Type("k");
  EXPECT_EQ(WaitKey(*platform_), 'k');
  std::string sent = peer_->Received();
  EXPECT_TRUE(Contains(sent, "+-+|#"));
  EXPECT_FALSE(Contains(sent, "│"));
  EXPECT_EQ(platform_->ReadCell(), ' ');  // the cursor is after the text
  platform_->SetCursor({0, 3});
  // 0xB3 was the fourth character, at column 3. It is drawn as a plain bar, but the page still
  // gives back its own code, which is what the editor reads.
  EXPECT_EQ(platform_->ReadCell(), 0xB3);  // the page keeps its codes
}

TEST_F(FullScreenTest, NarrowTerminalDrawsUnicode) {
  Start();
  platform_->Teletype("\xC3\xC4\xC5\xB3\xB2", OutputStream::Normal);
  peer_->Type("k");
  EXPECT_EQ(WaitKey(*platform_), 'k');
  EXPECT_TRUE(Contains(peer_->Received(), "├─┼│▓"));
}

TEST_F(FullScreenTest, TerminalWithoutAnswersStillStarts) {
  // With no reply of any kind the start still has to finish, and the line character is drawn in
  // its Unicode form.
  Start({"", false, false});
  platform_->Teletype("\xB3", OutputStream::Normal);
  peer_->Type("k");
  EXPECT_EQ(WaitKey(*platform_), 'k');
  EXPECT_TRUE(Contains(peer_->Received(), "│"));
}

TEST_F(FullScreenTest, KeysTypedDuringTheQuestionsAreKept) {
  peer_ = std::make_unique<TerminalPeer>(pty_.master, TerminalPeer::Answers{"", false, false});
  std::thread typist([this] {
    peer_->WaitFor("\x1B[c");
    // The peer answers nothing by itself here; the thread sends the cursor reply, a typed w and
    // the attribute reply in one piece, so the platform has to pick the key out from between the
    // answers.
    peer_->Type("\x1B[1;2Rw\x1B[?62c");  // the answer after a typed key
  });
  platform_ = std::make_unique<PosixPlatform>(
      PosixStreams{in_.read, out_.write, err_.write, pty_.path.c_str()});
  platform_->EnterFullScreen(50, 80);
  typist.join();
  EXPECT_EQ(WaitKey(*platform_), 'w');
}

// The wait for the answers is bounded by the platform's clock, not the
// wall's: keys typed meanwhile keep it going while the clock says there is
// time, and the first byte after the clock has passed the bound ends it.
TEST_F(FullScreenTest, TheQuestionsWaitAsLongAsThePlatformClockSays) {
  struct {
    const char* name;
    int advanceMs;  // the clock's step once the questions are out
    bool answerTaken;
  } const cases[] = {
      {"clock inside the wait", 0, true},
      {"clock past the wait", 400, false},
  };
  // Twelve keys 50 ms apart take 600 ms of real time. With the clock standing still the wait goes
  // on through all of them; with 400 ms added it is over before the answers come.
  const std::string keys = "abcdefghijkl";  // typed 50 ms apart: longer than the wait in all
  for (const auto& c : cases) {
    Pty pty;
    SetSize(pty.master, 50, 80);
    TerminalPeer peer(pty.master, {"", false, false});
    // The case before may have moved the clock, so each starts again from 0.
    now_ = std::chrono::milliseconds(0);
    std::thread typist([&] {
      peer.WaitFor("\x1B[c");
      Advance(c.advanceMs);
      for (char key : keys) {
        peer.Type(std::string(1, key));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      peer.Type("\x1B[1;2R\x1B[?0u\x1B[?62c");
    });
    PosixPlatform platform({in_.read, out_.write, err_.write, pty.path.c_str()},
                           [this] { return now_.load(); });
    platform.EnterFullScreen(50, 80);
    typist.join();
    for (char key : keys) EXPECT_EQ(WaitKey(platform), key) << c.name;
    // Turning on the kitty keys is the visible sign that the late answer was accepted. The typed
    // keys have to arrive in both cases.
    EXPECT_EQ(Contains(peer.Received(), "\x1B[>" + std::to_string(kKittyKeyFlags) + "u"),
              c.answerTaken)
        << c.name;
    platform.LeaveFullScreen();
  }
}

TEST_F(FullScreenTest, KittyKeysGiveTheRealLocksAndShiftKeys) {
  Start({"\x1B[1;2R", true, true});
  EXPECT_TRUE(peer_->WaitFor("\x1B[>" + std::to_string(kKittyKeyFlags) + "u"));
  // The second number of a report is 1 plus the modifier bits: 65 is Caps Lock (64), 66 adds
  // Shift, 129 is Num Lock (128), 5 is Ctrl. The states 0x13 and 0x11 are the Scroll Lock from F5,
  // still on, with both Shift keys or only the right one.
  struct {
    const char* name;
    std::string bytes;  // a key report, then 'k'
    KeyWord key;
    uint8_t state;
  } const cases[] = {
      {"a with Caps Lock", "\x1B[97;65u", 'A', kCapsLock},
      {"Shift-a with Caps Lock", "\x1B[97;66u", 'a', kCapsLock | kShiftLeft},
      {"up with Num Lock", "\x1B[1;129A", ExtendedKey(kScanUp), kNumLock},
      {"release of up", "\x1B[1;129:3A\x1B[106;129u", 'j', kNumLock},
      {"ctrl-w", "\x1B[119;5u", ControlCode('W'), 0},
      {"F5 still switches Scroll Lock", "\x1B[15~\x1B[107u", 'k', kScrollLock},
      {"F7 leaves Caps Lock to the keyboard", "\x1B[18~\x1B[107u", 'k', kScrollLock},
      {"both Shift keys down", "\x1B[57441;2u\x1B[57447;2u\x1B[107;2;75u", 'K', 0x13},
      {"left Shift up", "\x1B[57441;2:3u\x1B[107;2;75u", 'K', 0x11},
  };
  for (const auto& c : cases) {
    peer_->Type(c.bytes);
    EXPECT_EQ(WaitKey(*platform_), c.key) << c.name;
    EXPECT_EQ(platform_->ShiftState(), c.state) << c.name;
  }
  platform_->LeaveFullScreen();
  std::string sent = peer_->Received();
  // Looks behind the last place where the mode was turned on, so the sequence that ends it has to
  // come after.
  EXPECT_TRUE(Contains(sent.substr(sent.rfind("\x1B[>")), "\x1B[<u"));
}

// The real Caps Lock and Num Lock keys under the kitty protocol: a press
// toggles the lock, whatever bit the key's own reports carry (the state
// before the press, and on the release still that).
TEST_F(FullScreenTest, KittyLockKeysToggleOnTheirPress) {
  Start({"\x1B[1;2R", true, true});
  EXPECT_TRUE(peer_->WaitFor("\x1B[>" + std::to_string(kKittyKeyFlags) + "u"));
  peer_->Type("\x1B[97;65u");  // a with Caps Lock on: the locks are known
  EXPECT_EQ(WaitKey(*platform_), 'A');
  // Asks until the lock has the wanted state, for about a second at most, and returns its bit
  // either way, so that a wrong state shows up as a failed comparison and not as a hang.
  auto settled = [this](uint8_t lock, uint8_t want) {
    for (int i = 0; i < 200 && (platform_->ShiftState() & lock) != want; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return static_cast<uint8_t>(platform_->ShiftState() & lock);
  };
  // Each row sends a press and a release of one key, and must change the lock once. The second row
  // also holds a repeat (the 2 after the colon), which must not toggle again. In the last row 193
  // is 1 + 64 + 128: both locks on before the press.
  struct {
    const char* name;
    std::string bytes;
    uint8_t lock;
    uint8_t state;
  } const cases[] = {
      {"Caps Lock off", "\x1B[57358;65u\x1B[57358;65:3u", kCapsLock, 0},
      {"Caps Lock on", "\x1B[57358u\x1B[57358;65:2u\x1B[57358;1:3u", kCapsLock, kCapsLock},
      {"Num Lock on", "\x1B[57360;65u\x1B[57360;65:3u", kNumLock, kNumLock},
      {"Num Lock off", "\x1B[57360;193u\x1B[57360;193:3u", kNumLock, 0},
  };
  for (const auto& c : cases) {
    peer_->Type(c.bytes);
    EXPECT_EQ(settled(c.lock, c.state), c.state) << c.name;
  }
  // Caps Lock, switched on in the second row, has not been changed by the Num Lock presses after
  // it.
  EXPECT_EQ(platform_->ShiftState() & kCapsLock, kCapsLock);
  platform_->LeaveFullScreen();
}

TEST_F(FullScreenTest, KittyIsNotAskedForWhenNotAnswered) {
  Start();
  peer_->Type("k");
  EXPECT_EQ(WaitKey(*platform_), 'k');
  platform_->LeaveFullScreen();
  std::string sent = peer_->Received();
  EXPECT_FALSE(Contains(sent, "\x1B[>"));
  // A mode that was not turned on must not be ended either.
  EXPECT_FALSE(Contains(sent, "\x1B[<u"));
}

TEST_F(FullScreenTest, SmallerTerminalGetsTheNoticeAtOnce) {
  Start();
  platform_->Teletype(std::string(70, 'x') + "\r\nyy", OutputStream::Normal);
  platform_->SetCursor({0, 0});
  const pthread_t waiter = pthread_self();
  std::atomic<bool> noticeBeforeKey{false};
  std::thread resizer([&] {
    peer_->WaitFor("xxxx");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the key wait has begun
    SetSize(pty_.master, 20, 40);
    // Aimed at the thread that waits for the key, so that the wait itself is interrupted and has
    // to redraw before any key arrives.
    pthread_kill(waiter, SIGWINCH);
    // The size in the notice comes from the text on the page, 70 characters and 2 rows, and not
    // from the page's 50 by 80. The terminal's 20 rows would do, but its 40 columns do not.
    noticeBeforeKey = peer_->WaitFor("Too small: 70 columns x 2 rows needed.");
    // Typed even if the notice did not come in time, so that the waiting thread is let go and the
    // failure is reported by the check below.
    peer_->Type("k");
  });
  EXPECT_EQ(WaitKey(*platform_), 'k');
  resizer.join();
  EXPECT_TRUE(noticeBeforeKey) << testing::PrintToString(peer_->Received());
}

TEST_F(FullScreenTest, BeepRingsTheTerminal) {
  Start();
  peer_->Received();
  size_t mark = peer_->Size();
  platform_->Beep();
  EXPECT_EQ(peer_->Since(mark), "\a");
}

TEST_F(FullScreenTest, KeysFromAStreamShowTheScreenBeforeTheyWait) {
  Start();
  platform_->Teletype("Z", OutputStream::Normal);
  std::thread feeder([this] {
    peer_->WaitFor("Z");
    // The byte goes to the input stream and not to the terminal: ReadInputByte reads the stream
    // also while the full screen is on.
    EXPECT_EQ(write(in_.write, "y", 1), 1);
  });
  EXPECT_EQ(platform_->ReadInputByte(), 'y');
  feeder.join();
}

TEST_F(FullScreenTest, AnsiWhereTerminfoHasNothing) {
  // Replaces the fixture's value, and has to do so before Start, where the platform is made.
  setenv("TERM", "dumb", 1);
  Start();
  platform_->Teletype("Q", OutputStream::Normal);
  peer_->Type("k");
  EXPECT_EQ(WaitKey(*platform_), 'k');
  platform_->LeaveFullScreen();
  std::string sent = peer_->Received();
  EXPECT_TRUE(Contains(sent, "\x1B[?1049h"));
  EXPECT_TRUE(Contains(sent, "Q"));
  EXPECT_TRUE(Contains(sent, "\x1B[?1049l"));
}

// The usage screens on the normal screen: a terminal that draws the frame
// characters two columns wide gets look-alikes, asked once and only when such
// a character comes; a terminal that cannot answer is never asked. (The
// terminal turns each line feed into CR LF.)
class WidthProbeTest : public ::testing::Test {
 protected:
  std::string Show(const char* term, TerminalPeer::Answers answers, std::string_view text) {
    setenv("TERM", term, 1);
    TerminalPeer peer(pty_.master, std::move(answers));
    {
      PosixPlatform platform({in_.read, pty_.slave, err_.write, pty_.path.c_str()});
      platform.Teletype("Usage:\r\n", OutputStream::Normal);
      platform.Teletype(text, OutputStream::Normal);
      platform.Teletype(text, OutputStream::Normal);
      platform.Restore();
    }
    return peer.Received();
  }
  Watchdog watchdog_;
  Pty pty_;
  Pipe in_;
  Pipe err_;
};

TEST_F(WidthProbeTest, WideTerminalGetsLookAlikes) {
  // The reply puts the cursor at column 3 of row 2, the row below "Usage:", and so reports a test
  // character two columns wide.
  const std::string sent = Show("xterm-256color", {"\x1B[2;3R", false, true}, "\xC9\xCD\xBB\r\n");
  EXPECT_EQ(sent.find("\x1B[6n"), sent.rfind("\x1B[6n")) << "asked once";
  // The question saves the cursor, draws a test character at the left edge, asks for the position
  // and the attributes, wipes two columns because the character may have filled both, and puts the
  // cursor back.
  EXPECT_TRUE(Contains(sent,
                       "\x1B"
                       "7\r\u2592\x1B[6n\x1B[c\r  \x1B"
                       "8"))
      << sent;
  EXPECT_TRUE(Contains(sent, "+=+\r\r\n+=+"));
  EXPECT_FALSE(Contains(sent, "╔"));
}

TEST_F(WidthProbeTest, NarrowTerminalGetsTheFrame) {
  // The default reply says column 2 after one character, so the frame characters are one column
  // wide and can be sent as they are.
  const std::string sent = Show("xterm-256color", {}, "\xC9\xCD\xBB\r\n");
  EXPECT_TRUE(Contains(sent, "\x1B[6n"));
  EXPECT_TRUE(Contains(sent, "╔═╗\r\r\n╔═╗"));
}

TEST_F(WidthProbeTest, NoQuestionWithoutGraphicsOrToADumbTerminal) {
  for (const auto& [term, text] :
       {std::pair{"xterm-256color", "plain text\r\n"}, std::pair{"dumb", "\xC9\xCD\xBB\r\n"}}) {
    const std::string sent = Show(term, {"\x1B[2;3R", false, true}, text);
    // Both cases would get a wide reply if they asked, so the absence of any such sequence shows
    // that no question was sent.
    EXPECT_FALSE(Contains(sent, "\x1B[")) << term << ": " << sent;
  }
  // The environment outlives the test, so the value from the last case is replaced for the tests
  // that follow.
  setenv("TERM", "xterm-256color", 1);
}

TEST(WidthProbe, NotAskedWhenTheOutputIsNoTerminal) {
  Watchdog watchdog;
  setenv("TERM", "xterm-256color", 1);
  Pty pty;
  Pipe in;
  Pipe out;
  Pipe err;
  TerminalPeer peer(pty.master, {"\x1B[2;3R", false, true});
  PosixPlatform platform({in.read, out.write, err.write, pty.path.c_str()});
  platform.Teletype("\xC9\xCD\xBB\r\n", OutputStream::Normal);
  platform.Restore();
  // The terminal on the keyboard side would report wide characters, but the text goes to a pipe,
  // so the frame is kept as it is and the terminal receives nothing.
  EXPECT_EQ(Drain(out.read), "╔═╗\n");
  EXPECT_EQ(peer.Received(), "");
}

TEST(FullScreenHeadless, KeepsThePageAndWritesNothing) {
  Watchdog watchdog;
  Pipe in;
  Pipe out;
  Pipe err;
  PosixPlatform platform({in.read, out.write, err.write, "/nonexistent/tty"});
  platform.EnterFullScreen(50, 80);
  platform.Teletype("\xC3\xC4 grid\a", OutputStream::Normal);
  platform.SetCursor({0, 1});
  EXPECT_EQ(platform.ReadCell(), 0xC4);
  platform.WriteCell(0xB2, 0x07);
  EXPECT_EQ(platform.ReadCell(), 0xB2);
  EXPECT_EQ(WaitKey(platform), std::nullopt);
  EXPECT_EQ(platform.ShiftState(), 0);
  platform.SetShiftState(kScrollLock | kShiftLeft);
  // The page keeps the lock but not the Shift key that was set along with it.
  EXPECT_EQ(platform.ShiftState(), kScrollLock);
  platform.Beep();
  platform.Teletype("Disk error B", OutputStream::Error);
  EXPECT_EQ(Drain(out.read), "");
  platform.LeaveFullScreen();
  // Leaving adds nothing to the output: text written on the page stays there, and only text
  // written afterwards takes the normal way.
  EXPECT_EQ(Drain(out.read), "");
  EXPECT_EQ(Drain(err.read), "Disk error B");
  platform.Teletype("Bye.\r\n", OutputStream::Normal);
  platform.Restore();
  EXPECT_EQ(Drain(out.read), "Bye.\n");
}

// Every end while in full screen gives the terminal back: the normal screen,
// the settings, and the signal's own end of the process.
class FullScreenSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(FullScreenSignalTest, TerminalIsRestoredAndSignalEndsTheProcess) {
  Watchdog watchdog;
  setenv("TERM", "xterm-256color", 1);
  Pty pty;
  SetSize(pty.master, 50, 80);
  termios before;
  tcgetattr(pty.slave, &before);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // SIGQUIT, SIGSEGV and SIGABRT would by default write a core file. The limit is set in the
    // child, so the test program keeps its own.
    rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    PosixPlatform platform({0, 1, 2, pty.path.c_str()});
    platform.EnterFullScreen(50, 80);
    platform.Teletype("editing", OutputStream::Normal);
    WaitKey(platform);
    _exit(0);
  }
  // Started after the fork, which copies only the calling thread; the child would otherwise have a
  // peer without its thread and perhaps a locked mutex.
  TerminalPeer peer(pty.master, {});
  // The text is drawn when the child goes into its key wait, so from here on the signal meets a
  // process that is fully in full screen.
  ASSERT_TRUE(peer.WaitFor("editing"));
  KillAndExpectDeathBy(child, GetParam());
  termios after;
  tcgetattr(pty.slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  std::string sent = peer.Received();
  // Only what follows the last drawing counts: the change back to the normal screen and the
  // visible cursor have to come from the ending by the signal.
  size_t end = sent.rfind("editing");
  ASSERT_NE(end, std::string::npos);
  EXPECT_TRUE(Contains(sent.substr(end), "\x1B[?1049l"));
  EXPECT_TRUE(Contains(sent.substr(end), "\x1B[?25h"));
}

INSTANTIATE_TEST_SUITE_P(Signals, FullScreenSignalTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace mojikit
