// The real binary against files that are not plain files, or not as they
// seem: FIFOs, sockets, devices, links to the font being edited, and a full
// file system.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/key_codes.h"
#include "tests/e2e_support.h"
#include "tests/font_fixture.h"

namespace mojikit::test {
namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

constexpr const char* kQuestion = "The file name for output exists already.";
constexpr const char* kAccessDenied = "No access allowed.\n";
constexpr const char* kClosing = " Font transformation ended.\n";

std::string Ext(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }
const std::string kDel = Ext(kScanDel), kF2 = Ext(kScanF2), kF10 = Ext(kScanF10);
const std::string kAltL = Ext(kScanAltL), kAltK = Ext(kScanAltK);
// A recording of one Del, saved to tanukiA, loaded from tanukiB.
const std::string kSaveA = kAltL + kDel + kAltL + kAltK + "A";
const std::string kLoadB = kAltK + std::string(1, ControlCode('B'));

// Holds both ends of a FIFO open for a while, a while after the start, so
// that a run which waits in open() for the other end goes on (and fails its
// test) instead of hanging.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::string path)
      : thread_([this, path = std::move(path)] {
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
          while (!done_ && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
          if (done_) return;
          // Held for two seconds: a reader waiting for bytes then meets the end.
          const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK);
          for (int i = 0; i < 100 && !done_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
          if (fd >= 0) close(fd);
        }) {}
  ~FifoWatchdog() {
    done_ = true;
    thread_.join();
  }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

void MakeSocket(const std::string& path) {
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, path.c_str());
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  close(s);
}

// An output that is a FIFO, a socket or a folder is refused without the
// question (and without waiting for a FIFO's reader).
TEST(EndToEndFiles, OutputThatIsNoFileIsRefusedWithoutTheQuestion) {
  for (const char* kind : {"fifo", "socket", "folder"}) {
    SCOPED_TRACE(kind);
    TempFolder dir;
    dir.Write("K16X16.F00", MakeFont(16, 3));
    const std::string output = dir.Path("K16X16.F0");
    const std::string k = kind;
    if (k == "fifo") {
      ASSERT_EQ(mkfifo(output.c_str(), 0644), 0);
    } else if (k == "socket") {
      MakeSocket(output);
    } else {
      fs::create_directory(output);
    }
    std::unique_ptr<FifoWatchdog> watchdog;
    if (fs::is_fifo(output)) watchdog = std::make_unique<FifoWatchdog>(output);
    const Outcome o = RunTool(dir, {"K16X16.F00", "/N", "/M"}, "y");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, kAccessDenied);
    EXPECT_EQ(o.out.find(kQuestion), std::string::npos);
  }
}

// Character devices are written without a question: /dev/null takes the
// font, /dev/full (here through a link) says the disk is full.
TEST(EndToEndFiles, DeviceOutputsNeedNoQuestion) {
  struct Case {
    const char* device;
    int exitCode;
    const char* out;
    const char* err;
  };
  for (const Case c :
       {Case{"/dev/null", 0, kClosing, ""},
        Case{"/dev/full", 1, "", "There is not enough space on the disk(ette).\n"}}) {
    SCOPED_TRACE(c.device);
    TempFolder dir;
    dir.Write("K16X16.F00", MakeFont(16, 3));
    fs::create_symlink(c.device, dir.Path("K16X16.F0"));
    const Outcome o = RunTool(dir, {"K16X16.F00", "/N"});
    EXPECT_EQ(o.exitCode, c.exitCode);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
  }
}

