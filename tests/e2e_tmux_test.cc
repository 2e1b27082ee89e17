// The editor in a real terminal: a detached tmux session of 80 x 50 with a
// shell, keys sent as a terminal sends them, and the pane read back as text.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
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
constexpr uint16_t kWidth = 16;
constexpr uint32_t kGlyphs = 6;
constexpr uint32_t kGlyphBytes = kWidth * kWidth / 8;
constexpr const char* kDot = "▓";
// The square view draws a frame of one cell around the grid: the first dot
// is at row and column 1, the page's status row under the frame.
constexpr unsigned kFrame = 1;
constexpr unsigned kSquareStatusRow = kWidth + 2 * kFrame;

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

using Screen = std::vector<std::string>;

// A tmux server of its own, with one session running a plain shell.
class Tmux {
 public:
  explicit Tmux(const TempFolder& folder) : socket_(folder.Path("tmux.sock")) {
    Run({"new-session", "-d", "-x", "80", "-y", "50", "-s", "t", "-c", folder.path(), "env",
         "PS1=$ ", "LANG=C.UTF-8", "sh"});
  }
  ~Tmux() { Run({"kill-server"}); }

  // tmux with these arguments; what it printed. The server that the first
  // command starts keeps no descriptor of ours, and no call waits for long.
  std::string Run(const std::vector<std::string>& args) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return "";
    pid_t child = fork();
    if (child == 0) {
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(out[1], 1);
      dup2(null, 2);
      std::vector<std::string> all = {"tmux", "-u", "-S", socket_, "-f", "/dev/null"};
      all.insert(all.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      execvp("tmux", argv.data());
      _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      pollfd wait = {out[0], POLLIN, 0};
      if (poll(&wait, 1, 100) > 0) {
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
      } else if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "tmux " << args[0] << " did not finish";
        break;
      }
    }
    close(out[0]);
    waitpid(child, nullptr, 0);
    return text;
  }

  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", "t"};
    args.insert(args.end(), keys.begin(), keys.end());
    Run(args);
  }
  void Hex(const std::vector<std::string>& bytes) {
    std::vector<std::string> args = {"send-keys", "-t", "t", "-H"};
    args.insert(args.end(), bytes.begin(), bytes.end());
    Run(args);
  }
  void Line(const std::string& text) {
    Run({"send-keys", "-t", "t", "-l", text});
    Keys({"Enter"});
  }

  Screen Capture() {
    std::istringstream lines(Run({"capture-pane", "-p", "-t", "t"}));
    Screen screen;
    for (std::string line; std::getline(lines, line);) screen.push_back(line);
    if (screen.size() < 50) screen.resize(50);  // rows past a short pane read blank
    return screen;
  }
  std::string Show(const std::string& format) {
    std::string text = Run({"display-message", "-p", "-t", "t", format});
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

  // Waits until the pane shows what `ready` looks for on two captures in a
  // row that are alike: an update can reach the pane in pieces, and the
  // rows after the one looked for may still be on their way. The deadline
  // is long, for a loaded machine. The last capture.
  Screen WaitFor(const std::function<bool(const Screen&)>& ready, int timeoutMs = 20000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Screen screen;
    Screen before;
    bool readyBefore = false;
    for (;;) {
      screen = Capture();
      const bool isReady = ready(screen);
      if (isReady && readyBefore && screen == before) return screen;
      if (std::chrono::steady_clock::now() > deadline) break;
      readyBefore = isReady;
      before = screen;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the pane never showed what was waited for:\n" << Dump(screen);
    return screen;
  }
  Screen WaitForRow(size_t row, const std::string& text) {
    return WaitFor([&](const Screen& s) { return s[row] == text; });
  }
  Screen WaitForText(const std::string& text) {
    return WaitFor([&](const Screen& s) {
      for (const std::string& line : s) {
        if (line.find(text) != std::string::npos) return true;
      }
      return false;
    });
  }

  static std::string Dump(const Screen& screen) {
    std::string text;
    for (const std::string& line : screen) text += line + "\n";
    return text;
  }

 private:
  std::string socket_;
};

bool Ink(const std::vector<uint8_t>& font, uint32_t glyph, unsigned row, unsigned column) {
  size_t at = kHeaderBytes + (glyph - 1) * kGlyphBytes + row * (kWidth / 8) + column / 8;
  return (font[at] & (0x80 >> (column % 8))) == 0;
}

void SetInk(std::vector<uint8_t>& font, uint32_t glyph, unsigned row, unsigned column) {
  size_t at = kHeaderBytes + (glyph - 1) * kGlyphBytes + row * (kWidth / 8) + column / 8;
  font[at] &= static_cast<uint8_t>(~(0x80 >> (column % 8)));
}

// A grid row of the editor as the terminal shows it, with the glyph's dots.
std::string GridRow(const std::vector<uint8_t>& font, uint32_t glyph, unsigned row) {
  std::string text;
  for (unsigned c = 0; c < kWidth; ++c) {
    bool edge = c % 8 == 0 || c % 8 == 7;
    if (Ink(font, glyph, row, c)) {
      text += kDot;
    } else if (row % 8 == 0 || row % 8 == 7) {
      text += c == 0 ? "├" : edge ? "┼" : "─";
    } else {
      text += edge ? "│" : (c % 8 == 3 || c % 8 == 4) ? "`" : ".";
    }
  }
  return text;
}

// Whether the grid shows the whole of `glyph`.
bool ShowsGlyph(const Screen& screen, const std::vector<uint8_t>& font, uint32_t glyph) {
  for (unsigned r = 0; r < kWidth; ++r) {
    if (screen[r].rfind(GridRow(font, glyph, r), 0) != 0) return false;
  }
  return true;
}

std::string Status(uint32_t glyph) {
  char text[16];
  std::snprintf(text, sizeof text, "%5u r", glyph);
  return text;
}

class EditorInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    font_ = MakeFont(kWidth, kGlyphs);
    folder_.Write(kFont, font_);
    tmux_ = std::make_unique<Tmux>(folder_);
    tmux_->WaitForText("$");
  }

  // Starts the editor from the shell and waits for the first glyph; F3 then
  // shows the page cell for cell, as these tests read it.
  void StartEditor(const std::string& options = "", bool pageView = true) {
    tmux_->Line(std::string(MOJIKIT_BINARY) + " " + kFont + " /E" + options + "; echo EXIT=$?");
    tmux_->WaitForRow(kSquareStatusRow, Status(1));
    if (!pageView) return;
    tmux_->Keys({"F3"});
    tmux_->WaitFor([&](const Screen& s) { return ShowsGlyph(s, font_, 1); });
  }

  // Starts the editor in the square view and waits until row `row` shows `text`.
  void StartEditorAt(size_t row, const std::string& text) {
    tmux_->Line(std::string(MOJIKIT_BINARY) + " " + kFont + " /E; echo EXIT=$?");
    tmux_->WaitFor([&](const Screen& s) { return s[row].find(text) != std::string::npos; });
  }

  void ExpectGlyph(const Screen& screen, const std::vector<uint8_t>& font, uint32_t glyph) {
    for (unsigned r = 0; r < kWidth; ++r) {
      EXPECT_EQ(screen[r].substr(0, GridRow(font, glyph, r).size()), GridRow(font, glyph, r))
          << "row " << r << " of glyph " << glyph << "\n"
          << Tmux::Dump(screen);
    }
  }

  // F10, then the shell's screen is back with the editor's last words.
  void Leave() {
    tmux_->Keys({"F10"});
    Screen shell = tmux_->WaitForText("EXIT=0");
    EXPECT_EQ(tmux_->Show("#{alternate_on}"), "0");
    bool bye = false;
    for (const std::string& line : shell) bye = bye || line == "Bye.";
    EXPECT_TRUE(bye) << Tmux::Dump(shell);
    EXPECT_EQ(shell[0].rfind("$ ", 0), 0u) << "the command line is shown again";
  }

  TempFolder folder_;
  std::vector<uint8_t> font_;
  std::unique_ptr<Tmux> tmux_;
};

