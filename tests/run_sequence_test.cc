// Whole runs in process, through the fake platform.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cli/mojikit_main.h"
#include "core/key_reader.h"
#include "tests/fake_platform.h"
#include "tests/font_fixture.h"

namespace mojikit {
namespace {

using test::MakeFont;
using test::MakeHeader;

// Runs the whole tool in process against an in-memory platform and checks what a user would be
// left with: exit code, output file, untouched inputs, screen text and error text. A test fills
// the fake's files, keys or disk limits, passes a command line through ToolRun::Go, then inspects
// the same platform object. Refusals and overwrite answers are table-driven; other behaviour has
// its own test. Preparation has to come before Go, because the run completes inside that call. The
// two names below are the usual input and the output name the tool derives from it.
constexpr const char* kFont = "K16X16.F00";
constexpr const char* kOutput = "K16X16.F0";

// One platform serves every Go call on the object, so files and settings from an earlier run are
// still there for a later one. A test that needs a clean start makes a new ToolRun.
struct ToolRun {
  FakePlatform platform;
  // Starts at -1, which differs from the 0 and 1 expected of finished runs.
  int code = -1;

  int Go(const std::string& args) {
    // The carriage return ends the command tail, so even Go("") hands over one character.
    code = RunMojikit(platform, args + "\r");
    return code;
  }
  // Uses at(), so a missing file throws and fails the test instead of quietly creating an empty
  // entry as operator[] would.
  const std::vector<uint8_t>& File(const std::string& name) { return platform.files.at(name); }
  bool Has(const std::string& name) const { return platform.files.count(name) != 0; }
};

// Drops the header so that index 0 is the first glyph's first byte. The font must hold at least
// kHeaderBytes, or the start iterator would lie past the end.
std::vector<uint8_t> Glyphs(const std::vector<uint8_t>& font) {
  return {font.begin() + kHeaderBytes, font.end()};
}

TEST(RunSequence, NegativeFontIsStampedAndInverted) {
  ToolRun r;
  const auto input = MakeFont(16, 3);
  r.platform.files[kFont] = input;
  ASSERT_EQ(r.Go(std::string(kFont) + " /N"), 0);
  const auto& out = r.File(kOutput);
  // Has to be an ASSERT: the checks below index into out by offsets taken from the input's size.
  ASSERT_EQ(out.size(), input.size());
  EXPECT_EQ(HeaderWord(*reinterpret_cast<const FontHeader*>(out.data()), 4), 0x483F);
  EXPECT_EQ(std::string(out.begin() + 8, out.begin() + 16), "K.Tanuki");
  EXPECT_EQ(out[0x2E], 0xA5);
  EXPECT_EQ(out[0x3C], 0x5A);
  // Covers the glyph bytes only, since the header is stamped rather than inverted. XOR with 0xFF
  // flips all eight dots, so 0x0F would become 0xF0.
  for (size_t i = kHeaderBytes; i < out.size(); ++i) ASSERT_EQ(out[i], 0xFF ^ input[i]) << i;
  EXPECT_EQ(r.platform.normalText, " Font transformation ended.\r\n");
  EXPECT_EQ(r.platform.errorText, "");
  EXPECT_EQ(r.platform.OpenHandles(), 0u);
  EXPECT_EQ(r.platform.restores, 1);
}

// With zero glyphs the run still succeeds and writes the header alone, so an empty glyph area is
// not treated as a damaged font.
TEST(RunSequence, HeaderOnlyFontGivesHeaderOnlyOutput) {
  ToolRun r;
  r.platform.files[kFont] = MakeFont(24, 0);
  ASSERT_EQ(r.Go(std::string(kFont) + " /V"), 0);
  EXPECT_EQ(r.File(kOutput).size(), kHeaderBytes);
}

// An empty font means K16X16.F00 is not created at all, not that it exists with zero bytes. The
// message is a prefix of the expected error text, so a case can give just the first line of a
// longer message.
struct Refusal {
  const char* name;
  std::vector<uint8_t> font;
  std::string args;
  std::string message;
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, EndsWithMessageAndNoOutput) {
  const Refusal& c = GetParam();
  ToolRun r;
  if (!c.font.empty()) r.platform.files[kFont] = c.font;
  // These extra names exist in every case, so a case can refer to them in its arguments without
  // any setup of its own.
  r.platform.files["SMALL.F00"] = MakeFont(8, 2);
  r.platform.files["BIG.F00"] = MakeFont(24, 2);
  r.platform.directories.insert("FOLDER.F00");
  EXPECT_EQ(r.Go(c.args), 1);
  EXPECT_EQ(r.platform.errorText.substr(0, c.message.size()), c.message);
  EXPECT_FALSE(r.Has(kOutput));
  EXPECT_EQ(r.platform.normalText, "");
  // A refusal must also leave the input byte for byte as it was. Cases without a font have nothing
  // to compare, and File would throw.
  if (!c.font.empty()) {
    EXPECT_EQ(r.File(kFont), c.font);
  }
}

// Takes the font by value, so the caller's copy keeps its length. A size above the current one
// would pad with zeros instead of cutting.
std::vector<uint8_t> Truncated(std::vector<uint8_t> font, size_t size) {
  font.resize(size);
  return font;
}

// Stores the value low byte first, as the header words are laid out: 2000 is 0x07D0, giving 0xD0
// and then 0x07. Both offset and offset + 1 must lie inside the font.
std::vector<uint8_t> WithWord(std::vector<uint8_t> font, size_t offset, uint16_t value) {
  font[offset] = value & 0xFF;
  font[offset + 1] = value >> 8;
  return font;
}

// Each bad width is paired with an equal height, because an unequal pair would be refused as not
// square before the glyph box message could appear. BytesPerGlyphWrong keeps a valid 16 x 16 box,
// which needs 32 bytes, and claims 2000. IncreaseNotLarger asks for 24 from a 24-dot font, fixing
// that equal counts as not larger. A third MakeFont argument of 0 makes the compact layout that /L
// accepts and /I refuses.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    ::testing::Values(
        Refusal{"NoOperation",
                {},
                "K16X16.F00",
                "No /R to rotate, /N negative,  /V vertical flip,\r\n"},
        Refusal{"MissingInput", {}, "K16X16.F00 /N", "The file cannot be found.\r\n"},
        Refusal{"Directory", {}, "FOLDER.F00 /N", "No access allowed.\r\n"},
        Refusal{"TooSmall", Truncated(MakeFont(16, 0), 40), "K16X16.F00 /N",
                "This font file is not at least 64 bytes in length\r\n"},
        Refusal{"NotSquare", WithWord(MakeFont(16, 1), kHeightOffset, 24), "K16X16.F00 /N",
                "I was expecting a square character block size such as\r\n"},
        Refusal{"WidthNotByteMultiple",
                WithWord(WithWord(MakeFont(16, 1), kWidthOffset, 12), kHeightOffset, 12),
                "K16X16.F00 /N", "The glyph box of this font file cannot be handled"},
        Refusal{"WidthZero", WithWord(WithWord(MakeFont(16, 1), kWidthOffset, 0), kHeightOffset, 0),
                "K16X16.F00 /E", "The glyph box of this font file cannot be handled"},
        Refusal{"TooWide", WithWord(WithWord(MakeFont(16, 1), kWidthOffset, 88), kHeightOffset, 88),
                "K16X16.F00 /T", "The glyph box of this font file cannot be handled"},
        Refusal{"BytesPerGlyphWrong", WithWord(MakeFont(16, 1), kBytesPerGlyphOffset, 2000),
                "K16X16.F00 /R", "The glyph box of this font file cannot be handled"},
        Refusal{"SecondMissing", MakeFont(16, 1), "K16X16.F00 /N /ONONE.F00",
                "The file cannot be found.\r\n"},
        Refusal{"SecondLarger", MakeFont(16, 1), "K16X16.F00 /N /OBIG.F00",
                "The second file for overlaying must not be larger than\r\n"},
        Refusal{"OverlayOtherSize", MakeFont(16, 1), "K16X16.F00 /T /OSMALL.F00",
                "The overlay file for /Thick outline file must be the same\r\n"},
        Refusal{"EnlargeFullLayout", MakeFont(16, 1), "K16X16.F00 /L",
                "This font file cannot be enLarged.  It has no holes.\r\n"},
        Refusal{"IncreaseCompact", MakeFont(16, 1, 0), "K16X16.F00 /I 24",
                "This file has holes, so it cannot be Increased in box size.\r\n"},
        Refusal{"IncreaseNotLarger", MakeFont(24, 1), "K16X16.F00 /I 24",
                "The new requested character box size is not larger than the\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A faulty overlay font gets the same header messages as the first font, prefixed with "2nd
// file:". The overlay option is enough of an operation by itself to get as far as these checks.
TEST(RunSequence, SecondFontHeaderIsCheckedToo) {
  ToolRun r;
  r.platform.files[kFont] = MakeFont(16, 1);
  r.platform.files["ODD.F00"] =
      WithWord(WithWord(MakeFont(16, 1), kWidthOffset, 9), kHeightOffset, 9);
  EXPECT_EQ(r.Go("K16X16.F00 /OODD.F00"), 1);
  EXPECT_EQ(r.platform.errorText.substr(0, 50),
            "2nd file:  The glyph box of this font file cannot ");
  r.platform.files["SHORT.F00"] = Truncated(MakeFont(16, 0), 10);
  // The second run shares its platform with the first, so the message is searched for rather than
  // expected at the start.
  EXPECT_EQ(r.Go("K16X16.F00 /OSHORT.F00"), 1);
  EXPECT_NE(r.platform.errorText.find("2nd file:  This font file is not at least 64 bytes"),
            std::string::npos);
}

// The file is cut to 55 bytes, below the 64 a font needs, yet the report succeeds. It also ends
// the run before the editor starts, which would fail here for want of a keyboard.
TEST(RunSequence, GapReportComesBeforeEveryHeaderTest) {
  ToolRun r;
  auto font = MakeFont(16, 0);
  font[kGapHorizontalOffset] = 7;
  // This value is cut off again below, so the report must show 0 for it: missing header bytes
  // count as zero.
  font[kGapVerticalOffset] = 250;
  r.platform.files[kFont] = Truncated(font, 0x37);  // GH low byte read, the rest missing
  ASSERT_EQ(r.Go("K16X16.F00 /E /G?"), 0);
  EXPECT_EQ(r.platform.normalText,
            "The current GH (gap horizontal between characters) was\r\n"
            "    7  \r\n"
            "The current GV (gap vertical between lines of chrs) was \r\n"
            "    0  \r\n");
  EXPECT_EQ(r.platform.OpenHandles(), 0u);
}

// The report is a modifier, not an operation, so by itself it gets the same refusal as a command
// line with no operation.
TEST(RunSequence, GapReportNeedsAnOperation) {
  ToolRun r;
  r.platform.files[kFont] = MakeFont(16, 0);
  EXPECT_EQ(r.Go("K16X16.F00 /G?"), 1);
  EXPECT_NE(r.platform.errorText.find("No /R to rotate"), std::string::npos);
}

TEST(RunSequence, HeaderEditsReachTheOutputOnly) {
  ToolRun r;
  const auto input = MakeFont(16, 1);
  r.platform.files[kFont] = input;
  ASSERT_EQ(r.Go("K16X16.F00 /N /GV 9 /GH 12"), 0);
  EXPECT_EQ(r.File(kFont), input);
  const auto& out = r.File(kOutput);
  EXPECT_EQ(out[kGapVerticalOffset], 9);
  EXPECT_EQ(out[kGapHorizontalOffset], 12);
}

// The editor changes the font in place, unlike the transformations, and keeps the old bytes under
// the name with ~ added. Comparing whole files shows that no stamp or other header change slips
// in.
TEST(RunSequence, EditorStartWritesOnlyTheEditedGap) {
  ToolRun r;
  auto expected = MakeFont(16, 2);
  const auto original = expected;
  r.platform.files[kFont] = expected;
  // No input bytes are supplied, so with /M the editor meets the end of input at once and exits
  // normally, after the gap edit has been saved.
  EXPECT_EQ(r.Go("K16X16.F00 /E /GV 9 /M"), 0);
  expected[kGapVerticalOffset] = 9;
  EXPECT_EQ(r.File(kFont), expected);
  EXPECT_EQ(r.File("K16X16.F00~"), original);
}

// Without /M and without a keyboard the editor cannot be used: its header
// edits are not written, and no backup is made.
TEST(RunSequence, EditorWithoutKeysWritesNothing) {
  ToolRun r;
  const auto font = MakeFont(16, 2);
  r.platform.files[kFont] = font;
  EXPECT_EQ(r.Go("K16X16.F00 /E /GV 9 /GH 3"), 1);
  EXPECT_EQ(r.platform.errorText,
            "A key press is needed here, but there is no terminal to read it from.\r\n"
            "With /M the keys are read from standard input.\r\n");
  EXPECT_EQ(r.File(kFont), font);
  EXPECT_FALSE(r.Has("K16X16.F00~"));
}

// The hexadecimal name 3f37 is stored low byte first, as 0x37 and then 0x3F.
TEST(RunSequence, GivenNameReplacesTheStamp) {
  ToolRun r;
  r.platform.files[kFont] = MakeFont(16, 1);
  ASSERT_EQ(r.Go("K16X16.F00 /F 3f37 /R"), 0);
  const auto& out = r.File(kOutput);
  EXPECT_EQ(out[0], 0x37);
  EXPECT_EQ(out[1], 0x3F);
  EXPECT_EQ(out[4], 0);
  EXPECT_EQ(std::string(out.begin() + 18, out.begin() + 26), "K.Tanuki");
}

TEST(RunSequence, PlainRotateStampsAZeroMark) {
  ToolRun r;
  auto font = MakeFont(16, 1);
  // Nonzero bytes are planted first, so the zeros checked below must have been written by the run
  // and not carried over from the input.
  font[4] = 0x21;
  font[5] = 0x30;
  r.platform.files[kFont] = font;
  ASSERT_EQ(r.Go("K16X16.F00 /R"), 0);
  EXPECT_EQ(r.File(kOutput)[4], 0);
  EXPECT_EQ(r.File(kOutput)[5], 0);
}

// /X replaces the derived name with a fixed one that has no folder part, so the result does not
// land beside an input given with a path.
TEST(RunSequence, FixedOutputNameLandsInTheCurrentFolder) {
  ToolRun r;
  r.platform.files["C:\\KZ\\K16X16.F00"] = MakeFont(16, 1);
  ASSERT_EQ(r.Go("C:\\KZ\\K16X16.F00 /N /X"), 0);
  EXPECT_TRUE(r.Has("KAZ"));
  EXPECT_FALSE(r.Has("C:\\KZ\\K16X16.F0"));
}

struct Answer {
  const char* name;
  std::vector<KeyWord> keys;
  int code;
  bool replaced;
  uint8_t echoed;  // what the line after the question starts with at the end
};

class OverwriteTest : public ::testing::TestWithParam<Answer> {};

// The question fills screen rows 0 and 1, so row 2, column 0 holds the start of whatever was
// printed last. That is a space from the closing message, the B of "Bye." or the A of the missing
// keyboard error.
TEST_P(OverwriteTest, AsksUntilYesOrNo) {
  const Answer& a = GetParam();
  ToolRun r;
  r.platform.files[kFont] = MakeFont(16, 1);
  r.platform.files[kOutput] = {1, 2, 3};
  r.platform.keyPresses.assign(a.keys.begin(), a.keys.end());
  EXPECT_EQ(r.Go("K16X16.F00 /N"), a.code);
  // The old output is 3 bytes long and a real result is longer than its header, so a changed size
  // means the file was replaced.
  EXPECT_EQ(r.File(kOutput).size() != 3, a.replaced);
  const std::string question =
      "The file name for output exists already.\r\nCan I delete this file?  Type Y/N.\r\n";
  EXPECT_EQ(r.platform.normalText.substr(0, question.size()), question);
  EXPECT_EQ(r.platform.CharAt(2, 0), a.echoed);
}

// The echo stays where the cursor is: "Bye." and the closing message are
// printed over it.
INSTANTIATE_TEST_SUITE_P(
    Keys, OverwriteTest,
    ::testing::Values(Answer{"LowerY", {'y'}, 0, true, ' '},
                      Answer{"UpperN", {'N'}, 0, false, 'B'},  // "Bye." overwrites the echo
                      Answer{"OthersIgnored", {'x', ExtendedKey(kScanF1), 'Y'}, 0, true, ' '},
                      Answer{"ExtendedYIsNoAnswer", {ExtendedKey('y'), 'n'}, 0, false, 'B'},
                      Answer{"NoKeyboard", {}, 1, false, 'A'}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether the output exists is the directory entry's to say: a file that
// cannot be opened for writing still gets the question; a folder, FIFO or
// socket is refused without one; a character device is written without one.
TEST(RunSequence, OutputIsJudgedByItsDirectoryEntry) {
  struct Case {
    const char* name;
    std::optional<FileKind> special;  // otherwise a read-only regular file
    int code;
    bool asked;
    const char* err;
  };
  const Case cases[] = {
      {"read-only file", std::nullopt, 0, true, ""},
      {"FIFO", FileKind::Other, 1, false, "No access allowed.\r\n"},
      {"folder", FileKind::Directory, 1, false, "No access allowed.\r\n"},
      {"device", FileKind::CharDevice, 1, false, "No access allowed.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolRun r;
    r.platform.files[kFont] = MakeFont(16, 1);
    if (c.special == FileKind::Directory) {
      r.platform.directories.insert(kOutput);
    } else if (c.special) {
      r.platform.specials[kOutput] = *c.special;
    } else {
      r.platform.files[kOutput] = {1, 2, 3};
      r.platform.readOnly.insert(kOutput);
    }
    // The question is answered with no, so the read-only case ends with code 0 because the user
    // declined, not because the file was written.
    r.platform.inputBytes = {'n'};
    EXPECT_EQ(r.Go("K16X16.F00 /N /M"), c.code);
    EXPECT_EQ(r.platform.normalText.find("exists already") != std::string::npos, c.asked);
    EXPECT_EQ(r.platform.errorText, c.err);
  }
}

TEST(RunSequence, MissingKeyboardSaysHowToAnswer) {
  ToolRun r;
  r.platform.files[kFont] = MakeFont(16, 1);
  r.platform.files[kOutput] = {1};
  EXPECT_EQ(r.Go("K16X16.F00 /N"), 1);
  EXPECT_NE(r.platform.errorText.find("/M"), std::string::npos);
}

TEST(RunSequence, KeysFromStandardInput) {
  ToolRun r;
  r.platform.files[kFont] = MakeFont(16, 1);
  r.platform.files[kOutput] = {1};
  // The 0 and the byte after it are taken together as one key. Neither that key nor 'q' is an
  // answer, so reading goes on to 'y'.
  r.platform.inputBytes = {0, 21, 'q', 'y'};  // an extended key, a letter, then yes
  EXPECT_EQ(r.Go("K16X16.F00 /N /M"), 0);
  EXPECT_EQ(r.File(kOutput).size(), kHeaderBytes + 32);
}

// Input that runs out counts as declining: code 0, no error, old output kept. This differs from a
// missing keyboard, which gives code 1. The last input is a lone 0 whose second byte does not
// come.
TEST(RunSequence, EndOfStandardInputEndsQuietly) {
  for (const std::deque<uint8_t>& input :
       {std::deque<uint8_t>{26}, std::deque<uint8_t>{'x'}, std::deque<uint8_t>{0}}) {
    ToolRun r;
    r.platform.files[kFont] = MakeFont(16, 1);
    r.platform.files[kOutput] = {1};
    r.platform.inputBytes = input;
    EXPECT_EQ(r.Go("K16X16.F00 /N /M"), 0);
    EXPECT_EQ(r.File(kOutput).size(), 1u);
    EXPECT_EQ(r.platform.errorText, "");
  }
}

// Opening the output would empty it, so the tool must notice when it is one of the fonts being
// read, even under another name. The cases are an output linked to the input, an output that is
// also the overlay font, and the fixed name spelled with and without "./".
TEST(RunSequence, OutputNeverEmptiesAnInput) {
  struct Case {
    std::string args;
    std::string link;    // name that is a link
    std::string target;  // to this file
  };
  for (const Case& c :
       {Case{"K16X16.F00 /N", kOutput, kFont}, Case{"K16X16.F00 /T /OK16X16.F0", "", ""},
        Case{"./KAZ /N /X", "KAZ", "./KAZ"}}) {
    ToolRun r;
    r.platform.files[kFont] = MakeFont(16, 2);
    r.platform.files["./KAZ"] = MakeFont(16, 2);
    if (c.link.empty()) {
      r.platform.files[kOutput] = MakeFont(16, 2);
    } else {
      // The fake stores files by their exact name, so a link is what makes two spellings refer to
      // one file.
      r.platform.links[c.link] = c.target;
    }
    EXPECT_EQ(r.Go(c.args), 1) << c.args;
    EXPECT_NE(r.platform.errorText.find("would be one of the fonts being read"), std::string::npos);
    EXPECT_EQ(r.File(kFont), MakeFont(16, 2));
    EXPECT_EQ(r.File("./KAZ"), MakeFont(16, 2));
    if (c.link.empty()) {
      EXPECT_EQ(r.File(kOutput), MakeFont(16, 2));
    }
  }
}

TEST(RunSequence, FullDiskIsReportedNotHidden) {
  // The 7000 glyphs take 224000 bytes of output. The spare room therefore runs out at the first
  // byte, early in the glyphs, or only near the end.
  for (const size_t capacity : {size_t{0}, size_t{100}, size_t{200000}}) {
    ToolRun r;
    const auto input = MakeFont(16, 7000);
    r.platform.files[kFont] = input;
    // The limit covers the input already on the disk, so its size is added to leave exactly the
    // chosen amount free.
    r.platform.diskCapacity = input.size() + capacity;
    EXPECT_EQ(r.Go("K16X16.F00 /N"), 1) << capacity;
    EXPECT_EQ(r.platform.errorText, "There is not enough space on the disk(ette).\r\n");
    EXPECT_EQ(r.platform.normalText, "");
  }
}

// The count is redrawn over itself, so row 3 starts with the final 12 and not with a trail of
// earlier numbers. The closing message follows on the same row.
TEST(RunSequence, ProgressCounterRunsInPlace) {
  ToolRun r;
  r.platform.files[kFont] = MakeFont(16, 12);
  r.platform.SetCursor({3, 0});
  ASSERT_EQ(r.Go("K16X16.F00 /N /B"), 0);
  EXPECT_EQ(r.platform.ScreenRow(3).substr(0, 34), "   12   Font transformation ended.");
  EXPECT_EQ(r.platform.beeps, 3);
}

// Enlarging turns 6874 stored glyphs into 7802 places of 32 bytes, 928 more than before, and marks
// the layout byte as 1. The counter shows the places written, not the glyphs read.
TEST(RunSequence, CompactFontIsEnlarged) {
  ToolRun r;
  r.platform.files[kFont] = MakeFont(16, 6874, 0);
  ASSERT_EQ(r.Go("K16X16.F00 /LD /B"), 0);
  const auto& out = r.File(kOutput);
  ASSERT_EQ(out.size(), kHeaderBytes + 7802u * 32);
  EXPECT_EQ(out[kLayoutOffset], 1);
  EXPECT_NE(r.platform.normalText.find(" 7802  \a\a\a Font transformation ended.\r\n"),
            std::string::npos);
}

TEST(RunSequence, ThickOutlineWithOverlayFont) {
  ToolRun r;
  // A clear bit is ink, so 0xFF throughout is a blank font whose outline is blank too. Any dot in
  // the result must then come from the overlay.
  r.platform.files[kFont] = MakeFont(16, 2, 1, [](uint32_t, uint32_t) { return 0xFF; });
  r.platform.files["OVER.F00"] = MakeFont(
      16, 1, 1, [](uint32_t, uint32_t b) { return static_cast<uint8_t>(b == 0 ? 0x7F : 0xFF); });
  ASSERT_EQ(r.Go("K16X16.F00 /OOVER.F00 /TS"), 0);
  const auto glyphs = Glyphs(r.File(kOutput));
  ASSERT_EQ(glyphs.size(), 64u);
  EXPECT_EQ(glyphs[0], 0x7F);   // the overlay's one dot on a blank glyph
  EXPECT_EQ(glyphs[32], 0xFF);  // the overlay font ended: nothing merged
  EXPECT_EQ(r.File(kOutput)[4], 0x46);
  EXPECT_EQ(r.File(kOutput)[5], 0x31);
}

// No font exists here, so opening one would give the file-not-found message instead of the option
// error. An empty command line is not an error: it prints the tool's text and returns 0.
TEST(RunSequence, RefusedOptionsNeverOpenFiles) {
  ToolRun r;
  EXPECT_EQ(r.Go("K16X16.F00 /Q"), 1);
  EXPECT_NE(r.platform.errorText.find("I was expecting the slash"), std::string::npos);
  EXPECT_EQ(r.Go(""), 0);
  EXPECT_NE(r.platform.normalText.find("MOJIKIT"), std::string::npos);
}

}  // namespace
}  // namespace mojikit