// An existing regular output always gets the question, even one this run
// cannot open for writing (here a read-only bind mount, which stops root as
// well); N leaves it as it was, Y meets the refusal.
TEST(EndToEndFiles, ExistingOutputGetsTheQuestionEvenIfItCannotBeOpened) {
  if (geteuid() != 0) GTEST_SKIP() << "a read-only bind mount needs root";
  TempFolder dir;
  dir.Write("K16X16.F00", MakeFont(16, 3));
  const Bytes old = {1, 2, 3};
  dir.Write("K16X16.F0", old);
  const std::string output = dir.Path("K16X16.F0");
  if (mount(output.c_str(), output.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "cannot bind-mount: " << std::strerror(errno);
  }
  struct Unmount {
    std::string path;
    ~Unmount() { umount(path.c_str()); }
  } unmount{output};
  ASSERT_EQ(mount(nullptr, output.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
  const Outcome no = RunTool(dir, {"K16X16.F00", "/N", "/M"}, "n");
  EXPECT_EQ(no.exitCode, 0);
  EXPECT_NE(no.out.find(kQuestion), std::string::npos);
  EXPECT_NE(no.out.find("Bye."), std::string::npos);
  const Outcome yes = RunTool(dir, {"K16X16.F00", "/N", "/M"}, "y");
  EXPECT_EQ(yes.exitCode, 1);
  EXPECT_NE(yes.out.find(kQuestion), std::string::npos);
  EXPECT_EQ(yes.err, kAccessDenied);
  EXPECT_EQ(dir.Read("K16X16.F0"), old);
}

// Macro files that are FIFOs are refused at once, saving and loading.
TEST(EndToEndFiles, MacroFileThatIsAFifoIsRefusedWithoutWaiting) {
  TempFolder dir;
  const Bytes font = MakeFont(16, 3);
  dir.Write("K16X16.F00", font);
  for (const char* name : {"tanukiA", "tanukiB"}) {
    ASSERT_EQ(mkfifo(dir.Path(name).c_str(), 0644), 0);
  }
  FifoWatchdog saveWatch(dir.Path("tanukiA"));
  FifoWatchdog loadWatch(dir.Path("tanukiB"));
  const auto start = std::chrono::steady_clock::now();
  const Outcome o = RunTool(dir, {"K16X16.F00", "/E", "/M"}, kSaveA + kLoadB + kF2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(dir.Read("K16X16.F00"), font);
  EXPECT_TRUE(fs::is_fifo(dir.Path("tanukiA")));
}

// A macro saved under a name that is the font being edited, through a
// symbolic or a hard link, would empty the font: refused.
TEST(EndToEndFiles, MacroSaveOverTheEditedFontIsRefused) {
  for (const bool symbolic : {true, false}) {
    SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
    TempFolder dir;
    const Bytes font = MakeFont(16, 3);
    dir.Write("K16X16.F00", font);
    if (symbolic) {
      fs::create_symlink("K16X16.F00", dir.Path("tanukiA"));
    } else {
      fs::create_hard_link(dir.Path("K16X16.F00"), dir.Path("tanukiA"));
    }
    const Outcome o = RunTool(dir, {"K16X16.F00", "/E", "/M"}, kSaveA + kF2);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(dir.Read("K16X16.F00"), font);
  }
}

// An editor run on `font` in `dir`, its keys coming down a pipe that stays
// open until Finish; started, it holds its font.
class EditorHoldingFont {
 public:
  EditorHoldingFont(const TempFolder& dir, const std::string& font) {
    int keys[2];
    if (pipe(keys) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      const int null = open("/dev/null", O_WRONLY);
      dup2(keys[0], 0);
      dup2(null, 1);
      dup2(null, 2);
      close(keys[1]);
      execl(MOJIKIT_BINARY, MOJIKIT_BINARY, font.c_str(), "/E", "/M", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(keys[0]);
    keys_ = keys[1];
  }
  ~EditorHoldingFont() { Finish(); }
  EditorHoldingFont(const EditorHoldingFont&) = delete;
  EditorHoldingFont& operator=(const EditorHoldingFont&) = delete;

  // Until the file is locked by someone else, at most five seconds.
  static bool WaitForLock(const std::string& path) {
    for (int i = 0; i < 250; ++i) {
      const int fd = open(path.c_str(), O_RDONLY);
      const bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
      if (fd >= 0) close(fd);
      if (held) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Ends the keys; the exit code of the run.
  int Finish() {
    if (keys_ >= 0) close(std::exchange(keys_, -1));
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(std::exchange(pid_, -1), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int keys_ = -1;
};

// While one run edits a font, a second run that would write it (another
// editor, or a batch run whose output it is) says it is in use and ends
// before writing.
TEST(EndToEndFiles, SecondRunWritingAFontInUseEndsBeforeWriting) {
  TempFolder dir;
  const Bytes font = MakeFont(16, 3);
  dir.Write("K16X16.F0", font);
  dir.Write("K16X16.F00", MakeFont(16, 2));
  EditorHoldingFont editor(dir, "K16X16.F0");
  ASSERT_TRUE(EditorHoldingFont::WaitForLock(dir.Path("K16X16.F0")));
  const std::string inUse = "The file is in use by another run: K16X16.F0\n";
  const Outcome edit = RunTool(dir, {"K16X16.F0", "/E", "/M"}, kDel + kF10);
  EXPECT_EQ(edit.exitCode, 1);
  EXPECT_EQ(edit.err, inUse);
  const Outcome batch = RunTool(dir, {"K16X16.F00", "/N", "/M"}, "y");
  EXPECT_EQ(batch.exitCode, 1);
  EXPECT_EQ(batch.err, inUse);
  EXPECT_EQ(dir.Read("K16X16.F0"), font);
  EXPECT_EQ(editor.Finish(), 0);
  // The font is free again once the first run has ended.
  EXPECT_EQ(RunTool(dir, {"K16X16.F00", "/N", "/M"}, "y").exitCode, 0);
}

// A full file system under the editor: a glyph written into a hole of a
// sparse font needs a block the disk does not have. The run says which
// glyph the font lacks and fails. Needs root for the small tmpfs.
TEST(EndToEndFiles, EditorOnAFullDiskNamesTheGlyphItCouldNotWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  TempFolder dir;
  const std::string mountPoint = dir.Path("disk");
  fs::create_directory(mountPoint);
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
  }
  struct Unmount {
    std::string path;
    ~Unmount() { umount(path.c_str()); }
  } unmount{mountPoint};
  // The header is written, the glyphs are a hole of 64 KB.
  const Bytes header = MakeFont(16, 0);
  {
    const int fd = open((mountPoint + "/K16X16.F00").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, header.data(), header.size()), static_cast<ssize_t>(header.size()));
    ASSERT_EQ(ftruncate(fd, 64 + 2048 * 32), 0);
    close(fd);
  }
  // Fill what is left of the disk.
  {
    const int fd = open((mountPoint + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::vector<char> block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
  }
  // Glyph 200 lies in a page of the hole; F10 must write it after the Ins.
  // No backup: on the full disk it would fail first, before any glyph.
  const Outcome o = RunProgram(
      dir, "/usr/bin/env",
      {"VERSION_CONTROL=none", MOJIKIT_BINARY, "disk/K16X16.F00", "/E", "/S", "200", "/M"},
      Ext(kScanIns) + kF10);
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.err, "These glyphs were not written to the font file: 200\n");
  EXPECT_EQ(o.out.find("Bye."), std::string::npos);
}

}  // namespace
}  // namespace mojikit::test