TEST_F(EditorInTmux, ShowsTheGlyphOnItsGridAndLeavesTheShellAsItWas) {
  StartEditor();
  Screen screen = tmux_->Capture();
  ExpectGlyph(screen, font_, 1);
  EXPECT_EQ(screen[kWidth], Status(1));
  EXPECT_EQ(tmux_->Show("#{alternate_on}"), "1");
  EXPECT_EQ(tmux_->Show("#{cursor_x},#{cursor_y}"), "0,0");
  EXPECT_EQ(tmux_->Show("#{pane_title}"), "MOJIKIT  Scroll Lock off  Num Lock off  Caps Lock off");
  // At 80 columns the lock names go short, so that every key hint shows.
  EXPECT_EQ(screen[49],
            "Scroll off  Num off  Caps off  F5 F6 F7 switch, F4 = both Shift, F3 square dots");

  tmux_->Keys({"NPage"});
  ExpectGlyph(tmux_->WaitForRow(kWidth, Status(2)), font_, 2);
  tmux_->Keys({"Right", "Right", "Down"});
  tmux_->WaitFor([&](const Screen&) { return tmux_->Show("#{cursor_x},#{cursor_y}") == "2,1"; });
  Leave();
  EXPECT_EQ(folder_.Read(kFont), font_);  // nothing was changed
  EXPECT_EQ(tmux_->Show("#{pane_title}").find("MOJIKIT"), std::string::npos);
}

// A line of the help screen: framed text 75 characters wide.
std::string Framed(const std::string& text) {
  return "│" + text + std::string(75 - text.size(), ' ') + "│";
}

std::string Bar(const char* left, const char* right) {
  std::string line = left;
  for (int i = 0; i < 75; ++i) line += "─";
  return line + right;
}

TEST_F(EditorInTmux, HelpScreenAndTheKeyThatClosesIt) {
  StartEditor();
  tmux_->Keys({"F1"});
  Screen help = tmux_->WaitForText("Type command.");
  EXPECT_EQ(help[0], Framed("Move cursor keys and INS to insert a dot, DEL deletes."));
  EXPECT_EQ(help[19], Framed("  till Scroll Lock OFF or by pressing both shift keys."));
  EXPECT_EQ(help[21], Bar("├", "┤"));
  EXPECT_EQ(help[22], Framed("Type command.  Others only exits help."));
  EXPECT_EQ(help[23], Bar("└", "┘"));

  // A key without a meaning only brings the glyph back; the rest of the help
  // stays. (The help is ASCII after its frame, which is 3 bytes.)
  tmux_->Keys({"Escape"});
  Screen after = tmux_->WaitForRow(kWidth, Status(1) + help[kWidth].substr(3 + 6));
  for (unsigned r = 0; r < kWidth; ++r) {
    EXPECT_EQ(after[r], GridRow(font_, 1, r) + help[r].substr(3 + kWidth - 1)) << "row " << r;
  }
  for (unsigned r = kWidth + 1; r < 24; ++r) EXPECT_EQ(after[r], help[r]) << "row " << r;

  // F1 and then PgDn: the help closes and the step is done.
  tmux_->Keys({"F1"});
  tmux_->WaitForRow(0, help[0]);
  tmux_->Keys({"NPage"});
  ExpectGlyph(tmux_->WaitFor([](const Screen& s) { return s[kWidth].rfind(Status(2), 0) == 0; }),
              font_, 2);
  Leave();
}

TEST_F(EditorInTmux, DotsStoreSlotsAndTheSecondWayToKeys) {
  StartEditor();
  std::vector<uint8_t> expected = font_;

  // Ins on (0,0) and (0,1), stored in slot 1 with Shift-F1.
  tmux_->Keys({"IC", "Right", "IC", "S-F1"});
  Screen edited =
      tmux_->WaitFor([](const Screen& s) { return s[0].rfind(std::string(kDot) + kDot, 0) == 0; });
  SetInk(expected, 1, 0, 0);
  SetInk(expected, 1, 0, 1);
  ExpectGlyph(edited, expected, 1);

  // PgDn writes glyph 1 with its dots; Ctrl-F1 draws slot 1 over glyph 2.
  // (Glyph 2 begins with two dots as well: only the whole glyph tells the
  // screen after Ctrl-F1 from the one before.)
  tmux_->Keys({"NPage"});
  ExpectGlyph(tmux_->WaitForRow(kWidth, Status(2)), font_, 2);
  tmux_->Keys({"C-F1"});
  ExpectGlyph(tmux_->WaitFor([&](const Screen& s) { return ShowsGlyph(s, expected, 1); }), expected,
              1);

  // Ctrl-] c 1 (as bytes) is Ctrl-F1 too, and Ctrl-] s 2 stores slot 2; Del
  // takes a dot away before the store, PgUp writes glyph 2 as shown.
  tmux_->Keys({"Left", "DC"});
  tmux_->Hex({"1d", "73", "32"});
  tmux_->Keys({"PPage"});
  tmux_->WaitForRow(kWidth, Status(1));
  tmux_->Hex({"1d", "63", "32"});  // Ctrl-F2: slot 2
  Screen slot2 =
      tmux_->WaitFor([](const Screen& s) { return s[0].rfind(std::string("├") + kDot, 0) == 0; });
  std::vector<uint8_t> shown = expected;
  shown[kHeaderBytes] |= 0x80;  // (0,0) paper again
  ExpectGlyph(slot2, shown, 1);

  Leave();
  // Glyph 2 became slot 1's picture less the deleted dot; glyph 1 took slot 2 at F10.
  for (uint32_t b = 0; b < kGlyphBytes; ++b) {
    expected[kHeaderBytes + kGlyphBytes + b] = shown[kHeaderBytes + b];
    expected[kHeaderBytes + b] = shown[kHeaderBytes + b];
  }
  EXPECT_EQ(folder_.Read(kFont), expected);
}

// A copy by mojikit-font into the font being edited is refused while the
// editor holds it, and every glyph the editor wrote is in the file.
TEST_F(EditorInTmux, ACopyIntoTheEditedFontIsRefused) {
  StartEditor();
  std::vector<uint8_t> expected = font_;
  tmux_->Keys({"IC", "NPage"});  // a dot in glyph 1, written on the way to glyph 2
  tmux_->WaitForRow(kWidth, Status(2));
  SetInk(expected, 1, 0, 0);
  folder_.Write("S.F00", MakeFont(kWidth, kGlyphs, kFullLayout,
                                  [](uint32_t, uint32_t) { return uint8_t{0}; }));
  const Outcome copy =
      RunProgram(folder_, MOJIKIT_FONT_BINARY, {"copy", "S.F00", kFont, "--glyphs", "3"});
  EXPECT_EQ(copy.exitCode, 1);
  EXPECT_EQ(copy.err,
            std::string("mojikit-font: The file is in use by another run: ") + kFont + "\n");
  Leave();
  EXPECT_EQ(folder_.Read(kFont), expected);
}

TEST_F(EditorInTmux, LockKeysShowInTheTitleAndTheLastRow) {
  StartEditor();
  tmux_->Keys({"F5", "F7"});
  Screen screen = tmux_->WaitFor(
      [](const Screen& s) { return s[49].rfind("Scroll on   Num off  Caps on ", 0) == 0; });
  EXPECT_EQ(tmux_->Show("#{pane_title}"), "MOJIKIT  Scroll Lock on   Num Lock off  Caps Lock on ");
  ExpectGlyph(screen, font_, 1);  // the keys are no editor keys
  EXPECT_EQ(screen[kWidth], Status(1));
  tmux_->Hex({"1d", "37"});  // Ctrl-] 7: Caps Lock off again
  tmux_->WaitFor(
      [](const Screen& s) { return s[49].rfind("Scroll on   Num off  Caps off", 0) == 0; });
  Leave();
}

// A burst of keys far longer than the key queue: every key is taken.
TEST_F(EditorInTmux, ThousandKeysAtOnceAreAllTaken) {
  font_ = MakeFont(kWidth, 1100);
  folder_.Write(kFont, font_);
  StartEditor();
  std::vector<std::string> pageDowns;
  for (int i = 0; i < 1000; ++i) {
    for (const char* byte : {"1b", "5b", "36", "7e"}) pageDowns.push_back(byte);
  }
  tmux_->Hex(pageDowns);
  ExpectGlyph(tmux_->WaitForRow(kWidth, Status(1001)), font_, 1001);
  Leave();
  EXPECT_EQ(folder_.Read(kFont), font_);
}

