// mojikit-font through the binary when things go wrong around it: an output
// over an input or over a file the user may not write, too little memory, a
// gzip bomb, and a signal while a file is being written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "font/font_header.h"
#include "tests/font_fixture.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

std::vector<std::string> Entries(const TempFolder& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// mojikit-font under a shell that first sets `limits` (ulimit arguments).
Outcome RunLimited(const TempFolder& dir, const std::string& limits,
                   const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-c", limits + "; exec \"$0\" \"$@\"", MOJIKIT_FONT_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(dir, "/bin/sh", all);
}

TEST(FontToolSafety, OutputThatIsAnInputIsRefused) {
  const std::vector<std::vector<std::string>> calls = {
      {"render", "F.F00", "-o", "F.F00"},
      {"render", "F.F00", "-o", "link.png"},
      {"render", "F.F00", "-o", "./F.F00"},
      {"import", "F.F00", "-o", "link.png"},
  };
  for (const auto& call : calls) {
    TempFolder dir;
    const std::vector<uint8_t> font = MakeFont(16, 20);
    dir.Write("F.F00", font);
    fs::create_symlink("F.F00", dir.Path("link.png"));
    const Outcome o = RunFontTool(dir, call);
    EXPECT_EQ(o.exitCode, 1) << call[0] << " " << call[3];
    EXPECT_NE(o.err.find("is 'F.F00', which is read: nothing was written"), std::string::npos)
        << o.err;
    EXPECT_EQ(dir.Read("F.F00"), font);
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"F.F00", "link.png"}));
  }
}

TEST(FontToolSafety, ReplacedFileKeepsItsMode) {
  for (const mode_t mode : {0444, 0640, 0600}) {
    TempFolder dir;
    dir.Write("F.F00", MakeFont(16, 20));
    dir.Write("s.png", {1, 2, 3});
    chmod(dir.Path("s.png").c_str(), mode);
    const Outcome o = RunFontTool(dir, {"render", "F.F00", "-o", "s.png"});
    if (geteuid() != 0 && mode == 0444) {
      EXPECT_EQ(o.exitCode, 1);  // see the next test
      continue;
    }
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(dir.Read("s.png"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(ModeOf(dir.Path("s.png")), mode);
  }
}

// As a user who may not write the output (root may write any file), the run
// is refused before anything is written.
TEST(FontToolSafety, OutputTheUserMayNotWriteIsRefused) {
  TempFolder dir;
  dir.Write("F.F00", MakeFont(16, 20));
  dir.Write("s.png", {1, 2, 3});
  chmod(dir.Path("s.png").c_str(), 0444);
  chmod(dir.path().c_str(), 0777);  // the folder is the user's to write
  std::vector<std::string> args = {"render", "F.F00", "-o", "s.png"};
  Outcome o;
  if (geteuid() == 0) {
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv";
    std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                    MOJIKIT_FONT_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    o = RunProgram(dir, "/usr/bin/setpriv", all);
  } else {
    o = RunFontTool(dir, args);
  }
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("cannot write 's.png': Permission denied"), std::string::npos) << o.err;
  EXPECT_EQ(dir.Read("s.png"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ModeOf(dir.Path("s.png")), 0444u);
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"F.F00", "s.png"}));
}

// The address-space limit cannot be set under the sanitizers, which reserve
// far more than it.
TEST(FontToolSafety, OutOfMemoryEndsWithAMessage) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space";
  TempFolder dir;
  dir.Write("big.ttf", {});
  ASSERT_EQ(truncate(dir.Path("big.ttf").c_str(), off_t{250} << 20), 0);
  // import holds the source whole, up to its cap (fonts are read a window at a time).
  const Outcome o =
      RunLimited(dir, "ulimit -v 200000", {"import", "big.ttf", "--size", "16", "-o", "F.F00"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.err,
            "mojikit-font: out of memory: the job needs more memory than the system gives it\n");
}

// A sheet of 14032 x 12120 pixels (170 MB a byte a pixel) is written in far less.
TEST(FontToolSafety, RenderNeverHoldsTheWholeSheet) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space";
  TempFolder dir;
  dir.Write("K48.F00", MakeFont(48, kFullLayoutGlyphs));
  const Outcome o =
      RunLimited(dir, "ulimit -v 150000", {"render", "K48.F00", "-o", "s.png", "--scale", "3"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.err, "s.png: 14032 x 12120 pixels, glyphs 1 to 7802\n");
}

TEST(FontToolSafety, GzipBombIsRefused) {
  TempFolder dir;
  const std::vector<uint8_t> bomb = Gzip(std::string(size_t{100} << 20, 0));
  ASSERT_LT(bomb.size(), size_t{1} << 20);
  dir.Write("bomb.pcf.gz", bomb);
  const Outcome o = RunFontTool(dir, {"import", "bomb.pcf.gz", "-o", "K.F00", "--size", "16"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("'bomb.pcf.gz': its gzip data inflate to more than"), std::string::npos)
      << o.err;
  EXPECT_FALSE(dir.Exists("K.F00"));
}

// A signal while the output is written leaves no temporary file or folder
// behind: a sheet, and glyph images staged in a hidden folder.
struct SignalledJob {
  const char* name;
  std::vector<std::string> args;
  std::string temporaryPrefix;
};

const SignalledJob kSignalledJobs[] = {
    {"Render", {"render", "K48.F00", "-o", "s.png", "--scale", "4"}, ".s.png.part-"},
    {"GlyphImages", {"export", "K48.F00", "-o", "glyphs", "--format", "png"}, ".glyphs.part-"},
};
void PrintTo(const SignalledJob& job, std::ostream* os) { *os << job.name; }

class FontToolSignal : public ::testing::TestWithParam<std::tuple<SignalledJob, int>> {};

TEST_P(FontToolSignal, LeavesNoTemporary) {
  const auto& [job, signal] = GetParam();
  TempFolder dir;
  dir.Write("K48.F00", MakeFont(48, kFullLayoutGlyphs));
  const std::string program = MOJIKIT_FONT_BINARY;
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : job.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  bool writing = false;
  for (int i = 0; i < 1000 && !writing; ++i) {
    for (const std::string& name : Entries(dir))
      writing = writing || name.rfind(job.temporaryPrefix, 0) == 0;
    if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(writing);
  kill(child, signal);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"K48.F00"});
}

INSTANTIATE_TEST_SUITE_P(Signals, FontToolSignal,
                         ::testing::Combine(::testing::ValuesIn(kSignalledJobs),
                                            ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGUSR1,
                                                              SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU,
                                                              SIGVTALRM, SIGPROF, SIGIO, SIGPWR)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  sigabbrev_np(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace mojikit::test
