// Every command that README.md shows, run as written against small fixture
// fonts, so that the README cannot drift from the tools: the mojikit lines
// here, the mojikit-font lines and the rest of the shell lines beside them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/font_fixture.h"

namespace mojikit::test {
namespace {

// The lines of the ```sh blocks, without their comments, and the inline code
// that runs either tool.
std::vector<std::string> ReadmeCommands() {
  std::ifstream in(MOJIKIT_README);
  std::vector<std::string> commands;
  const std::regex inlineCode("`(mojikit(-font)? [^`]*)`");
  bool inShell = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("```", 0) == 0) {
      inShell = !inShell && line == "```sh";
      continue;
    }
    if (inShell) {
      line = std::regex_replace(line, std::regex(R"((^|\s+)#.*$)"), "");
      if (!line.empty()) commands.push_back(line);
      continue;
    }
    for (std::sregex_iterator m(line.begin(), line.end(), inlineCode), end; m != end; ++m) {
      commands.push_back((*m)[1]);
    }
  }
  return commands;
}

// A mojikit command (or one fed to it through a pipe).
bool IsMojikitCommand(const std::string& command) {
  return std::regex_search(command, std::regex(R"(^(mojikit |echo [^|]*\| mojikit ))"));
}

// The lines no test runs: those that install (sudo, dpkg, cmake --install, a
// package built by cpack: the package test of the CI does those), and the
// build and test scripts that this suite is itself built and run by.
bool IsInstallOrBuildLine(const std::string& command) {
  return std::regex_search(command, std::regex(R"(^sudo |\bdpkg\b|cmake --install|\bcpack\b)")) ||
         std::regex_search(command, std::regex(R"(^(\./demo\.sh|\./test\.sh|bash scripts/))"));
}

// The fonts and files the examples name; /L takes a compact font, the rest
// a full one.
void WriteFixtures(const TempFolder& folder, bool compact) {
  folder.Write("K16X16.F00", MakeFont(16, 1500, compact ? 0 : kFullLayout));  // /S 1411 lies in it
  folder.Write("K24X24.F00", MakeFont(24, 20));
  folder.Write("K24X24.F01", MakeFont(24, 20));
  folder.Write("-K16X16.F00", MakeFont(16, 20));
  ASSERT_EQ(mkdir(folder.Path("my fonts").c_str(), 0755), 0);
  folder.Write("my fonts/K16X16.F00", MakeFont(16, 20));
  folder.Write("keys", {0, 0x44});  // F10
}