TEST_F(EditorInTmux, SmallTerminalSaysWhatItNeeds) {
  StartEditor();
  tmux_->Run({"resize-window", "-t", "t", "-x", "60", "-y", "20"});
  Screen small = tmux_->WaitFor([](const Screen& s) { return s[19].rfind("Scroll off", 0) == 0; });
  ExpectGlyph(small, font_, 1);
  tmux_->Keys({"F1"});
  Screen help = tmux_->WaitFor([](const Screen& s) {
    return s[19].rfind("Too small: 77 columns x 25 rows needed.", 0) == 0;
  });
  EXPECT_EQ(help[0].rfind("│Move cursor keys and INS to insert a dot, DEL", 0), 0u) << help[0];
  tmux_->Run({"resize-window", "-t", "t", "-x", "80", "-y", "50"});
  tmux_->WaitForText("Type command.");
  Leave();
}

// The square view's help is drawn over the view, whole on 80 x 24 with the
// status rows under it, and lists the keys beyond the PC's; a key that
// closes it leaves the screen as it was, character for character, also
// after a step to another glyph.
TEST_F(EditorInTmux, SquareViewHelpFits80x24AndLeavesNothingBehind) {
  tmux_->Run({"resize-window", "-t", "t", "-x", "80", "-y", "24"});
  StartEditor("", false);
  const auto settled = [](const Screen& s) { return s[23].rfind("Scroll", 0) == 0; };
  const Screen before = tmux_->WaitFor(settled);
  tmux_->Keys({"F1"});
  const Screen help = tmux_->WaitForText("Any key closes it and is done too");
  EXPECT_EQ(help[0].rfind("┌── MOJIKIT editor keys ─", 0), 0u) << Tmux::Dump(help);
  EXPECT_EQ(help[21].rfind("└── Any key closes it and is done too", 0), 0u) << Tmux::Dump(help);
  std::string all;
  for (unsigned r = 0; r < 22; ++r) {
    EXPECT_EQ(help[r].rfind(r == 0 ? "┌" : r == 21 ? "└" : "│", 0), 0u) << "row " << r;
    EXPECT_TRUE(help[r].ends_with(r == 0 ? "┐" : r == 21 ? "┘" : "│")) << "row " << r;
    all += help[r];
  }
  EXPECT_EQ(help[22], before[22]) << "the glyph's status row stays in sight";
  for (const char* key : {"Alt-K", "F3", "F4", "F5", "F7", "Ctrl-]", "Mouse", "Ctrl-Z", "Ctrl-Y",
                          "Ctrl-G", "Ctrl-T", "Alt-B", "Alt-V", "Alt-C", "^F10", "Ctrl-C"}) {
    EXPECT_NE(all.find(key), std::string::npos) << key;
  }

  tmux_->Keys({"Escape"});
  EXPECT_EQ(tmux_->WaitFor([&](const Screen& s) { return s == before; }), before);

  // Closed by PgDn: glyph 2 comes, and the screen is the one PgDn gives.
  tmux_->Keys({"F1"});
  tmux_->WaitForText("Any key closes it and is done too");
  tmux_->Keys({"NPage"});
  const Screen second =
      tmux_->WaitFor([](const Screen& s) { return s[kSquareStatusRow].rfind(Status(2), 0) == 0; });
  tmux_->Keys({"PPage"});
  tmux_->WaitFor([](const Screen& s) { return s[kSquareStatusRow].rfind(Status(1), 0) == 0; });
  tmux_->Keys({"NPage"});
  EXPECT_EQ(tmux_->WaitFor([&](const Screen& s) { return s == second; }), second);
  Leave();
  EXPECT_EQ(folder_.Read(kFont), font_);
}

// The square view, the default: 48 dots at 80 x 24 follow the cursor to the
// last row and column and back, with the cursor cell and the status rows in
// sight, and Ins there writes what the keys alone write.
TEST_F(EditorInTmux, SquareViewFollowsTheCursorAt80x24) {
  constexpr uint16_t kBig = 48;
  std::vector<uint8_t> big =
      MakeFont(kBig, 2, kFullLayout, [](uint32_t, uint32_t) { return 0xFF; });
  folder_.Write("K48X48.F00", big);
  tmux_->Run({"resize-window", "-t", "t", "-x", "80", "-y", "24"});
  tmux_->Line(std::string(MOJIKIT_BINARY) + " K48X48.F00 /E; echo EXIT=$?");
  tmux_->WaitForText("col 0 row 0");
  auto shows = [](const Screen& s, const std::string& text, size_t row) {
    return s[row].find(text) != std::string::npos;
  };
  tmux_->Keys({"End", "End"});
  Screen corner = tmux_->WaitFor([&](const Screen& s) { return shows(s, "col 47 row 47", 22); });
  EXPECT_EQ(corner[19].substr(corner[19].rfind("[]")), "[]│") << Tmux::Dump(corner);
  EXPECT_EQ(tmux_->Show("#{cursor_x},#{cursor_y}"), "51,19");
  EXPECT_EQ(corner[21], "    1 r");
  EXPECT_TRUE(shows(corner, "98 x 53 shows all", 22)) << corner[22];
  EXPECT_TRUE(shows(corner, "Scroll off", 23)) << corner[23];
  tmux_->Keys({"IC", "Home", "Home"});
  Screen home = tmux_->WaitFor([&](const Screen& s) { return shows(s, "col 0 row 0  [+]", 22); });
  EXPECT_EQ(home[1].rfind("│[]", 0), 0u) << Tmux::Dump(home);
  EXPECT_EQ(home[21], "    1 r");
  tmux_->Keys({"F10"});
  tmux_->WaitForText("EXIT=0");
  big[kHeaderBytes + kBig * kBig / 8 - 1] = 0xFE;  // the last dot of glyph 1
  EXPECT_EQ(folder_.Read("K48X48.F00"), big);
}

// The terminal columns of a captured row, one code point each (the square
// view draws nothing wider).
std::u32string Columns(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t c = n == 1 ? lead : lead & (0x7F >> n);
    for (size_t k = 1; k < n && i + k < utf8.size(); ++k) c = c << 6 | (utf8[i + k] & 0x3F);
    out += c;
    i += n;
  }
  return out;
}

// Whether the braille overview whose first cell is at (row, column) shows
// the `width`-dot glyph `glyph` of `font` dot for dot (its dots as the
// pattern's bits, two dots wide and four high a cell).
bool OverviewShows(const Screen& screen, size_t row, size_t column,
                   const std::vector<uint8_t>& font, uint16_t width, uint32_t glyph) {
  static constexpr uint8_t kBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  const size_t glyphBytes = size_t{width} * width / 8;
  for (unsigned r = 0; r < width; ++r) {
    const std::u32string cells = Columns(screen[row + r / 4]);
    for (unsigned c = 0; c < width; ++c) {
      const size_t at = kHeaderBytes + (glyph - 1) * glyphBytes + r * (width / 8) + c / 8;
      const bool ink = (font[at] & (0x80 >> (c % 8))) == 0;
      const size_t x = column + c / 2;
      const char32_t cell = x < cells.size() ? cells[x] : U' ';
      const bool shown =
          cell >= 0x2800 && cell <= 0x28FF && ((cell - 0x2800) & kBit[r % 4][c % 2]) != 0;
      if (shown != ink) return false;
    }
  }
  return true;
}

