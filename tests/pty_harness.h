// The one harness for tests on a pseudo-terminal: the pseudo-terminal, a
// program started with it as its controlling terminal, and the far end's
// answers to the questions a program asks its terminal at start.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mojikit::test {

// The slave side stands for the user's terminal; a size of 0 x 0 is the
// system's own for a new one.
struct Pty {
  explicit Pty(uint16_t rows = 0, uint16_t columns = 0);
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int master = -1;
  int slave = -1;
  std::string path;  // the slave's device
  void SetSize(uint16_t rows, uint16_t columns);
  // The slave in raw mode: output bytes pass unchanged, input is readable at once.
  void RawMode();
  void Type(std::string_view keys);  // as the user's terminal sends them
  // What the slave holds for whoever reads it next (the shell); leaves it raw.
  std::string LeftToRead();
};

// How the far end answers: the cursor reports in turn (the last one again
// for later questions; none when empty), the kitty keyboard flags, and the
// device attributes, which terminals give last.
struct TerminalAnswers {
  std::vector<std::string> positions = {"\x1B[1;2R"};  // after one narrow character
  bool kitty = false;
  bool attributes = true;
};

// Finds the questions in what the program sent and makes the answers.
class TerminalAnswerer {
 public:
  explicit TerminalAnswerer(TerminalAnswers answers) : answers_(std::move(answers)) {}
  // The answers to the questions in `received` not yet answered, in order.
  std::string Answer(const std::string& received);
  // What has been taken of `received` so far.
  size_t answered() const { return answered_; }

 private:
  TerminalAnswers answers_;
  size_t answered_ = 0;
  size_t positions_ = 0;
};

// How a program is started on the pseudo-terminal.
struct PtyProgram {
  std::string program;
  std::vector<std::string> args;
  std::string folder;  // its working folder
  std::string term = "xterm-256color";
  int input = -1;   // standard input instead of the terminal, when not -1
  int output = -1;  // standard output likewise
};

// Forks and runs `program` in a session of its own with `pty` as its
// controlling terminal (standard input, output and error but for the
// overrides). The child's pid.
pid_t StartOnPty(const Pty& pty, const PtyProgram& program);

}  // namespace mojikit::test