TEST(ReadmeExamples, EveryCommandRunsAsWritten) {
  std::vector<std::string> commands;
  for (const std::string& c : ReadmeCommands()) {
    if (IsMojikitCommand(c)) commands.push_back(c);
  }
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

// The source fonts the mojikit-font examples import, by the names they use,
// and where the Debian packages that scripts/setup.sh installs put them.
struct SourceFont {
  const char* name;
  const char* path;
  const char* package;
};
const SourceFont kSourceFonts[] = {
    {"shnmk16.pcf.gz", "/usr/share/fonts/X11/misc/shnmk16.pcf.gz", "xfonts-shinonome"},
    {"ipag.ttf", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "fonts-ipafont-gothic"},
    {"NotoSansCJK-Regular.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
     "fonts-noto-cjk"},
};

// The fonts the other examples name, made once: K16X16.F00 from the 16-dot
// kanji font (so that the text examples find their characters), K16X16.F0 the
// same with sixteen glyphs negative, as an edit leaves it, and K16X16.F00~ the
// backup of a run that made that edit; glyphs/ holds the images of those
// sixteen glyphs.
class FontToolFixtures {
 public:
  FontToolFixtures() {
    const std::string tool = MOJIKIT_FONT_BINARY;
    Run(tool, {"import", kSourceFonts[0].path, "-o", "K16X16.F00", "--layout", "full"});
    Run(MOJIKIT_BINARY, {"K16X16.F00", "/N"});
    std::filesystem::rename(master_.Path("K16X16.F0"), master_.Path("negative"));
    std::filesystem::copy_file(master_.Path("K16X16.F00"), master_.Path("K16X16.F0"));
    Run(tool, {"copy", "negative", "K16X16.F0", "--glyphs", "0x3021-0x3030"});
    std::filesystem::remove(master_.Path("negative"));
    std::filesystem::copy_file(master_.Path("K16X16.F0"), master_.Path("K16X16.F00~"));
    for (const char* size : {"24", "48"}) {  // larger boxes, for an export of several sizes
      Run(MOJIKIT_BINARY, {"K16X16.F00", "/I", size, "/X"});
      std::filesystem::rename(master_.Path("KAZ"),
                              master_.Path(std::string("K") + size + "X" + size + ".F00"));
    }
    Run(tool,
        {"export", "K16X16.F00", "-o", "glyphs", "--format", "png", "--glyphs", "0x3021-0x3030"});
  }
  // A fresh folder with all of them, and the source fonts linked in.
  void Fill(const TempFolder& folder) const {
    std::filesystem::copy(master_.path(), folder.path(), std::filesystem::copy_options::recursive);
    for (const SourceFont& source : kSourceFonts) {
      std::filesystem::create_symlink(source.path, folder.Path(source.name));
    }
  }

 private:
  void Run(const std::string& program, const std::vector<std::string>& args) {
    const Outcome o = RunProgram(master_, program, args);
    EXPECT_EQ(o.exitCode, 0) << program << " " << args[0] << "\n" << o.out << o.err;
  }
  TempFolder master_;
};

// The names a command writes: after -o, and the picture of diff --png.
std::vector<std::string> OutputsNamed(const std::string& command) {
  std::vector<std::string> names;
  const std::regex output(R"((^|\s)(-o|--png) (\S+))");
  for (std::sregex_iterator m(command.begin(), command.end(), output), end; m != end; ++m) {
    names.push_back((*m)[3]);
  }
  return names;
}

// The mojikit-font lines and every other shell line that is neither a mojikit
// command nor an install or build line. diff exits 1 when the fonts differ,
// and the fixtures do; every other command exits 0.
TEST(ReadmeExamples, EveryOtherCommandRunsAsWritten) {
  for (const SourceFont& source : kSourceFonts) {
    ASSERT_EQ(access(source.path, R_OK), 0)
        << source.path << " is missing: install the Debian package " << source.package;
  }
  std::vector<std::string> commands;
  for (const std::string& c : ReadmeCommands()) {
    if (!IsMojikitCommand(c) && !IsInstallOrBuildLine(c)) commands.push_back(c);
  }
  ASSERT_GE(commands.size(), 15u) << "the README's examples were not found in " << MOJIKIT_README;
  const FontToolFixtures fixtures;
  const std::string mojikit = MOJIKIT_BINARY;
  const std::string tool = MOJIKIT_FONT_BINARY;
  const std::string path =
      mojikit.substr(0, mojikit.rfind('/')) + ":" + tool.substr(0, tool.rfind('/'));
  for (const std::string& command : commands) {
    TempFolder folder;
    fixtures.Fill(folder);
    // install writes under HOME: never into the folders of whoever runs the tests.
    const std::string script = "unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME; export HOME='" +
                               folder.path() + "' PATH='" + path + "':\"$PATH\"; " + command;
    const Outcome o = RunProgram(folder, "/bin/sh", {"-c", script});
    const bool diff = command.rfind("mojikit-font diff ", 0) == 0;
    EXPECT_EQ(o.exitCode, diff ? 1 : 0) << command << "\n" << o.out << o.err;
    for (const std::string& name : OutputsNamed(command)) {
      EXPECT_TRUE(folder.Exists(name)) << command << ": no " << name;
    }
  }
}

}  // namespace
}  // namespace mojikit::test
