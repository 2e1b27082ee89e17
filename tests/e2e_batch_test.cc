// The real binary on fixture fonts in temporary folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/e2e_support.h"
#include "tests/font_fixture.h"

namespace mojikit::test {
namespace {

constexpr const char* kFont = "K16X16.F00";
// Where the output lands when no other name is given: the input's name without its last character.
constexpr const char* kOutput = "K16X16.F0";

TEST(EndToEnd, UsageScreensAreBoxesOnStandardOutput) {
  TempFolder dir;
  const Outcome empty = RunTool(dir, {});
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_NE(empty.out.find("MOJIKIT"), std::string::npos);
  EXPECT_NE(empty.out.find("╔════════════════════════════MOJIKIT═help═list"), std::string::npos);
  EXPECT_NE(empty.out.find("║  To those of you who use KAZ"), std::string::npos);
  EXPECT_EQ(empty.out.find('\r'), std::string::npos);  // a log gets plain line ends
  EXPECT_EQ(empty.err, "");

  const Outcome help = RunTool(dir, {"/H"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("╚v.═2.0═"), std::string::npos);
  EXPECT_NE(help.out.find("/LD stuffs dots"), std::string::npos);
}

TEST(EndToEnd, MalformedOptionGoesToStandardError) {
  TempFolder dir;
  // No font is written to the folder, so getting this message and not the one for a missing file
  // shows that the options are checked first.
  const Outcome o = RunTool(dir, {kFont, "/S", "0"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "The character number must be in the range 1 - 6860.\n");
}

TEST(EndToEnd, LongFileNameIsLookedFor) {
  TempFolder dir;
  // 200 characters is far beyond a DOS name but within the usual Linux limit of 255, so the name
  // must reach the file system whole and simply not be found.
  const Outcome o = RunTool(dir, {std::string(200, 'a'), "/N"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.err, "The file cannot be found.\n");
}

TEST(EndToEnd, NegativeFontByteForByte) {
  TempFolder dir;
  const auto input = MakeFont(16, 50);
  dir.Write(kFont, input);
  const Outcome o = RunTool(dir, {kFont, "/N"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, " Font transformation ended.\n");
  // Starting from the input means that header bytes not set below must come through unchanged.
  // After the header, every byte is inverted.
  auto expected = input;
  expected[4] = 0x3F;
  expected[5] = 0x48;
  for (int i = 0; i < 8; ++i) expected[8 + i] = static_cast<uint8_t>("K.Tanuki"[i]);
  for (size_t i = kHeaderBytes; i < expected.size(); ++i) expected[i] ^= 0xFF;
  EXPECT_EQ(dir.Read(kOutput), expected);
}

TEST(EndToEnd, ProgressCounterInALogShowsTheLastValue) {
  TempFolder dir;
  dir.Write(kFont, MakeFont(16, 1234));
  const Outcome o = RunTool(dir, {kFont, "/V", "/B"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  // The comparison is exact, so any earlier count written to the log would make it fail. 1234 is
  // the number of characters in the font.
  EXPECT_EQ(o.out, " 1234   Font transformation ended.\n");
}

TEST(EndToEnd, OverwriteAnsweredFromStandardInput) {
  TempFolder dir;
  dir.Write(kFont, MakeFont(16, 2));
  dir.Write(kOutput, {9, 9, 9});
  // The x is no answer and must be passed over without repeating the question; the n then leaves
  // the old file as it was.
  const Outcome no = RunTool(dir, {kFont, "/N", "/M"}, "xn");
  EXPECT_EQ(no.exitCode, 0);
  EXPECT_EQ(no.out,
            "The file name for output exists already.\nCan I delete this file?  Type Y/N.\nBye.\n");
  EXPECT_EQ(dir.Read(kOutput), (std::vector<uint8_t>{9, 9, 9}));

  // The length is given because the string begins with a zero byte, where a plain C string would
  // end. That byte and the one after it must be passed over before the y counts as the answer.
  const Outcome yes = RunTool(dir, {kFont, "/N", "/M"}, std::string("\0\x3By", 3));
  EXPECT_EQ(yes.exitCode, 0);
  // Two characters of 16 rows, two bytes a row, make the 64 bytes after the header.
  EXPECT_EQ(dir.Read(kOutput).size(), kHeaderBytes + 64);

  // An end-of-file character in place of an answer ends the run quietly, with no error text.
  const Outcome end = RunTool(dir, {kFont, "/N", "/M"}, "\x1a");
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.err, "");
}

TEST(EndToEnd, QuestionWithoutTerminalOrRedirectionFailsClearly) {
  TempFolder dir;
  dir.Write(kFont, MakeFont(16, 2));
  dir.Write(kOutput, {9});
  const Outcome o = RunTool(dir, {kFont, "/N"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("no terminal"), std::string::npos);
  EXPECT_NE(o.err.find("/M"), std::string::npos);
  EXPECT_EQ(dir.Read(kOutput), (std::vector<uint8_t>{9}));
}

TEST(EndToEnd, RefusalsOfLayoutAndBoxLeaveNoOutput) {
  struct Case {
    std::vector<uint8_t> font;
    std::vector<std::string> args;
    std::string message;
  };
  // Passing 0 as MakeFont's third argument makes the font with holes that /I refuses; the font in
  // the first case has none, which /L refuses. In the last case the requested 24 equals the
  // present box and so is not larger.
  for (const Case& c : {Case{MakeFont(16, 3),
                             {kFont, "/L"},
                             "This font file cannot be enLarged.  It has no holes.\n"},
                        Case{MakeFont(16, 3, 0),
                             {kFont, "/I", "24"},
                             "This file has holes, so it cannot be Increased in box size.\n"},
                        Case{MakeFont(24, 3),
                             {kFont, "/I24"},
                             "The new requested character box size is not larger than the\n"}}) {
    // A fresh folder for each case, so an output left by one cannot be blamed on the next.
    TempFolder dir;
    dir.Write(kFont, c.font);
    const Outcome o = RunTool(dir, c.args);
    EXPECT_EQ(o.exitCode, 1);
    // Only the start is compared, because the message may go on after the text given in the case.
    EXPECT_EQ(o.err.substr(0, c.message.size()), c.message);
    EXPECT_FALSE(dir.Exists(kOutput));
  }
}

TEST(EndToEnd, FileErrorsHaveTheirMessages) {
  TempFolder dir;
  EXPECT_EQ(RunTool(dir, {kFont, "/N"}).err, "The file cannot be found.\n");
  // A folder with a font's name does exist but cannot be read as a file, so the message must be
  // about access and not about a missing file.
  ASSERT_EQ(mkdir(dir.Path("FOLDER.F00").c_str(), 0755), 0);
  EXPECT_EQ(RunTool(dir, {"FOLDER.F00", "/N"}).err, "No access allowed.\n");
  // Opening a file fails with ENOENT whether the file or its folder is missing, yet the two must
  // give different messages.
  EXPECT_EQ(RunTool(dir, {"NOWHERE/K16X16.F00", "/N"}).err,
            "The subdirectory path specified does not exist.\n");
}

TEST(EndToEnd, FullDiskIsReported) {
  TempFolder dir;
  dir.Write(kFont, MakeFont(16, 10));
  // Every write to /dev/full fails with ENOSPC. The link makes the output name exist already,
  // which is why the run needs a y to go on.
  ASSERT_EQ(symlink("/dev/full", dir.Path(kOutput).c_str()), 0);
  const Outcome o = RunTool(dir, {kFont, "/R", "/M"}, "y");
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("There is not enough space on the disk(ette).\n"), std::string::npos);
  EXPECT_EQ(o.out.find("ended"), std::string::npos);
}

TEST(EndToEnd, OutputThatIsAnInputIsRefused) {
  TempFolder dir;
  const auto font = MakeFont(16, 4);
  dir.Write(kFont, font);
  // The two names differ but lead to the same file, so comparing names would not be enough;
  // writing the output would destroy the font while it is being read.
  ASSERT_EQ(symlink(kFont, dir.Path(kOutput).c_str()), 0);
  const Outcome linked = RunTool(dir, {kFont, "/N", "/M"}, "y");
  EXPECT_EQ(linked.exitCode, 1);
  EXPECT_NE(linked.err.find("would be one of the fonts being read"), std::string::npos);
  EXPECT_EQ(dir.Read(kFont), font);

  TempFolder other;
  other.Write(kFont, font);
  other.Write(kOutput, font);
  // Here the clash is with the second font: /O names the very file that the output would replace.
  const Outcome overlay = RunTool(other, {kFont, "/T", "/OK16X16.F0", "/M"}, "y");
  EXPECT_EQ(overlay.exitCode, 1);
  EXPECT_EQ(other.Read(kOutput), font);

  TempFolder fixed;
  fixed.Write("KAZ", font);
  // The refusal must also hold when the input is spelled with a leading ./ before its name.
  EXPECT_EQ(RunTool(fixed, {"./KAZ", "/N", "/X", "/M"}, "y").exitCode, 1);
  EXPECT_EQ(fixed.Read("KAZ"), font);
}

TEST(EndToEnd, BadHeaderRefusedBeforeOutputExists) {
  TempFolder dir;
  auto font = MakeFont(16, 2);
  font[kBytesPerGlyphOffset] = 0xFF;
  dir.Write(kFont, font);
  const Outcome o = RunTool(dir, {kFont, "/T3"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("cannot be handled"), std::string::npos);
  EXPECT_FALSE(dir.Exists(kOutput));
}

// A write past the file-size limit is a full disk, not the end of the process.
TEST(EndToEnd, FileSizeLimitGivesTheDiskSpaceMessage) {
  TempFolder dir;
  dir.Write(kFont, MakeFont(16, 500));
  // POSIX counts this limit in units of 512 bytes, so 8 allows 4096, while 500 characters of 32
  // bytes need 16000. Passing the limit raises SIGXFSZ, which by default kills the process. The
  // shell takes the binary as $0 and the rest as $@, and exec makes the tool's exit code the one
  // seen here.
  const Outcome o = RunProgram(
      dir, "/bin/sh", {"-c", "ulimit -f 8; exec \"$0\" \"$@\"", MOJIKIT_BINARY, kFont, "/N"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.err, "There is not enough space on the disk(ette).\n");
  EXPECT_EQ(o.out, "");
}

}  // namespace
}  // namespace mojikit::test