// A 48-dot glyph and its compare copy (Alt-C) both whole on 80 x 24: two
// overviews right of the window, the glyph's following an edit, the copy's
// staying as it was taken.
TEST_F(EditorInTmux, GlyphAndCompareCopyBothWholeAt80x24) {
  constexpr uint16_t kBig = 48;
  std::vector<uint8_t> big = MakeFont(kBig, 2);
  folder_.Write("K48X48.F00", big);
  tmux_->Run({"resize-window", "-t", "t", "-x", "80", "-y", "24"});
  tmux_->Line(std::string(MOJIKIT_BINARY) + " K48X48.F00 /E; echo EXIT=$?");
  tmux_->WaitForText("col 0 row 0");
  tmux_->Keys({"M-c"});
  tmux_->WaitFor([&](const Screen& s) {
    return OverviewShows(s, 1, 30, big, kBig, 1) && OverviewShows(s, 1, 56, big, kBig, 1);
  });
  std::vector<uint8_t> edited = big;
  edited[kHeaderBytes + kBig / 8 * 40 + 5] |= 0x01;  // the dot at row 40, column 47 goes
  ASSERT_NE(edited, big);
  tmux_->Keys({"End", "End", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "DC"});
  const Screen after = tmux_->WaitFor([&](const Screen& s) {
    return OverviewShows(s, 1, 30, edited, kBig, 1) && OverviewShows(s, 1, 56, big, kBig, 1);
  });
  EXPECT_NE(after[22].find("[+]"), std::string::npos) << Tmux::Dump(after);
  EXPECT_NE(after[22].find("198 x 53 shows all"), std::string::npos) << after[22];
  // Where everything fits, the copy beside the grid, both whole in their
  // frames, and no overview.
  tmux_->Run({"resize-window", "-t", "t", "-x", "200", "-y", "56"});
  constexpr size_t kBigGlyphRow = 54;  // the glyph's row of 56
  const Screen wide = tmux_->WaitFor(
      [](const Screen& s) { return s[kBigGlyphRow].find("K48X48.F00") != std::string::npos; });
  for (unsigned r = 0; r < kBig + 2; ++r) {
    const std::u32string row = Columns(wide[r]);
    ASSERT_GE(row.size(), 198u) << Tmux::Dump(wide);
    for (const size_t edge : {0, 97, 100, 197}) {
      ASSERT_EQ(row[edge], r == 0          ? (edge % 100 == 0 ? U'┌' : U'┐')
                           : r == kBig + 1 ? (edge % 100 == 0 ? U'└' : U'┘')
                                           : U'│')
          << r << "," << edge;
    }
    for (const char32_t c : row) ASSERT_FALSE(c >= 0x2800 && c <= 0x28FF) << "row " << r;
  }
  EXPECT_EQ(wide[kBigGlyphRow].find("shows all"), std::string::npos) << wide[kBigGlyphRow];
  tmux_->Keys({"F10"});
  tmux_->WaitForText("EXIT=0");
  EXPECT_EQ(folder_.Read("K48X48.F00"), edited);
}

// Where room is short: at 27 x 15 the overview beside a window of seven
// dots, the size note and the F3 hint stay in sight; at 77 columns the F3
// hint stays whole and the preview of a glyph between its two neighbours,
// too wide in half blocks, comes in quadrants, read back here as dots.
TEST_F(EditorInTmux, SmallTerminalsKeepTheOverviewTheNotesAndThePreview) {
  tmux_->Run({"resize-window", "-t", "t", "-x", "27", "-y", "15"});
  StartEditorAt(14, "F3 the page");
  const Screen small = tmux_->WaitFor([&](const Screen& s) {
    return s[14].find("F3 the page") != std::string::npos &&
           OverviewShows(s, 1, 18, font_, kWidth, 1);
  });
  EXPECT_NE(small[13].find("34 x 21 shows all"), std::string::npos) << Tmux::Dump(small);
  tmux_->Run({"resize-window", "-t", "t", "-x", "77", "-y", "24"});
  tmux_->Keys({"NPage"});
  // Quadrant bits: upper left 1, upper right 2, lower left 4, lower right 8.
  const auto quadrantDots = [](char32_t cell) {
    const std::u32string cells = U" ▘▝▀▖▌▞▛▗▚▐▜▄▙▟█";
    const size_t at = cells.find(cell);
    return at == std::u32string::npos ? -1 : static_cast<int>(at);
  };
  const Screen wide = tmux_->WaitFor([&](const Screen& s) {
    if (s[23].find("F3 the page") == std::string::npos) return false;
    for (unsigned r = 0; r < kWidth; ++r) {
      const std::u32string row = Columns(s[kFrame + r / 2]);
      for (unsigned g = 0; g < 3; ++g) {
        for (unsigned c = 0; c < kWidth; ++c) {
          const unsigned x = g * (kWidth + 1) + c;  // a dot of paper between the glyphs
          const size_t column = 36 + x / 2;
          const int dots = quadrantDots(column < row.size() ? row[column] : U' ');
          if (dots < 0) return false;
          const bool shown = (dots & ((r % 2 == 0 ? 1 : 4) << (x % 2))) != 0;
          if (shown != Ink(font_, 1 + g, r, c)) return false;
        }
      }
    }
    return true;
  });
  EXPECT_NE(wide[22].find("2 JIS 2122"), std::string::npos) << Tmux::Dump(wide);
  tmux_->Keys({"F10"});
  tmux_->WaitForText("EXIT=0");
  EXPECT_EQ(folder_.Read(kFont), font_);
}

// F3 is handled below the editor: it switches the view, and a macro
// recorded around it holds the other keys only.
TEST_F(EditorInTmux, F3SwitchesTheViewAndIsNotRecorded) {
  StartEditor("", false);
  tmux_->Keys({"M-l", "Right", "F3", "IC", "M-l"});
  std::vector<uint8_t> expected = font_;
  SetInk(expected, 1, 0, 1);
  ExpectGlyph(
      tmux_->WaitFor([&](const Screen& s) { return s[0].rfind(GridRow(expected, 1, 0), 0) == 0; }),
      expected, 1);
  tmux_->Keys({"M-k", "A"});
  tmux_->Keys({"F3", "NPage"});
  tmux_->WaitFor([](const Screen& s) { return s[48].rfind("2 JIS 2122", 0) == 0; });
  tmux_->Keys({"M-p"});  // from (0, 1): a dot at (0, 2) of glyph 2
  tmux_->WaitFor([](const Screen& s) { return s[48].find("col 2 row 0") != std::string::npos; });
  Leave();
  SetInk(expected, 2, 0, 2);
  EXPECT_EQ(folder_.Read(kFont), expected);
  const std::vector<uint8_t> macro = folder_.Read("tanukiA");
  const std::vector<uint8_t> keys = {0, kScanRight, 0, kScanIns};
  EXPECT_NE(std::search(macro.begin(), macro.end(), keys.begin(), keys.end()), macro.end());
  const std::vector<uint8_t> f3 = {0, kScanF3};
  EXPECT_EQ(std::search(macro.begin(), macro.end(), f3.begin(), f3.end()), macro.end());
}

// An SGR mouse report for the cell at terminal row and column (from 0).
std::string MouseReport(unsigned button, unsigned row, unsigned column, bool release = false) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column + 1) + ";" +
         std::to_string(row + 1) + (release ? "m" : "M");
}

// A click, a drag and a right click, as the square view shows the dots (two
// columns each), recorded as a macro and played on the next glyph.
TEST_F(EditorInTmux, ClicksAndDragsAreTheKeysTheyStandFor) {
  StartEditor("", false);
  tmux_->Keys({"M-l"});
  for (const std::string& report :
       {MouseReport(0, 3, 11), MouseReport(32, 3, 13), MouseReport(32, 4, 16),
        MouseReport(32, 5, 15), MouseReport(0, 5, 15, true), MouseReport(2, 1, 2),
        MouseReport(2, 1, 2, true)}) {
    tmux_->Run({"send-keys", "-t", "t", "-l", report});
  }
  tmux_->WaitFor([](const Screen& s) { return s[48].find("col 0 row 0") != std::string::npos; });
  tmux_->Keys({"Home", "Home", "M-l", "NPage"});
  tmux_->WaitFor([](const Screen& s) { return s[48].rfind("2 JIS 2122", 0) == 0; });
  tmux_->Keys({"M-p"});
  tmux_->WaitFor([](const Screen& s) { return s[48].find("[+]") != std::string::npos; });
  tmux_->Keys({"PPage"});  // glyph 2 is written
  tmux_->WaitFor([](const Screen& s) { return s[48].rfind("1 JIS 2121", 0) == 0; });
  Leave();
  // The keys alone: Ins at (2, 5), a line through (2, 6), (2, 7), (3, 7)
  // and (4, 7), Del at (0, 0).
  std::vector<uint8_t> expected = font_;
  for (uint32_t glyph : {1u, 2u}) {
    for (auto [r, c] : {std::pair{2, 5}, {2, 6}, {2, 7}, {3, 7}, {4, 7}})
      SetInk(expected, glyph, r, c);
    expected[kHeaderBytes + (glyph - 1) * kGlyphBytes] |= 0x80;
  }
  EXPECT_EQ(folder_.Read(kFont), expected);
}

