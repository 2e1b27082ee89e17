// Paths on the real binary's command line: absolute, with blanks, after `--`.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/font_fixture.h"

namespace mojikit::test {
namespace {

// Runs the built tool on small made-up fonts in temporary folders and checks how it reads the
// words of its command line. The cases in the table share one test body: it writes the font,
// builds the arguments from the folder's path, runs the tool, and expects an output of the input's
// size. The separate tests below cover an option that is also a file's name, an overlay path, a
// lone slash, and the messages for paths that lead nowhere. Each run gets a fresh folder, so no
// output of an earlier one can satisfy a check.
struct PathRun {
  const char* label;
  std::string font;  // where the font lies, in the folder
  // The arguments, given the folder's absolute path.
  std::function<std::vector<std::string>(const std::string&)> arguments;
  // The font's name less its last digit: K16X16.F00 gives K16X16.F0.
  std::string output;  // where the output must land, in the folder
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of PathRun;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const PathRun& c, std::ostream* os) { *os << c.label; }

class PathsOnTheCommandLine : public ::testing::TestWithParam<PathRun> {};

TEST_P(PathsOnTheCommandLine, OutputLandsBesideTheInput) {
  const PathRun& c = GetParam();
  TempFolder dir;
  ASSERT_EQ(mkdir(dir.Path("my fonts").c_str(), 0755), 0);
  const auto input = MakeFont(16, 20);
  dir.Write(c.font, input);
  // The arguments are built only here because the folder's path is not known when the table is set
  // up.
  const Outcome o = RunTool(dir, c.arguments(dir.path()));
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, " Font transformation ended.\n");
  // Only the size is compared: it shows that a whole font landed there, not what its glyphs look
  // like.
  EXPECT_EQ(dir.Read(c.output).size(), input.size()) << c.output;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathsOnTheCommandLine,
    ::testing::Values(PathRun{"AbsoluteWithBlank", "my fonts/K16X16.F00",
                              [](const std::string& d) {
                                return std::vector<std::string>{d + "/my fonts/K16X16.F00", "/N"};
                              },
                              "my fonts/K16X16.F0"},
                      PathRun{"OptionsFirst", "my fonts/K16X16.F00",
                              [](const std::string& d) {
                                // Both words begin with a slash, so the tool has to tell the
                                // option from the absolute path.
                                return std::vector<std::string>{"/V", d + "/my fonts/K16X16.F00"};
                              },
                              "my fonts/K16X16.F0"},
                      PathRun{"RelativeWithBlank", "my fonts/K16X16.F00",
                              [](const std::string&) {
                                // Two options in one word, after a path that holds a blank.
                                return std::vector<std::string>{"my fonts/K16X16.F00", "/V/N"};
                              },
                              "my fonts/K16X16.F0"},
                      PathRun{"BlankInTheFileName", "my font.F00",
                              [](const std::string&) {
                                return std::vector<std::string>{"my font.F00", "/N"};
                              },
                              "my font.F0"},
                      PathRun{"AfterDoubleHyphen", "-K16X16.F00",
                              [](const std::string&) {
                                return std::vector<std::string>{"/N", "--", "-K16X16.F00"};
                              },
                              "-K16X16.F0"}),
    [](const auto& info) { return std::string(info.param.label); });

// A file named -N in the folder does not make the option a second name.
TEST(PathsOnTheCommandLine, HyphenWordIsAnOptionThoughAFileHasItsName) {
  TempFolder dir;
  // An empty file is enough, since only its name matters.
  dir.Write("-N", {});
  const auto input = MakeFont(16, 20);
  dir.Write("K16X16.F00", input);
  const Outcome o = RunTool(dir, {"K16X16.F00", "-N"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(dir.Read("K16X16.F0").size(), input.size());
}

TEST(PathsOnTheCommandLine, OverlayPathWithABlankIsTakenWhole) {
  TempFolder dir;
  ASSERT_EQ(mkdir(dir.Path("my fonts").c_str(), 0755), 0);
  const auto input = MakeFont(16, 20);
  dir.Write("K16X16.F00", input);
  dir.Write("my fonts/K16X16.F00", MakeFont(16, 20));
  // The path is joined to /O in one argument, and its own slashes must not start new options as
  // the second one in /V/N does.
  const Outcome o = RunTool(dir, {"K16X16.F00", "/T", "/O" + dir.Path("my fonts/K16X16.F00")});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, " Font transformation ended.\n");
  EXPECT_EQ(dir.Read("K16X16.F0").size(), input.size());
}

// The root folder is no font: a lone / asks for an option letter.
TEST(PathsOnTheCommandLine, LoneSlashIsAnOptionWithoutItsLetter) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"K16X16.F00", "/N", "/"},
                                               std::vector<std::string>{"/", "K16X16.F00"}}) {
    TempFolder dir;
    dir.Write("K16X16.F00", MakeFont(16, 20));
    const Outcome o = RunTool(dir, args);
    EXPECT_EQ(o.exitCode, 1);
    // rfind from position 0 matches only at the start, so the rest of the message is left open.
    EXPECT_EQ(o.err.rfind("I was expecting the slash \"/\" or hyphen \"-\" followed by\n", 0), 0u)
        << o.err;
  }
}

TEST(PathsOnTheCommandLine, MissingFileInAnExistingFolderIsNotFound) {
  TempFolder dir;
  const Outcome o = RunTool(dir, {dir.Path("K16X16.F00"), "/N"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.err, "The file cannot be found.\n");
}

TEST(PathsOnTheCommandLine, MissingFolderIsStillAPathNotFound) {
  TempFolder dir;
  // The folder is never made, which sets this message apart from the one for a missing file.
  const Outcome o = RunTool(dir, {"nowhere/K16X16.F00", "/N"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.err, "The subdirectory path specified does not exist.\n");
}

// A name longer than the system takes is no path that exists, as on DOS.
TEST(PathsOnTheCommandLine, NameTooLongForTheSystemIsAPathNotFound) {
  TempFolder dir;
  // 5004 characters with no folder part, beyond Linux's limits of 255 for a name and 4096 for a
  // path.
  const Outcome o = RunTool(dir, {std::string(5000, 'K') + ".F00", "/N"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.err, "The subdirectory path specified does not exist.\n");
}

}  // namespace
}  // namespace mojikit::test
