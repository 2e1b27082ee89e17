// The editor in a stock XTerm on a virtual X server (Xvfb), keys typed with
// xdotool: XTerm sends Alt-letter with the eighth bit set unless it is told
// to send ESC first, which the editor does while it runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/mojikit_main.h"
#include "tests/e2e_support.h"
#include "tests/fake_platform.h"
#include "tests/font_fixture.h"

namespace mojikit::test {
namespace {

constexpr const char* kFont = "K16X16.F00";
// What a stock XTerm answers about "meta sends escape": reset.
constexpr const char* kMetaSendsEscapeOff = "\x1b[?1036;2$y";

bool Have(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& folder) {
  pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

// Whether the child ended within the time; it is killed otherwise.
bool Reap(pid_t child, std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(child, nullptr, WNOHANG) == child) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return false;
}

// A virtual X server on a display it chooses itself.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid_t child = fork();
    if (child == 0) {
      dup2(fds[1], 1);  // -displayfd writes the display number there
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", "1", "-screen", "0", "1024x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    pid_ = child;
    std::string number;
    char c;
    pollfd wait = {fds[0], POLLIN, 0};
    while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    Reap(pid_, std::chrono::seconds(5));
  }
  const std::optional<std::string>& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::optional<std::string> display_;
};

// The font after the same keys in-process, as /M bytes.
std::vector<uint8_t> EditedInProcess(const std::vector<uint8_t>& font, std::deque<uint8_t> keys) {
  FakePlatform platform;
  platform.files[kFont] = font;
  platform.inputBytes = std::move(keys);
  EXPECT_EQ(RunMojikit(platform, std::string(kFont) + " /E /M\r"), 0);
  return platform.files[kFont];
}

class EditorInXTerm : public ::testing::TestWithParam<const char*> {};

TEST_P(EditorInXTerm, AltKeysReachTheEditor) {
  ASSERT_TRUE(Have("xterm") && Have("xdotool")) << "xterm and xdotool (scripts/setup.sh)";
  VirtualDisplay x;
  if (!x.display()) GTEST_SKIP() << "the X server (Xvfb) cannot start here";
  const std::string display = *x.display();

  TempFolder folder;
  const auto font = MakeFont(16, 4);
  folder.Write(kFont, font);
  const auto expected = EditedInProcess(font, {0, kScanAltR, 0, kScanF10});
  ASSERT_NE(expected, font);

  // The shell asks XTerm for its "meta sends escape" before and after the run.
  const std::string ask =
      "q() { stty raw -echo; printf '\\033[?1036$p' > /dev/tty;"
      " timeout --foreground 10 dd bs=1 count=11 < /dev/tty 2>/dev/null; stty sane; };";
  const std::string script = ask + " q > before.out; " + MOJIKIT_BINARY + " " + kFont +
                             " /E; echo $? > exit.out; q > after.out";
  pid_t xterm = Spawn({"env", "DISPLAY=" + display, std::string("LANG=") + GetParam(), "xterm",
                       "-geometry", "80x50", "-e", "sh", "-c", script},
                      folder.path());

  // The editor's title tells that it waits for keys. The deadlines are long,
  // for a loaded machine; only a fault lets them pass.
  const std::string xdotool = "DISPLAY=" + display + " timeout 30 xdotool ";
  const std::string found = folder.Path("window.out");
  ASSERT_EQ(std::system((xdotool + "search --sync --name '^MOJIKIT' > " + found).c_str()), 0);
  std::string window = Slurp(found);
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(std::system((xdotool + "windowfocus --sync " + window).c_str()), 0);
  EXPECT_EQ(std::system((xdotool + "key alt+r").c_str()), 0);
  EXPECT_EQ(std::system((xdotool + "key F10").c_str()), 0);

  ASSERT_TRUE(Reap(xterm, std::chrono::seconds(30))) << "xterm did not end";
  EXPECT_EQ(Slurp(folder.Path("exit.out")), "0\n");
  EXPECT_EQ(folder.Read(kFont), expected) << "Alt-R turned glyph 1";
  EXPECT_EQ(Slurp(folder.Path("before.out")), kMetaSendsEscapeOff);
  EXPECT_EQ(Slurp(folder.Path("after.out")), kMetaSendsEscapeOff) << "put back as it was";
}

INSTANTIATE_TEST_SUITE_P(Locales, EditorInXTerm, ::testing::Values("C.UTF-8", "C"),
                         [](const auto& info) {
                           return std::string(info.param) == "C" ? "C" : "Utf8";
                         });

}  // namespace
}  // namespace mojikit::test
