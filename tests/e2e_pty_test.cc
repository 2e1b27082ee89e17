// The editor on a pseudo-terminal whose far end plays the user's terminal:
// it answers the start-up questions, with or without the kitty keyboard
// protocol, and types each key as that terminal would send it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/font_fixture.h"
#include "tests/pty_harness.h"

namespace mojikit::test {
namespace {

constexpr const char* kFont = "K16X16.F00";
constexpr uint16_t kWidth = 16;
constexpr uint32_t kGlyphBytes = kWidth * kWidth / 8;
constexpr uint8_t kPaper = 0xFF;
const std::string kKittyPush = "\x1B[>27u";
const std::string kKittyPop = "\x1B[<u";
constexpr int kDeadlineMs = 20000;

// The bytes of the keys used here, as each kind of terminal sends them. The
// kitty protocol (as the editor asks for it) reports presses and releases,
// and every key as an escape sequence.
struct KeySet {
  const char* altL;
  const char* altP;
  const char* pgDn;
  const char* ins;
  const char* f4;
  const char* f5;
  const char* f6;
  const char* f10;
  const char* ctrlC;
};
constexpr KeySet kPlainKeys = {"\x1Bl",    "\x1Bp",    "\x1B[6~",  "\x1B[2~", "\x1BOS",
                               "\x1B[15~", "\x1B[17~", "\x1B[21~", "\x03"};
constexpr KeySet kKittyKeys = {
    "\x1B[108;3u\x1B[108;3:3u", "\x1B[112;3u\x1B[112;3:3u", "\x1B[6~\x1B[6;1:3~",
    "\x1B[2~\x1B[2;1:3~",       "\x1B[S\x1B[1;1:3S",        "\x1B[15~\x1B[15;1:3~",
    "\x1B[17~\x1B[17;1:3~",     "\x1B[21~\x1B[21;1:3~",     "\x1B[99;5u"};

struct Mode {
  const char* name;
  bool kitty;
  const KeySet* keys;
};
const Mode kModes[] = {{"plain", false, &kPlainKeys}, {"kitty", true, &kKittyKeys}};

std::string ModeName(const ::testing::TestParamInfo<Mode>& info) { return info.param.name; }
void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

// One run of mojikit with the pseudo-terminal as its controlling terminal.
// Standard input is the terminal too, or a pipe that the test feeds (for /M).
class PtyRun {
 public:
  PtyRun(const TempFolder& folder, const std::vector<std::string>& args, bool kitty,
         bool inputPipe = false)
      : pty_(50, 80), answerer_({{"\x1B[1;2R"}, kitty, true}), kitty_(kitty) {
    tcgetattr(pty_.slave, &before_);
    int input[2] = {-1, -1};
    if (inputPipe) {
      EXPECT_EQ(pipe2(input, O_CLOEXEC), 0);
    }
    child_ = StartOnPty(pty_, {MOJIKIT_BINARY, args, folder.path(), "xterm-256color", input[0]});
    if (inputPipe) {
      close(input[0]);
      input_ = input[1];
    }
  }
  ~PtyRun() {
    if (child_ > 0 && !status_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (input_ >= 0) close(input_);
  }

  // Reads what the editor sends for up to `ms`, answering its questions.
  void Pump(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      pollfd wait = {pty_.master, POLLIN, 0};
      if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) return;
      char bytes[4096];
      ssize_t n = read(pty_.master, bytes, sizeof bytes);
      if (n <= 0) return;
      received_.append(bytes, static_cast<size_t>(n));
      Answer();
    }
  }
  // Pumps until `text` has come; false when it does not within the time,
  // which is long: a loaded machine may leave the editor waiting for seconds.
  bool WaitFor(std::string_view text, int timeoutMs = kDeadlineMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (received_.find(text) == std::string::npos) {
      if (Clock::now() >= end) return false;
      Pump(10);
    }
    return true;
  }
  // Pumps until the editor has sent nothing for a while: it waits for a key.
  void WaitQuiet(int quietMs = 150) {
    for (int i = 0; i < 100; ++i) {
      const size_t size = received_.size();
      Pump(quietMs);
      if (received_.size() == size) return;
    }
  }
  // Started: its screen is up, in kitty mode the protocol is on, and the
  // first screen is drawn (its title comes last), so it waits for a key.
  void WaitStarted() {
    EXPECT_TRUE(WaitFor("\x1B[?1049h"));
    if (kitty_) {
      EXPECT_TRUE(WaitFor(kKittyPush));
    }
    EXPECT_TRUE(WaitFor("\x1B]2;MOJIKIT")) << ::testing::PrintToString(received_);
    WaitQuiet();
  }