// While the macro file prompt waits for its answer a click stands for no
// keys: it neither answers the prompt nor edits the glyph.
TEST_F(EditorInTmux, ClickDuringAPromptIsNoAnswer) {
  StartEditor("", false);
  tmux_->Keys({"M-k"});
  tmux_->WaitForText("mem->disk");
  for (const std::string& report : {MouseReport(0, 3, 11), MouseReport(0, 3, 11, true)}) {
    tmux_->Run({"send-keys", "-t", "t", "-l", report});
  }
  tmux_->Keys({"1"});  // the answer: no letter, so nothing is saved or loaded
  Leave();
  EXPECT_EQ(folder_.Read(kFont), font_);
}

// The back and forward buttons (SGR 128 and 129), pressed, dragged and let
// go on dots, do nothing; nor does the wheel.
TEST_F(EditorInTmux, BackForwardAndWheelDoNothing) {
  StartEditor("", false);
  for (const std::string& report :
       {MouseReport(128, 3, 11), MouseReport(160, 3, 13), MouseReport(128, 3, 13, true),
        MouseReport(129, 4, 5), MouseReport(129, 4, 5, true), MouseReport(64, 2, 2),
        MouseReport(65, 2, 2)}) {
    tmux_->Run({"send-keys", "-t", "t", "-l", report});
  }
  tmux_->Keys({"Right"});  // a key after them all: the reports have been read
  tmux_->WaitFor([](const Screen& s) { return s[48].find("col 1 row 0") != std::string::npos; });
  EXPECT_EQ(tmux_->Capture()[48].find("[+]"), std::string::npos);
  Leave();
  EXPECT_EQ(folder_.Read(kFont), font_);
}

// Alt-R as XTerm sends it with the eighth bit set, in a UTF-8 locale: the
// character U+00F2.
TEST_F(EditorInTmux, EighthBitAltIsAnAltKey) {
  StartEditor();
  tmux_->Hex({"c3", "b2"});
  Leave();
  FakePlatform inProcess;
  inProcess.files[kFont] = font_;
  inProcess.inputBytes = {0, kScanAltR, 0, kScanF10};
  ASSERT_EQ(RunMojikit(inProcess, std::string(kFont) + " /E /M\r"), 0);
  ASSERT_NE(inProcess.files[kFont], font_);
  EXPECT_EQ(folder_.Read(kFont), inProcess.files[kFont]);
}

// vt100's terminfo entry asks for delays ($<5>) that only a real VT100 on a
// slow line needs; the editor must send the controls without them.
TEST_F(EditorInTmux, Vt100PaddingNeverShows) {
  tmux_->Line("TERM=vt100 " + std::string(MOJIKIT_BINARY) + " " + kFont + " /E; echo EXIT=$?");
  auto noPadding = [](const Screen& screen) {
    for (const std::string& line : screen) {
      if (line.find("$<") != std::string::npos) return false;
    }
    return true;
  };
  Screen square = tmux_->WaitForRow(kSquareStatusRow, Status(1));
  EXPECT_TRUE(noPadding(square)) << Tmux::Dump(square);
  tmux_->Keys({"F3"});
  Screen first =
      tmux_->WaitFor([&](const Screen& s) { return s[0].rfind(GridRow(font_, 1, 0), 0) == 0; });
  ExpectGlyph(first, font_, 1);
  EXPECT_TRUE(noPadding(first)) << Tmux::Dump(first);
  tmux_->Keys({"NPage"});
  Screen second = tmux_->WaitForRow(kWidth, Status(2));
  ExpectGlyph(second, font_, 2);
  EXPECT_TRUE(noPadding(second)) << Tmux::Dump(second);
  Leave();
}

// The overwrite question answered with Y, and the counter: the shell's prompt
// comes on a line of its own below all the run wrote.
TEST_F(EditorInTmux, BatchRunEndsBelowItsQuestion) {
  folder_.Write("K16X16.F0", {1, 2, 3});
  tmux_->Line(std::string(MOJIKIT_BINARY) + " " + kFont + " /N /B; echo rc=$?");
  tmux_->WaitForText("Type Y/N.");
  tmux_->Keys({"y"});
  // The shell writes its prompt after the status: both are waited for.
  Screen screen = tmux_->WaitFor([](const Screen& s) {
    for (size_t i = 0; i + 1 < s.size(); ++i) {
      if (s[i].rfind("rc=0", 0) == 0) return s[i + 1].rfind("$", 0) == 0;
    }
    return false;
  });
  char counter[16];
  std::snprintf(counter, sizeof counter, "%5u  ", kGlyphs);
  const Screen expected = {"The file name for output exists already.",
                           "Can I delete this file?  Type Y/N.",
                           std::string(counter) + " Font transformation ended.", "rc=0", "$"};
  for (size_t i = 0; i < expected.size(); ++i) {
    std::string row = screen[1 + i];
    while (!row.empty() && row.back() == ' ') row.pop_back();
    EXPECT_EQ(row, expected[i]) << Tmux::Dump(screen);
  }
  EXPECT_EQ(tmux_->Show("#{cursor_x},#{cursor_y}"), "2,5");
  EXPECT_EQ(folder_.Read("K16X16.F0").size(), font_.size());
}

constexpr const char* kAfterRun = "echo EXIT=$? > exit.out; stty -a > stty.out; echo fin''ished";

// Starts the editor through a shell that notes its pid; with `thenNote`, the
// run's exit status and the terminal settings afterwards go to files.
void StartNotedEditor(Tmux& tmux, const std::vector<uint8_t>& font, bool thenNote = true,
                      const std::string& before = "") {
  tmux.Line(before + "sh -c 'echo $$ > editor.pid; exec \"$0\" \"$@\"' " +
            std::string(MOJIKIT_BINARY) + " " + kFont + " /E" +
            (thenNote ? std::string("; ") + kAfterRun : ""));
  tmux.WaitForRow(kSquareStatusRow, Status(1));
  tmux.Keys({"F3"});  // the page view, as ExpectGlyph reads it
  const std::string top = GridRow(font, 1, 0);
  tmux.WaitFor([&](const Screen& s) { return s[0].rfind(top, 0) == 0; });
}

pid_t EditorPid(const TempFolder& folder) {
  std::ifstream pidFile(folder.Path("editor.pid"));
  pid_t pid = 0;
  pidFile >> pid;
  return pid;
}

// Waits until the kernel reports the process in `state` (the letter after
// the command name in /proc/PID/stat).
bool WaitForState(pid_t pid, char state) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close != std::string::npos && close + 2 < text.size() && text[close + 2] == state) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

std::vector<std::string> Words(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> words;
  for (std::string word; file >> word;) words.push_back(word);
  return words;
}

// The settings a shell needs: line editing, echo, the signal keys.
void ExpectCookedSettings(const std::vector<std::string>& settings) {
  for (const char* on : {"icanon", "echo", "isig", "iexten", "icrnl", "ixon"}) {
    EXPECT_NE(std::find(settings.begin(), settings.end(), on), settings.end()) << on;
  }
}

// A signal that ends the editor: the shell afterwards finds its terminal as
// it was, and the normal screen.
class EditorSignalInTmux : public EditorInTmux, public ::testing::WithParamInterface<int> {};

TEST_P(EditorSignalInTmux, TerminalIsRestored) {
  const int signal = GetParam();
  StartNotedEditor(*tmux_, font_);
  const pid_t pid = EditorPid(folder_);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, signal), 0);
  tmux_->WaitFor(
      [](const Screen& s) { return std::find(s.begin(), s.end(), "finished") != s.end(); });
  EXPECT_EQ(tmux_->Show("#{alternate_on}"), "0");

  std::ifstream exitFile(folder_.Path("exit.out"));
  std::string exit;
  exitFile >> exit;
  EXPECT_EQ(exit, "EXIT=" + std::to_string(128 + signal));
  ExpectCookedSettings(Words(folder_.Path("stty.out")));
  EXPECT_EQ(folder_.Read(kFont), font_);
}

