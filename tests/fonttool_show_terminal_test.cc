// show on a pseudo-terminal whose far end plays the user's terminal: one that
// draws the block and frame characters two columns wide gets ASCII, asked once
// and within a bounded wait; a dumb terminal, or output that is no terminal,
// is never asked anything. mojikit's usage screens ask through the same
// controlling terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "fonttool/terminal_width.h"
#include "tests/e2e_support.h"
#include "tests/font_fixture.h"
#include "tests/pty_harness.h"

namespace mojikit::test {
namespace {

size_t Count(std::string_view text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

bool Has(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// How the far end answers: the cursor reports in turn, and whether it gives
// its device attributes.
using Answers = TerminalAnswers;
const Answers kWide = {{"\x1B[5;1R", "\x1B[5;3R"}};
const Answers kNarrow = {{"\x1B[5;1R", "\x1B[5;2R"}};
const Answers kSilent = {{}, false, false};

struct PtyOutcome {
  int exitCode = -1;
  std::string terminal;  // everything the far end received
  std::string pipe;      // standard output, when it is a pipe
  std::chrono::milliseconds took{};
  bool settingsBack = false;  // line editing and echo on again at the end
  std::string leftToRead;     // what the terminal still holds for its next reader
};

// Runs `program` with the pseudo-terminal as its controlling terminal and
// standard input and error, and standard output too unless `outputToPipe`;
// `typedAhead` waits on the terminal before it starts.
PtyOutcome RunOnTerminal(const TempFolder& folder, const std::vector<std::string>& args,
                         const char* term, const Answers& answers, bool outputToPipe = false,
                         const char* program = MOJIKIT_FONT_BINARY,
                         const std::string& typedAhead = "") {
  PtyOutcome o;
  Pty pty(40, 100);
  const int master = pty.master;
  const int slave = pty.slave;
  pty.Type(typedAhead);
  int out[2] = {-1, -1};
  if (outputToPipe) {
    EXPECT_EQ(pipe(out), 0);
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = StartOnPty(pty, {program, args, folder.path(), term, -1, out[1]});
  if (outputToPipe) close(out[1]);
  TerminalAnswerer answerer(answers);
  int status = 0;
  bool ended = false;
  // Until it has ended and sent nothing more for a moment.
  for (int idle = 0; idle < 3;) {
    pollfd wait[2] = {{master, POLLIN, 0}, {outputToPipe ? out[0] : -1, POLLIN, 0}};
    poll(wait, 2, 20);
    bool read = false;
    char bytes[4096];
    if (wait[0].revents & POLLIN) {
      const ssize_t n = ::read(master, bytes, sizeof bytes);
      if (n > 0) o.terminal.append(bytes, static_cast<size_t>(n));
      read = n > 0;
    }
    if (wait[1].revents & (POLLIN | POLLHUP)) {
      const ssize_t n = ::read(out[0], bytes, sizeof bytes);
      if (n > 0) o.pipe.append(bytes, static_cast<size_t>(n));
      read = read || n > 0;
    }
    pty.Type(answerer.Answer(o.terminal));
    if (!ended) ended = waitpid(child, &status, WNOHANG) == child;
    if (ended && !read) ++idle;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) break;
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  o.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  o.exitCode = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  termios after;
  o.settingsBack =
      tcgetattr(slave, &after) == 0 && (after.c_lflag & ICANON) != 0 && (after.c_lflag & ECHO) != 0;
  fcntl(slave, F_SETFL, O_NONBLOCK);
  char left[256];
  for (ssize_t n; (n = read(slave, left, sizeof left)) > 0;) o.leftToRead.append(left, n);
  if (outputToPipe) close(out[0]);
  return o;
}

class ShowOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ink in the left half of every other row: half blocks and full rows both.
    folder_.Write("K16X16.F00", MakeFont(16, 7802, kFullLayout, [](uint32_t, uint32_t byte) {
                    return static_cast<uint8_t>(byte % 4 == 0 ? 0x00 : 0xFF);
                  }));
  }
  TempFolder folder_;
};

const std::vector<std::string> kTwoGlyphs = {"show", "K16X16.F00", "0x3021", "1411"};
const std::vector<std::string> kText = {"show", "K16X16.F00", "--text", "日本"};

TEST_F(ShowOnTerminal, WideTerminalGetsAsciiAskedOnce) {
  for (const auto& args : {kTwoGlyphs, kText}) {
    const PtyOutcome o = RunOnTerminal(folder_, args, "xterm-256color", kWide);
    EXPECT_EQ(o.exitCode, 0) << args.back() << o.terminal;
    EXPECT_EQ(Count(o.terminal, "\x1B[6n"), 2u) << "one question: before and after the character";
    EXPECT_EQ(Count(o.terminal, "\x1B[c"), 1u);
    EXPECT_TRUE(Has(o.terminal,
                    "\x1B[6n\u2592\x1B[6n\x1B[c\x1B"
                    "8\x1B[K"))
        << o.terminal;
    EXPECT_TRUE(Has(o.terminal, "+----")) << o.terminal;
    EXPECT_TRUE(Has(o.terminal, "|################    ")) << o.terminal;
    for (const char* block : {"\u2580", "\u2584", "\u2588", "\u250C", "\u2502"}) {
      EXPECT_FALSE(Has(o.terminal, block)) << block;
    }
    EXPECT_TRUE(o.settingsBack);
  }
}

TEST_F(ShowOnTerminal, NarrowOrSilentTerminalGetsBlocks) {
  for (const Answers* answers : {&kNarrow, &kSilent}) {
    const PtyOutcome o = RunOnTerminal(folder_, kTwoGlyphs, "xterm-256color", *answers);
    EXPECT_EQ(o.exitCode, 0) << o.terminal;
    EXPECT_EQ(Count(o.terminal, "\x1B[6n"), 2u);
    EXPECT_TRUE(Has(o.terminal, "\u250C\u2500")) << o.terminal;
    EXPECT_TRUE(Has(o.terminal, "\u2502\u2580\u2580\u2580\u2580\u2580\u2580\u2580\u2580  "))
        << o.terminal;
    EXPECT_FALSE(Has(o.terminal, "##"));
    EXPECT_LT(o.took, std::chrono::seconds(3)) << "the wait is bounded";
    EXPECT_TRUE(o.settingsBack);
  }
}

TEST_F(ShowOnTerminal, DumbTerminalOrOutputElsewhereIsNeverAsked) {
  const PtyOutcome dumb = RunOnTerminal(folder_, kTwoGlyphs, "dumb", kWide);
  EXPECT_EQ(dumb.exitCode, 0);
  EXPECT_FALSE(Has(dumb.terminal, "\x1B")) << dumb.terminal;
  EXPECT_TRUE(Has(dumb.terminal, "\u2502\u2580"));

  const PtyOutcome piped = RunOnTerminal(folder_, kTwoGlyphs, "xterm-256color", kWide, true);
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(piped.terminal, "");
  EXPECT_TRUE(Has(piped.pipe, "\u2502\u2580")) << piped.pipe;
}

// mojikit's usage screens ask the same way, through the controlling terminal
// as /dev/tty opens it: one report, with the character drawn at column 1.
TEST(UsageOnTerminal, WideControllingTerminalGetsLookAlikes) {
  TempFolder folder;
  const PtyOutcome o =
      RunOnTerminal(folder, {}, "xterm-256color", {{"\x1B[5;3R"}}, false, MOJIKIT_BINARY);
  EXPECT_EQ(Count(o.terminal, "\x1B[6n"), 1u) << o.terminal;
  EXPECT_TRUE(Has(o.terminal, "+=")) << o.terminal;
  EXPECT_FALSE(Has(o.terminal, "\u2554")) << o.terminal;
  EXPECT_TRUE(o.settingsBack);
}

// Keys typed ahead are the next program's: the terminal is not asked, since
// its answers could only be read with them, and they stay where they were.
TEST(TypedAhead, IsLeftForTheShell) {
  TempFolder folder;
  folder.Write("K16X16.F00", MakeFont(16, 7802));
  const std::string typed = "ls -l\n";
  struct {
    const char* name;
    std::vector<std::string> args;
    const char* program;
  } const runs[] = {{"show", kTwoGlyphs, MOJIKIT_FONT_BINARY}, {"usage", {}, MOJIKIT_BINARY}};
  for (const auto& run : runs) {
    const PtyOutcome o =
        RunOnTerminal(folder, run.args, "xterm-256color", kWide, false, run.program, typed);
    EXPECT_EQ(o.exitCode, 0) << run.name;
    EXPECT_EQ(Count(o.terminal, "\x1B[6n"), 0u) << run.name << ": " << o.terminal;
    EXPECT_EQ(o.leftToRead, typed) << run.name;
    EXPECT_TRUE(o.settingsBack) << run.name;
  }
}

// The answers as they come, keys typed meanwhile among them.
}  // namespace
}  // namespace mojikit::test
