// Every mojikit command that README.md shows, run as written against small
// fixture fonts, so that the README cannot drift from the tool.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/font_fixture.h"

namespace mojikit::test {
namespace {

// The commands of the ```sh blocks and of inline code that start with
// mojikit (or feed it through a pipe), without their comments.
std::vector<std::string> ReadmeCommands() {
  std::ifstream in(MOJIKIT_README);
  std::vector<std::string> commands;
  const std::regex command(R"(^(mojikit |echo [^|]*\| mojikit ))");
  const std::regex inlineCode("`(mojikit [^`]*)`");
  bool inShell = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("```", 0) == 0) {
      inShell = !inShell && line == "```sh";
      continue;
    }
    if (inShell) {
      line = std::regex_replace(line, std::regex(R"(\s+#.*$)"), "");
      if (std::regex_search(line, command)) commands.push_back(line);
      continue;
    }
    for (std::sregex_iterator m(line.begin(), line.end(), inlineCode), end; m != end; ++m) {
      commands.push_back((*m)[1]);
    }
  }
  return commands;
}

// The fonts and files the examples name; /L takes a compact font, the rest
// a full one.
void WriteFixtures(const TempFolder& folder, bool compact) {
  folder.Write("K16X16.F00", MakeFont(16, 100, compact ? 0 : kFullLayout));
  folder.Write("K24X24.F00", MakeFont(24, 20));
  folder.Write("K24X24.F01", MakeFont(24, 20));
  folder.Write("-K16X16.F00", MakeFont(16, 20));
  ASSERT_EQ(mkdir(folder.Path("my fonts").c_str(), 0755), 0);
  folder.Write("my fonts/K16X16.F00", MakeFont(16, 20));
  folder.Write("keys", {0, 0x44});  // F10
}

TEST(ReadmeExamples, EveryCommandRunsAsWritten) {
  const std::vector<std::string> commands = ReadmeCommands();
  ASSERT_GE(commands.size(), 10u) << "the README's examples were not found in " << MOJIKIT_README;
  const std::string binary = MOJIKIT_BINARY;
  const std::string binaryFolder = binary.substr(0, binary.rfind('/'));
  for (const std::string& command : commands) {
    TempFolder folder;
    WriteFixtures(folder, command.find(" /L") != std::string::npos);
    // The editor without /M waits for a terminal: here its keys come from
    // standard input instead, F10 to write and leave.
    std::string run = command;
    std::string input;
    const bool editor = command.find(" /E") != std::string::npos;
    if (editor && command.find("/M") == std::string::npos &&
        command.find("/G?") == std::string::npos) {
      run += " /M";
      input = std::string("\0\x44", 2);
    }
    const std::string script =
        "export HOME='" + folder.path() + "' PATH='" + binaryFolder + "':\"$PATH\"; " + run;
    const Outcome o = RunProgram(folder, "/bin/sh", {"-c", script}, input);
    EXPECT_EQ(o.exitCode, 0) << command << "\n" << o.out << o.err;
    EXPECT_EQ(o.err, "") << command;
  }
}

}  // namespace
}  // namespace mojikit::test