INSTANTIATE_TEST_SUITE_P(Signals, EditorSignalInTmux,
                         ::testing::Values(SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                           SIGXCPU, SIGPIPE, SIGRTMIN),
                         [](const auto& info) {
                           const char* name = sigabbrev_np(info.param);
                           return name ? std::string(name) : "RT" + std::to_string(info.param);
                         });

// SIGXFSZ does not end the editor: a write past the size limit fails instead.
TEST_F(EditorInTmux, FileSizeSignalIsIgnored) {
  StartNotedEditor(*tmux_, font_);
  ASSERT_EQ(kill(EditorPid(folder_), SIGXFSZ), 0);
  tmux_->Keys({"NPage"});
  tmux_->WaitForRow(kWidth, Status(2));
  EXPECT_EQ(tmux_->Show("#{alternate_on}"), "1");
  tmux_->Keys({"F10"});
  tmux_->WaitFor(
      [](const Screen& s) { return std::find(s.begin(), s.end(), "finished") != s.end(); });
  EXPECT_EQ(Words(folder_.Path("exit.out")), std::vector<std::string>{"EXIT=0"});
}

// Stopped from outside, the editor gives the shell its terminal and normal
// screen; brought back, it takes them again and draws the whole screen
// without waiting for a key. Ctrl-Z typed in the editor is only a key.
class EditorStopInTmux : public EditorInTmux, public ::testing::WithParamInterface<int> {};

TEST_P(EditorStopInTmux, TerminalIsGivenBackAndTakenAgain) {
  StartNotedEditor(*tmux_, font_, false);  // a stop would let a list of commands go on
  const pid_t pid = EditorPid(folder_);
  ASSERT_GT(pid, 0);
  tmux_->Hex({"1a"});  // Ctrl-Z
  tmux_->Keys({"NPage"});
  tmux_->WaitForRow(kWidth, Status(2));

  ASSERT_EQ(kill(pid, GetParam()), 0);
  tmux_->WaitFor([&](const Screen&) { return tmux_->Show("#{alternate_on}") == "0"; });
  tmux_->Line("stty -a > stopped.out; echo no''ted-down");
  tmux_->WaitForText("noted-down");
  ExpectCookedSettings(Words(folder_.Path("stopped.out")));

  tmux_->Line("fg");
  Screen back = tmux_->WaitForRow(kWidth, Status(2));
  ExpectGlyph(back, font_, 2);
  EXPECT_EQ(tmux_->Show("#{alternate_on}"), "1");
  tmux_->Keys({"NPage"});  // keys are read at once, no Enter needed
  ExpectGlyph(tmux_->WaitForRow(kWidth, Status(3)), font_, 3);
  tmux_->Keys({"F10"});
  tmux_->WaitForText("Bye.");
  tmux_->Line(kAfterRun);
  tmux_->WaitFor(
      [](const Screen& s) { return std::find(s.begin(), s.end(), "finished") != s.end(); });
  EXPECT_EQ(Words(folder_.Path("exit.out")), std::vector<std::string>{"EXIT=0"});
  ExpectCookedSettings(Words(folder_.Path("stty.out")));
  EXPECT_EQ(folder_.Read(kFont), font_);
}

INSTANTIATE_TEST_SUITE_P(Signals, EditorStopInTmux, ::testing::Values(SIGTSTP, SIGTTIN, SIGTTOU),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// SIGSTOP gives nothing back, so going on redraws without pushing the title
// again: the one pop at the end leaves the shell's title.
// The shell runs it without job control: a shell that sees the stop takes
// the terminal back, and the editor, continued in the background, would be
// stopped again by its first write.
TEST_F(EditorInTmux, StopAndContinueFromOutsideOnlyRedraw) {
  StartNotedEditor(*tmux_, font_, true, "set +m; ");
  const pid_t pid = EditorPid(folder_);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  ASSERT_TRUE(WaitForState(pid, 'T'));
  ASSERT_EQ(kill(pid, SIGCONT), 0);
  tmux_->Keys({"NPage"});
  ExpectGlyph(tmux_->WaitForRow(kWidth, Status(2)), font_, 2);
  EXPECT_EQ(tmux_->Show("#{alternate_on}"), "1");
  tmux_->Keys({"F10"});
  tmux_->WaitFor(
      [](const Screen& s) { return std::find(s.begin(), s.end(), "finished") != s.end(); });
  EXPECT_EQ(Words(folder_.Path("exit.out")), std::vector<std::string>{"EXIT=0"});
  EXPECT_EQ(tmux_->Show("#{pane_title}").find("MOJIKIT"), std::string::npos)
      << tmux_->Show("#{pane_title}");
}

// The terminal's own keys: undo and redo, and go to by each form of answer,
// on the status row of the square view.
TEST_F(EditorInTmux, UndoRedoAndGoTo) {
  constexpr size_t kInfoRow = 48;
  const auto infoStarts = [this](const std::string& text) {
    tmux_->WaitFor([&](const Screen& s) { return s[kInfoRow].rfind(text, 0) == 0; });
  };
  const auto goTo = [this](const std::string& answer) {
    tmux_->Keys({"C-g"});
    tmux_->WaitForText("Go to (");
    tmux_->Run({"send-keys", "-t", "t", "-l", answer});
    tmux_->Keys({"Enter"});
  };
  StartEditor("", false);
  tmux_->Keys({"C-w"});
  tmux_->WaitFor([](const Screen& s) { return s[kInfoRow].find("[+]") != std::string::npos; });
  tmux_->Keys({"C-z", "C-y", "C-z", "C-z"});
  tmux_->WaitForText("Nothing to undo.");
  goTo("#5");
  infoStarts("5 JIS 2125");
  goTo("U+3001");
  infoStarts("2 JIS 2122");
  goTo("0x2123");
  infoStarts("3 JIS 2123");
  goTo("2124");
  infoStarts("4 JIS 2124");
  goTo("#9");
  tmux_->WaitForText("This font has glyphs 1 to 6 only.");
  goTo("漢");  // pasted text, not a key
  tmux_->WaitForText("This font has no glyph for JIS 3441.");
  tmux_->Keys({"C-g", "5", "Escape"});
  tmux_->WaitFor([](const Screen& s) { return s[kInfoRow].find("Go to") == std::string::npos; });
  Leave();
  EXPECT_EQ(folder_.Read(kFont), font_);  // glyph 1 undone, and written back as it was
}

// What a key did is said on the terminal's status row, one message at a
// time; F2 with changes asks once before it leaves without them.
TEST_F(EditorInTmux, StatusRowSaysWhatKeysDid) {
  StartEditor("", false);
  tmux_->Keys({"S-F1"});
  tmux_->WaitForText("Slot 1 stored.");
  tmux_->Keys({"M-2"});
  tmux_->WaitForText("Bookmark 2 set at glyph 1.");
  tmux_->Keys({"7"});
  tmux_->WaitForText("Bookmark 7 is not set: Alt-7 sets it.");
  tmux_->Keys({"F9"});
  tmux_->WaitForText("Glyph 1 written.");
  tmux_->Keys({"C-w", "F2"});
  Screen asked = tmux_->WaitForText("F2 again leaves without writing the changes.");
  EXPECT_EQ(asked[48].find("Glyph 1 written."), std::string::npos) << Tmux::Dump(asked);
  tmux_->Keys({"F2"});
  tmux_->WaitForText("EXIT=0");
  EXPECT_EQ(folder_.Read(kFont), font_);
}

// The square view's status row at 80 x 24 with a 24-dot full-layout font:
// each message whole beside the glyph's status and the compare view's, never
// written over by them, until the editor clears it; the glyph's row says what
// the terminal's keys did.
TEST_F(EditorInTmux, StatusRowMessagesNeverOverlapAt80x24) {
  constexpr uint16_t kBox = 24;
  constexpr size_t kStatusRow = 21;
  constexpr size_t kInfoRow = 22;
  const std::string recording = "Alt-L ends macro recording. Alt-P plays it.";
  folder_.Write("K24X24.F00", MakeFont(kBox, kFullLayoutGlyphs));
  tmux_->Run({"resize-window", "-t", "t", "-x", "80", "-y", "24"});
  tmux_->Line(std::string(MOJIKIT_BINARY) + " K24X24.F00 /E; echo EXIT=$?");
  tmux_->WaitForRow(kStatusRow, Status(1));
  struct Step {
    std::vector<std::string> keys;
    std::string statusRow;  // the whole row, as tmux gives it
    std::string infoNote;   // what the glyph's row ends with, if anything
  };
  const Step steps[] = {
      {{"M-l"}, recording, ""},
      {{"M-c"}, recording + std::string(9, ' ') + Status(1), ""},
      {{"NPage"}, Status(2) + "  " + recording + "  " + Status(1), ""},
      {{"Right", "M-l"}, "Macro recorded.", ""},
      {{"M-s"}, "      Ins", ""},
      {{"NPage"}, "    3 Ins", ""},
      {{"M-k"}, "Shift A-Z mem->disk, ^A-^Z disk->mem.", ""},
      {{"C-b"}, "Disk error B", ""},
      {{"NPage"}, "    4 I  Disk error B", ""},
      {{"S-F1"}, "    4 I  Disk error B", "Slot 1 stored."},
      {{"M-2"}, "    4 I  Disk error B", "Bookmark 2 set at glyph 4."},
      {{"7"}, "    4 I  Disk error B", "Bookmark 7 is not set: Alt-7 sets it."},
      {{"F9"}, "    4 I  Disk error B", "Glyph 4 written."},
      // A question on the glyph's row keeps the answer typed in sight.
      {{"C-g", "#", "5"},
       "    4 I  Disk error B",
       "Go to (character, U+XXXX, JIS 3441, #number): #5_"},
      {{"Escape"}, "    4 I  Disk error B", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys.back());
    tmux_->Keys(step.keys);
    const Screen screen = tmux_->WaitFor([&](const Screen& s) {
      return s[kStatusRow] == step.statusRow &&
             (step.infoNote.empty() ? s[kInfoRow].find("K24X24.F00") != std::string::npos
                                    : s[kInfoRow].find(step.infoNote) != std::string::npos);
    });
    ASSERT_EQ(screen[kStatusRow], step.statusRow) << Tmux::Dump(screen);
  }
  tmux_->Keys({"F10"});
  tmux_->WaitForText("EXIT=0");
}

// The colours of each cell that `capture-pane -e` gives, one string a column
// and a vector a row: "foreground/background", with "r" after where reverse
// video is on. A row goes on in the colours the one before it ended with.
std::vector<std::vector<std::string>> CellColours(const std::string& row) {
  std::vector<std::vector<std::string>> rows(1);
  std::string foreground, background;
  bool reverse = false;
  for (size_t i = 0; i < row.size();) {
    if (row[i] == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    if (row.compare(i, 2, "\x1b[") == 0) {
      const size_t end = row.find('m', i);
      std::vector<std::string> p;
      std::stringstream params(row.substr(i + 2, end - i - 2));
      for (std::string n; std::getline(params, n, ';');) p.push_back(n);
      if (p.empty()) p.push_back("0");
      for (size_t k = 0; k < p.size(); ++k) {
        const int n = std::stoi(p[k].empty() ? "0" : p[k]);
        if (n == 0) {
          foreground.clear(), background.clear(), reverse = false;
        } else if (n == 7) {
          reverse = true;
        } else if (n == 38 || n == 48) {
          const size_t count = p[k + 1] == "5" ? 2 : 4;
          std::string colour;
          for (size_t j = 1; j <= count; ++j) colour += (j > 1 ? ";" : "") + p[k + j];
          (n == 38 ? foreground : background) = colour;
          k += count;
        } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
          foreground = p[k];
        } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
          background = p[k];
        }
      }
      i = end + 1;
      continue;
    }
    const auto lead = static_cast<uint8_t>(row[i]);
    i += lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    rows.back().push_back(foreground + "/" + background + (reverse ? "r" : ""));
  }
  return rows;
}