  void Type(std::string_view keys) { pty_.Type(keys); }
  void Feed(std::string_view bytes) {
    EXPECT_EQ(write(input_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // The exit code, or 128 + the signal that ended it; nothing if it goes on.
  std::optional<int> Wait(int timeoutMs = kDeadlineMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!status_ && Clock::now() < end) {
      int status = 0;
      if (waitpid(child_, &status, WNOHANG) == child_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      } else {
        Pump(10);
      }
    }
    Pump(20);
    return status_;
  }

  // Keys this terminal still sends once the kitty protocol is popped, before
  // it answers what comes after the pop (kitty encodes a key let go so).
  void TypeAfterPop(std::string keys) { afterPop_ = std::move(keys); }
  // What the terminal holds for whoever reads it next (the shell).
  std::string LeftForTheShell() { return pty_.LeftToRead(); }

  const std::string& received() const { return received_; }
  bool TerminalAsBefore() const {
    termios after;
    tcgetattr(pty_.slave, &after);
    return after.c_lflag == before_.c_lflag && after.c_iflag == before_.c_iflag;
  }

 private:
  using Clock = std::chrono::steady_clock;

  // The cursor after one narrow character, the kitty flags if kitty, and the
  // device attributes; the keys still typed after the pop come first.
  void Answer() {
    if (!afterPop_.empty() &&
        received_.find(kKittyPop, answerer_.answered()) != std::string::npos) {
      Type(afterPop_);
      afterPop_.clear();
    }
    const std::string answer = answerer_.Answer(received_);
    if (!answer.empty()) Type(answer);
  }

  Pty pty_;
  TerminalAnswerer answerer_;
  bool kitty_;
  int input_ = -1;
  pid_t child_ = -1;
  termios before_{};
  std::string received_;
  std::string afterPop_;
  std::optional<int> status_;
};

// A font of blank glyphs, so that the one dot put in shows where the editor was.
std::vector<uint8_t> BlankFont(uint32_t glyphs, uint16_t width = kWidth) {
  return MakeFont(width, glyphs, kFullLayout, [](uint32_t, uint32_t) { return kPaper; });
}

// The glyphs (from 1) that hold any ink.
std::vector<uint32_t> InkedGlyphs(const std::vector<uint8_t>& font,
                                  uint32_t glyphBytes = kGlyphBytes) {
  std::vector<uint32_t> inked;
  for (size_t at = kHeaderBytes; at < font.size(); ++at) {
    uint32_t glyph = static_cast<uint32_t>((at - kHeaderBytes) / glyphBytes) + 1;
    if (font[at] != kPaper && (inked.empty() || inked.back() != glyph)) inked.push_back(glyph);
  }
  return inked;
}

class EditorOnPty : public ::testing::TestWithParam<Mode> {};

// A macro of one PgDn repeated under Scroll Lock walks the font; F4 typed
// right after the Alt-P that starts it must stop it at once, every time,
// also when it comes in the same read as the Alt-P. Ins and F10 then mark
// and write the glyph where it stopped.
//
// The glyphs are 48 dots wide so that the whole walk takes the editor long
// enough (some 60 ms) to leave a margin over kLate. A try in which this
// process was held up for longer than kLate between the two keys (a loaded
// machine) says nothing about how soon F4 acts: it is made again, its other
// checks kept.
TEST_P(EditorOnPty, BothShiftKeysStopARepetitionEveryTime) {
  constexpr uint32_t kGlyphs = 8836;
  constexpr uint16_t kWalkWidth = 48;
  constexpr int kTries = 20;
  constexpr int kMostAttempts = 4 * kTries;
  constexpr auto kLate = std::chrono::milliseconds(8);
  const KeySet& keys = *GetParam().keys;
  int tried = 0;
  for (int attempt = 0; tried < kTries && attempt < kMostAttempts; ++attempt) {
    const int i = tried;
    TempFolder folder;
    folder.Write(kFont, BlankFont(kGlyphs, kWalkWidth));
    PtyRun run(folder, {kFont, "/E"}, GetParam().kitty);
    run.WaitStarted();
    run.Type(std::string(keys.altL) + keys.pgDn + keys.altL + keys.f5);
    EXPECT_TRUE(run.WaitFor("Scroll Lock on ")) << "try " << i;
    run.WaitQuiet();
    const auto typing = std::chrono::steady_clock::now();
    if (i % 4 == 0) {
      run.Type(std::string(keys.altP) + keys.f4);  // the same read
    } else {
      run.Type(keys.altP);
      std::this_thread::sleep_for(std::chrono::milliseconds(i % 4));
      run.Type(keys.f4);
    }
    const bool late = std::chrono::steady_clock::now() - typing > kLate;
    run.Type(std::string(keys.ins) + keys.f10);
    EXPECT_EQ(run.Wait(), 0) << "try " << i;
    const std::vector<uint32_t> inked =
        InkedGlyphs(folder.Read(kFont), kWalkWidth * kWalkWidth / 8);
    ASSERT_EQ(inked.size(), 1u) << "try " << i;
    if (late) continue;
    EXPECT_LT(inked[0], kGlyphs) << "try " << i << ": the repetition ran to the end of the font";
    ++tried;
  }
  EXPECT_EQ(tried, kTries) << "F4 was typed late after Alt-P too often: the machine is too busy";
}

// Ctrl-C ends the run as the terminal's interrupt does, also when the kitty
// protocol sends it as a key report: status 130, the terminal as it was.
TEST_P(EditorOnPty, CtrlCEndsTheRunAsAnInterrupt) {
  const std::string withLocks = "\x1B[99;197u";  // Caps Lock and Num Lock on as well
  std::vector<std::string> presses = {GetParam().keys->ctrlC};
  if (GetParam().kitty) presses.push_back(withLocks);
  for (const std::string& ctrlC : presses) {
    TempFolder folder;
    const std::vector<uint8_t> font = BlankFont(4);
    folder.Write(kFont, font);
    PtyRun run(folder, {kFont, "/E"}, GetParam().kitty);
    run.WaitStarted();
    run.Type(std::string(GetParam().keys->ins) + ctrlC);
    EXPECT_EQ(run.Wait(), 128 + SIGINT) << ::testing::PrintToString(ctrlC);
    const std::string& sent = run.received();
    const size_t last = sent.rfind("\x1B[?1049l");
    ASSERT_NE(last, std::string::npos);
    EXPECT_GT(last, sent.rfind("\x1B[?1049h"));
    if (GetParam().kitty) {
      EXPECT_GT(sent.rfind(kKittyPop), sent.rfind(kKittyPush));
    }
    EXPECT_TRUE(run.TerminalAsBefore());
    EXPECT_EQ(folder.Read(kFont), font);  // the dot put in is not written
  }
}

// The last row says which keys switch the locks in this mode; under the
// kitty protocol Num Lock and Caps Lock are not known before a key reports them.
TEST_P(EditorOnPty, LastRowTellsTheLockKeysOfTheMode) {
  struct Expected {
    std::string title;  // the lock states as the title gives them
    std::string atStart;
    std::string key;  // a key that changes or reports the lock states
    std::string after;
  };
  // At 80 columns the lock names go short, so that every key hint shows.
  const Expected plain = {
      "Scroll Lock off  Num Lock off  Caps Lock off",
      "Scroll off  Num off  Caps off  F5 F6 F7 switch, F4 = both Shift, F3 the page", kPlainKeys.f6,
      "Scroll off  Num on   Caps off  F5 F6 F7 switch, F4 = both Shift, F3 the page"};
  const Expected kitty = {
      "Scroll Lock off  Num Lock ?    Caps Lock ?  ",
      "Scroll off  Num ?    Caps ?    F5 = Scroll Lock, F4 = both Shift, F3 the page",
      "\x1B[1;129A\x1B[1;129:3A",  // Up with Num Lock on
      "Scroll off  Num on   Caps off  F5 = Scroll Lock, F4 = both Shift, F3 the page"};
  const Expected& expected = GetParam().kitty ? kitty : plain;
  TempFolder folder;
  folder.Write(kFont, BlankFont(4));
  PtyRun run(folder, {kFont, "/E"}, GetParam().kitty);
  run.WaitStarted();
  EXPECT_NE(run.received().find(expected.atStart), std::string::npos)
      << ::testing::PrintToString(run.received());
  EXPECT_NE(run.received().find("\x1B]2;MOJIKIT  " + expected.title), std::string::npos);
  run.Type(expected.key);
  EXPECT_TRUE(run.WaitFor(expected.after)) << ::testing::PrintToString(run.received());
  run.Type(GetParam().keys->f10);
  EXPECT_EQ(run.Wait(), 0);
}

// Under /M the keys come from standard input, but a lock key typed on the
// terminal shows while the editor still waits for that input.
TEST_P(EditorOnPty, LockKeysActWhileTheStreamIsAwaited) {
  TempFolder folder;
  folder.Write(kFont, BlankFont(4));
  PtyRun run(folder, {kFont, "/E", "/M"}, GetParam().kitty, true);
  run.WaitStarted();
  run.Type(GetParam().keys->f5);
  EXPECT_TRUE(run.WaitFor("Scroll Lock on ")) << ::testing::PrintToString(run.received());
  run.Feed("\x1A");  // the end of the stream
  EXPECT_EQ(run.Wait(), 0);
  EXPECT_TRUE(run.TerminalAsBefore());
}

INSTANTIATE_TEST_SUITE_P(Modes, EditorOnPty, ::testing::ValuesIn(kModes), ModeName);

// The key that ends the editor is let go after the kitty protocol is popped,
// and kitty still encodes its release: that reaches no shell. The same for
// Ctrl-C, which ends the run as an interrupt.
TEST(EditorOnKittyPty, TheLastKeysReleaseStaysOutOfTheShell) {
  struct {
    const char* name;
    std::string press;
    std::string release;
    int status;
  } const cases[] = {
      {"F10", "\x1B[21~", "\x1B[21;1:3~", 0},
      {"F2", "\x1B[12~", "\x1B[12;1:3~", 0},
      {"Ctrl-C", "\x1B[99;5u", "\x1B[99;5:3u", 128 + SIGINT},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    folder.Write(kFont, BlankFont(4));
    PtyRun run(folder, {kFont, "/E"}, true);
    run.WaitStarted();
    run.TypeAfterPop(c.release);
    run.Type(c.press);
    EXPECT_EQ(run.Wait(), c.status) << c.name;
    EXPECT_TRUE(run.TerminalAsBefore()) << c.name;
    EXPECT_EQ(run.LeftForTheShell(), "") << c.name;
  }
}

// Under the kitty protocol the real Scroll Lock key toggles the lock as F5
// does, once a press however long it is held.
TEST(EditorOnKittyPty, ScrollLockKeyTogglesOnceAPress) {
  const std::string pressHeldAndLetGo = "\x1B[57359u\x1B[57359;1:2u\x1B[57359;1:3u";
  const std::string title = "\x1B]2;MOJIKIT  Scroll Lock ";
  TempFolder folder;
  folder.Write(kFont, BlankFont(4));
  PtyRun run(folder, {kFont, "/E"}, true);
  run.WaitStarted();
  for (const char* state : {"on ", "off"}) {
    run.Type(pressHeldAndLetGo);
    run.WaitQuiet();
    const size_t last = run.received().rfind(title);
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(run.received().substr(last + title.size(), 3), state)
        << ::testing::PrintToString(run.received());
  }
  run.Type(kKittyKeys.f10);
  EXPECT_EQ(run.Wait(), 0);
}

}  // namespace
}  // namespace mojikit::test