// The square view's colours as the terminal holds them: ink, paper and
// guide lines and the cursor over ink, from the 16 colours, the 256 and
// direct colour, each apart from the others.
TEST_F(EditorInTmux, SquareViewColoursUnderEachColourSet) {
  struct Set {
    const char* environment;
    std::string ink, paper, guide, cursorOnInk, frame;
  };
  const Set sets[] = {
      {"TERM=screen", "30/40", "30/107", "30/47", "34/40r", "30/47"},
      {"TERM=screen-256color", "5;16/5;16", "5;16/5;231", "5;16/5;250", "5;33/5;16", "5;231/5;244"},
      {"TERM=screen-256color COLORTERM=truecolor", "2;0;0;0/2;0;0;0", "2;0;0;0/2;255;255;255",
       "2;0;0;0/2;188;188;188", "2;0;135;255/2;0;0;0", "2;255;255;255/2;128;128;128"},
  };
  ASSERT_TRUE(Ink(font_, 1, 0, 0)) << "the cursor's dot is ink";
  for (const Set& set : sets) {
    SCOPED_TRACE(set.environment);
    tmux_->Line(std::string("env ") + set.environment + " " + MOJIKIT_BINARY + " " + kFont +
                " /E; echo EXIT=$?");
    tmux_->WaitForRow(kSquareStatusRow, Status(1));
    const auto rows = CellColours(tmux_->Run({"capture-pane", "-e", "-p", "-t", "t"}));
    ASSERT_GE(rows.size(), size_t{kWidth + 2 * kFrame});
    for (unsigned r = 0; r < kWidth; ++r) {
      ASSERT_GE(rows[kFrame + r].size(), 2u * kWidth + 2 * kFrame) << "row " << r;
      for (unsigned c = 0; c < kWidth; ++c) {
        if (r == 0 && c == 0) continue;
        const bool guide = r % 8 == 0 || r % 8 == 7 || c % 8 == 0 || c % 8 == 7;
        const std::string& want = Ink(font_, 1, r, c) ? set.ink : guide ? set.guide : set.paper;
        ASSERT_EQ(rows[kFrame + r][kFrame + 2 * c], want) << r << ", " << c;
        ASSERT_EQ(rows[kFrame + r][kFrame + 2 * c + 1], want) << r << ", " << c;
      }
    }
    EXPECT_EQ(rows[kFrame][kFrame], set.cursorOnInk);
    // The frame all round the grid, in a colour of its own.
    for (unsigned i = 0; i < 2 * kWidth + 2; ++i) {
      ASSERT_EQ(rows[0][i], set.frame) << "top " << i;
      ASSERT_EQ(rows[kWidth + 1][i], set.frame) << "bottom " << i;
    }
    for (unsigned r = 1; r <= kWidth; ++r) {
      ASSERT_EQ(rows[r][0], set.frame) << "left " << r;
      ASSERT_EQ(rows[r][2 * kWidth + 1], set.frame) << "right " << r;
    }
    tmux_->Keys({"F10"});
    tmux_->WaitForText("EXIT=0");
    tmux_->Line("clear");
    tmux_->WaitFor([](const Screen& s) { return s[0] == "$"; });
  }
}

// The preview beside the square view, its half blocks read back as dots,
// before and after an edit.
TEST_F(EditorInTmux, PreviewShowsTheGlyphAtOneToOne) {
  const auto previewShows = [](const std::vector<uint8_t>& font, uint32_t glyph) {
    return [&font, glyph](const Screen& s) {
      for (unsigned r = 0; r < kWidth; ++r) {
        const std::u32string row = Columns(s[kFrame + r / 2]);
        for (unsigned c = 0; c < kWidth; ++c) {
          const char32_t block = 36 + c < row.size() ? row[36 + c] : U' ';
          const bool upper = block == U'▀' || block == U'█';
          const bool lower = block == U'▄' || block == U'█';
          if ((r % 2 == 0 ? upper : lower) != Ink(font, glyph, r, c)) return false;
        }
      }
      return true;
    };
  };
  StartEditor("", false);
  tmux_->WaitFor(previewShows(font_, 1));
  tmux_->Keys({"C-w"});
  std::vector<uint8_t> shifted = font_;
  std::copy(font_.begin() + kHeaderBytes + 2, font_.begin() + kHeaderBytes + kGlyphBytes,
            shifted.begin() + kHeaderBytes);
  shifted[kHeaderBytes + kGlyphBytes - 2] = shifted[kHeaderBytes + kGlyphBytes - 1] = 0xFF;
  tmux_->WaitFor(previewShows(shifted, 1));
  Leave();
}

// Ctrl-T sets the preview's text: the glyphs of the characters pasted, in two
// lines of three, the edited one changing with the edit.
TEST_F(EditorInTmux, PreviewShowsTheTextSetForIt) {
  // Glyph `glyph` at place `index` of the preview's lines.
  const auto shows = [](const Screen& s, const std::vector<uint8_t>& font, uint32_t glyph,
                        unsigned index) {
    const unsigned left = 36 + 17 * (index % 3);  // right of the grid's frame
    for (unsigned r = 0; r < kWidth; ++r) {
      const std::u32string row = Columns(s[kFrame + index / 3 * 8 + r / 2]);
      for (unsigned c = 0; c < kWidth; ++c) {
        const char32_t block = left + c < row.size() ? row[left + c] : U' ';
        const bool upper = block == U'▀' || block == U'█';
        const bool lower = block == U'▄' || block == U'█';
        if ((r % 2 == 0 ? upper : lower) != Ink(font, glyph, r, c)) return false;
      }
    }
    return true;
  };
  tmux_->Run({"resize-window", "-t", "t", "-x", "100", "-y", "50"});
  StartEditor("", false);
  tmux_->Keys({"C-t"});
  tmux_->WaitForText("Preview text (");
  tmux_->Run({"send-keys", "-t", "t", "-l", " 。、・"});  // glyphs 1, 3, 2 and 6
  tmux_->Keys({"Enter"});
  const std::vector<uint32_t> glyphs = {1, 3, 2, 6};
  tmux_->WaitFor([&](const Screen& s) {
    for (unsigned i = 0; i < glyphs.size(); ++i) {
      if (!shows(s, font_, glyphs[i], i)) return false;
    }
    return s[48].find("Preview text") == std::string::npos;
  });
  tmux_->Keys({"C-w"});
  std::vector<uint8_t> shifted = font_;
  std::copy(font_.begin() + kHeaderBytes + 2, font_.begin() + kHeaderBytes + kGlyphBytes,
            shifted.begin() + kHeaderBytes);
  shifted[kHeaderBytes + kGlyphBytes - 2] = shifted[kHeaderBytes + kGlyphBytes - 1] = 0xFF;
  tmux_->WaitFor([&](const Screen& s) { return shows(s, shifted, 1, 0) && shows(s, font_, 3, 1); });
  tmux_->Keys({"F2", "F2"});
  tmux_->WaitForText("EXIT=0");
  EXPECT_EQ(folder_.Read(kFont), font_);
}

// The square view draws its own cursor, so the terminal's is hidden there;
// the page view (F3) shows it again.
TEST_F(EditorInTmux, TerminalCursorHiddenUnderTheSquareView) {
  StartEditor("", false);
  tmux_->Keys({"Right"});
  tmux_->WaitFor([](const Screen& s) { return s[48].find("col 1 row 0") != std::string::npos; });
  EXPECT_EQ(tmux_->Show("#{cursor_flag}"), "0");
  tmux_->Keys({"F3"});
  tmux_->WaitFor([&](const Screen& s) { return ShowsGlyph(s, font_, 1); });
  EXPECT_EQ(tmux_->Show("#{cursor_flag}"), "1");
  Leave();
}

// A rectangle marked with a Shift-drag shows shaded; flipped there, copied,
// and pasted into the next glyph at the cursor.
TEST_F(EditorInTmux, SelectionMarkedFlippedAndPastedIntoTheNextGlyph) {
  const auto setDot = [](std::vector<uint8_t>& font, uint32_t glyph, unsigned r, unsigned c,
                         bool ink) {
    const size_t at = kHeaderBytes + (glyph - 1) * kGlyphBytes + r * (kWidth / 8) + c / 8;
    const auto bit = static_cast<uint8_t>(0x80 >> (c % 8));
    font[at] = static_cast<uint8_t>(ink ? font[at] & ~bit : font[at] | bit);
  };
  // A corner in the rectangle: ink at (0, 0), (0, 1), (1, 0), (2, 0), paper else.
  for (unsigned r = 0; r < 3; ++r) {
    for (unsigned c = 0; c < 2; ++c) setDot(font_, 1, r, c, c == 0 || r == 0);
  }
  folder_.Write(kFont, font_);
  StartEditor("", false);
  // Shift and the left button from dot (0, 0) to dot (2, 1): two columns a dot.
  for (const std::string& report : {MouseReport(4, 1, 1), MouseReport(36, 2, 3),
                                    MouseReport(36, 3, 4), MouseReport(4, 3, 4, true)}) {
    tmux_->Run({"send-keys", "-t", "t", "-l", report});
  }
  tmux_->WaitFor([](const Screen& s) { return s[48].find("col 1 row 2") != std::string::npos; });
  const Screen marked = tmux_->WaitFor([&](const Screen& s) {
    for (unsigned r = 0; r < 3; ++r) {
      for (unsigned c = 0; c < 2; ++c) {
        if (r == 2 && c == 1) continue;  // the cursor
        const std::u32string row = Columns(s[kFrame + r]);
        const size_t x = kFrame + 2 * c;
        if (!Ink(font_, 1, r, c) && (row.size() <= x || row[x] != U'░')) return false;
      }
    }
    return true;
  });
  EXPECT_EQ(Columns(marked[kFrame]).substr(kFrame + 4, 2).find(U'░'), std::u32string::npos)
      << "outside the rectangle\n"
      << Tmux::Dump(marked);
  tmux_->Keys({"M-f", "M-o", "NPage"});
  tmux_->WaitFor([](const Screen& s) { return s[48].rfind("2 JIS 2122", 0) == 0; });
  tmux_->Keys({"M-v"});
  tmux_->WaitFor([](const Screen& s) { return s[48].find("Pasted 2 x 3.") != std::string::npos; });
  Leave();
  std::vector<uint8_t> expected = font_;
  for (unsigned r = 0; r < 3; ++r) {
    for (unsigned c = 0; c < 2; ++c) {
      const bool flipped = Ink(font_, 1, r, 1 - c);
      setDot(expected, 1, r, c, flipped);
      setDot(expected, 2, 2 + r, 1 + c, flipped);
    }
  }
  EXPECT_EQ(folder_.Read(kFont), expected);
}

// /S past glyph 6860 and as a JIS code opens that glyph of a full-layout
// font; past a compact font's end the run ends with its real range.
TEST_F(EditorInTmux, StartGlyphByNumberAndJisCode) {
  // A clear screen, so that the next run's words are its own.
  const auto startFromClearScreen = [this](const std::string& option) {
    tmux_->Line("clear");
    tmux_->WaitFor([](const Screen& s) {
      return std::none_of(s.begin(), s.end(),
                          [](const std::string& l) { return l.find("EXIT=") != l.npos; });
    });
    tmux_->Line(std::string(MOJIKIT_BINARY) + " " + kFont + " /E /S " + option + "; echo EXIT=$?");
  };
  font_ = MakeFont(kWidth, kFullLayoutGlyphs);
  folder_.Write(kFont, font_);
  struct Start {
    const char* option;
    uint32_t glyph;
  };
  for (const Start& c : {Start{"7000", 7000}, Start{"0x3441", 19 * 94 + 33}}) {
    SCOPED_TRACE(c.option);
    startFromClearScreen(c.option);
    tmux_->WaitForRow(kSquareStatusRow, Status(c.glyph));
    tmux_->Keys({"F3"});
    tmux_->WaitFor([&](const Screen& s) { return ShowsGlyph(s, font_, c.glyph); });
    Leave();
  }
  EXPECT_EQ(folder_.Read(kFont), font_);
  const auto compact = MakeFont(kWidth, kCompactLayoutGlyphs, 0);
  folder_.Write(kFont, compact);
  startFromClearScreen("7000");
  const Screen shell = tmux_->WaitForText("EXIT=1");
  bool said = false;
  for (const std::string& line : shell) {
    said = said || line == "The character number must be in the range 1 - 6874.";
  }
  EXPECT_TRUE(said) << Tmux::Dump(shell);
  EXPECT_EQ(tmux_->Show("#{alternate_on}"), "0");
  EXPECT_EQ(folder_.Read(kFont), compact);
}

}  // namespace
}  // namespace mojikit::test
