// The real binary editing fonts headless: keys on standard input (/M), then
// the font and the macro files compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "tests/e2e_support.h"
#include "tests/font_fixture.h"

namespace mojikit::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kFont = "K16X16.F00";
constexpr uint32_t kGlyphBytes = 32;

std::string Ext(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }
const std::string kRight = Ext(kScanRight), kDown = Ext(kScanDown), kIns = Ext(kScanIns);
const std::string kDel = Ext(kScanDel), kPgUp = Ext(kScanPgUp), kPgDn = Ext(kScanPgDn);
const std::string kF2 = Ext(kScanF2), kF10 = Ext(kScanF10);
const std::string kAltL = Ext(kScanAltL), kAltK = Ext(kScanAltK), kAltP = Ext(kScanAltP);
const std::string kCtrlW(1, ControlCode('W')), kCtrlD(1, ControlCode('D'));
const std::string kCtrlB(1, ControlCode('B'));

uint8_t* Glyph(Bytes& font, int n) { return font.data() + kHeaderBytes + (n - 1) * kGlyphBytes; }

void SetDot(Bytes& font, int n, int r, int c, bool ink) {
  uint8_t& byte = Glyph(font, n)[r * 2 + c / 8];
  const auto bit = static_cast<uint8_t>(0x80 >> (c % 8));
  byte = ink ? byte & ~bit : byte | bit;
}

// All rows one up, paper into the last.
void MoveUp(Bytes& font, int n) {
  uint8_t* g = Glyph(font, n);
  std::copy(g + 2, g + kGlyphBytes, g);
  g[30] = g[31] = 0xFF;
}

// Every 16-dot row one right, paper into column 0.
void MoveRight(Bytes& font, int n) {
  uint8_t* g = Glyph(font, n);
  for (int r = 0; r < 16; ++r) {
    const unsigned row = (g[2 * r] << 8 | g[2 * r + 1]) >> 1 | 0x8000;
    g[2 * r] = static_cast<uint8_t>(row >> 8);
    g[2 * r + 1] = static_cast<uint8_t>(row);
  }
}

bool SaidBye(const Outcome& o) {
  std::string out = o.out;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out.size() >= 4 && out.substr(out.size() - 4) == "Bye.";
}

TEST(EndToEndEditor, DotEditsCommandsAndARecordedMacro) {
  TempFolder dir;
  const Bytes font = MakeFont(16, 3);
  dir.Write(kFont, font);
  const std::string keys = kRight + kIns + kDown + kDel + kPgDn + kAltL + kCtrlW + kPgDn + kAltL +
                           kAltK + "A" + kPgUp + kPgUp + kF10;
  const Outcome o = RunTool(dir, {kFont, "/E", "/M"}, keys);
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_TRUE(SaidBye(o)) << o.out;
  EXPECT_EQ(o.err, "");
  Bytes expected = font;
  SetDot(expected, 1, 0, 1, true);
  SetDot(expected, 1, 1, 1, false);
  MoveUp(expected, 2);
  EXPECT_EQ(dir.Read(kFont), expected);
  EXPECT_EQ(dir.Read("tanukiA"), (Bytes{ControlCode('W'), 0, kScanPgDn, 0, 0}));
}

// A macro from disk repeated by hand over the font; the last PgDn runs off
// the end and comes back to glyph 3.
TEST(EndToEndEditor, LoadedMacroWalksThroughTheFont) {
  TempFolder dir;
  const Bytes font = MakeFont(16, 3);
  dir.Write(kFont, font);
  dir.Write("tanukiB", {4, 0, 81, 0, 0});
  const Outcome o =
      RunTool(dir, {kFont, "/E", "/M"}, kAltK + kCtrlB + kAltP + kAltP + kAltP + kF10);
  EXPECT_EQ(o.exitCode, 0);
  Bytes expected = font;
  for (int n = 1; n <= 3; ++n) MoveRight(expected, n);
  EXPECT_EQ(dir.Read(kFont), expected);
  EXPECT_EQ(dir.Read("tanukiB"), (Bytes{ControlCode('D'), 0, kScanPgDn, 0, 0}));
}

TEST(EndToEndEditor, LeavingWithoutSavingKeepsOnlyTheHeaderEdits) {
  struct Case {
    std::string keys;
    bool bye;
  };
  for (const Case& c : {Case{kIns + kF2, true}, Case{kIns + "\x1A" + kF10, false}}) {
    TempFolder dir;
    const Bytes font = MakeFont(16, 2);
    dir.Write(kFont, font);
    const Outcome o = RunTool(dir, {kFont, "/E", "/M", "/GH9"}, c.keys);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(SaidBye(o), c.bye);
    Bytes expected = font;
    expected[0x36] = 9;
    expected[0x37] = 0;
    EXPECT_EQ(dir.Read(kFont), expected);
  }
}

TEST(EndToEndEditor, FontWithoutGlyphsIsRefused) {
  TempFolder dir;
  dir.Write(kFont, MakeFont(16, 0));
  const Outcome o = RunTool(dir, {kFont, "/E", "/M"}, kF10);
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("This font file has no characters to edit."), std::string::npos);
}

// A standard descriptor closed at start must not become the font: keys
// would be read from its bytes, or text written into it.
TEST(EndToEndEditor, ClosedStandardDescriptorsNeverBecomeTheFont) {
  struct Case {
    const char* closing;
    std::vector<std::string> args;
    std::string keys;
    int exitCode;
  };
  Bytes badBox = MakeFont(16, 2);
  badBox[kWidthOffset] = 12;
  badBox[kHeightOffset] = 12;
  const Case cases[] = {
      {"<&-", {kFont, "/E", "/M"}, "", 0},        // no keys: the end of the input
      {">&-", {kFont, "/E", "/M"}, kF2, 0},       // "Bye."
      {"2>&-", {"BAD.F00", "/E", "/M"}, kF2, 1},  // the refusal of the box
      {">&- 2>&-", {"BAD.F00", "/E", "/M"}, kF2, 1},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const Bytes font = MakeFont(16, 2);
    dir.Write(kFont, font);
    dir.Write("BAD.F00", badBox);
    std::vector<std::string> args = {
        "-c", std::string("exec timeout 10 sh -c 'exec \"$0\" \"$@\" ") + c.closing + "' \"$@\"",
        "sh", MOJIKIT_BINARY};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = RunProgram(dir, "/bin/sh", args, c.keys);
    EXPECT_EQ(o.exitCode, c.exitCode) << c.closing << " " << c.args[0];
    EXPECT_EQ(dir.Read(kFont), font) << c.closing;
    EXPECT_EQ(dir.Read("BAD.F00"), badBox) << c.closing;
  }
}

// Runs the editor with the backup settings of the environment given.
Outcome RunWithEnvironment(const TempFolder& dir, const std::vector<std::string>& settings,
                           const std::vector<std::string>& args, const std::string& keys) {
  std::vector<std::string> all = {"-u", "SIMPLE_BACKUP_SUFFIX", "-u", "VERSION_CONTROL"};
  all.insert(all.end(), settings.begin(), settings.end());
  all.push_back(MOJIKIT_BINARY);
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(dir, "/usr/bin/env", all, keys);
}

// One backup a run, made before the first write, of the font as it was.
TEST(EndToEndEditor, BackupBeforeTheFirstWrite) {
  struct Case {
    std::vector<std::string> environment;
    std::vector<std::string> options;
    std::string keys;
    const char* backup;  // nullptr: none is made
  };
  // Del on (0,0), ink in both glyphs: the second write changes the font again.
  const std::string twoGlyphs = kDel + kPgDn + kDel + kPgUp + kF10;
  const Case cases[] = {
      {{}, {}, twoGlyphs, "K16X16.F00~"},
      {{}, {"/GH9"}, kF2, "K16X16.F00~"},  // the header edits are a write
      {{"SIMPLE_BACKUP_SUFFIX=.orig"}, {}, twoGlyphs, "K16X16.F00.orig"},
      {{"SIMPLE_BACKUP_SUFFIX=/x"}, {}, twoGlyphs, "K16X16.F00~"},
      {{"VERSION_CONTROL=off"}, {}, twoGlyphs, nullptr},
      {{"VERSION_CONTROL=none", "SIMPLE_BACKUP_SUFFIX=.b"}, {}, twoGlyphs, nullptr},
      {{"VERSION_CONTROL=simple"}, {}, twoGlyphs, "K16X16.F00~"},
      {{}, {}, kIns + kF2, nullptr},  // nothing written, nothing backed up
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const Bytes font = MakeFont(16, 3);
    dir.Write(kFont, font);
    dir.Write("K16X16.F00~", {1, 2, 3});  // an older backup is replaced
    std::vector<std::string> args = {kFont, "/E", "/M"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome o = RunWithEnvironment(dir, c.environment, args, c.keys);
    const std::string what = c.backup ? c.backup : "none";
    EXPECT_EQ(o.exitCode, 0) << what << o.err;
    EXPECT_TRUE(SaidBye(o)) << what;
    if (c.backup != nullptr) {
      EXPECT_EQ(dir.Read(c.backup), font) << what;
      EXPECT_NE(dir.Read(kFont), font) << what;
    } else {
      EXPECT_EQ(dir.Read("K16X16.F00~"), (Bytes{1, 2, 3})) << what;
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename());
    }
    EXPECT_LE(names.size(), 3u) << what << ": no temporary file is left";
  }
}

// A backup that cannot be made ends the run before the font is written.
TEST(EndToEndEditor, NoBackupMeansNoWrite) {
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"/GH9"}}) {
    TempFolder dir;
    const Bytes font = MakeFont(16, 3);
    dir.Write(kFont, font);
    std::filesystem::create_directory(dir.Path("K16X16.F00~"));
    std::vector<std::string> args = {kFont, "/E", "/M"};
    args.insert(args.end(), options.begin(), options.end());
    const Outcome o = RunWithEnvironment(dir, {}, args, kIns + kPgDn + kF10);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("The backup copy K16X16.F00~ could not be made:"), std::string::npos)
        << o.err;
    EXPECT_FALSE(SaidBye(o));
    EXPECT_EQ(dir.Read(kFont), font);
  }
}

// Without /M and without a terminal the header edits are not written.
TEST(EndToEndEditor, NoTerminalMeansNoHeaderEdits) {
  TempFolder dir;
  const Bytes font = MakeFont(16, 3);
  dir.Write(kFont, font);
  const Outcome o = RunTool(dir, {kFont, "/E", "/GH9", "/GV7"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("there is no terminal"), std::string::npos) << o.err;
  EXPECT_EQ(dir.Read(kFont), font);
  EXPECT_FALSE(dir.Exists("K16X16.F00~"));
}

// /S takes any glyph of the font, or a JIS code of its layout; the font
// itself says what lies out of range. Ins puts a dot on the start glyph.
TEST(EndToEndEditor, StartGlyphByNumberOrJisCode) {
  struct Case {
    const char* name;
    uint8_t layout;
    uint32_t glyphs;
    const char* start;
    int inked;        // the glyph the dot lands on; 0 when refused
    const char* err;  // when refused
  };
  const auto paper = [](uint32_t, uint32_t) -> uint8_t { return 0xFF; };
  for (const Case& c : {
           Case{"past 6860 in a full font", kFullLayout, kFullLayoutGlyphs, "7000", 7000, ""},
           Case{"a JIS code", kFullLayout, kFullLayoutGlyphs, "0x3441", 19 * 94 + 33, ""},
           Case{"past a compact font", 0, kCompactLayoutGlyphs, "7000", 0,
                "The character number must be in the range 1 - 6874.\n"},
           Case{"a code the font lacks", kFullLayout, kFullLayoutGlyphs, "0x7421", 0,
                "This font has no glyph for JIS 7421.\n"},
       }) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const Bytes font = MakeFont(16, c.glyphs, c.layout, paper);
    dir.Write(kFont, font);
    const Outcome o = RunTool(dir, {kFont, "/E", "/S", c.start, "/M"}, kIns + kF10);
    EXPECT_EQ(o.err, c.err);
    Bytes expected = font;
    if (c.inked != 0) {
      EXPECT_EQ(o.exitCode, 0);
      EXPECT_TRUE(SaidBye(o)) << o.out;
      SetDot(expected, c.inked, 0, 0, true);
    } else {
      EXPECT_EQ(o.exitCode, 1);
    }
    EXPECT_EQ(dir.Read(kFont), expected);
  }
}

}  // namespace
}  // namespace mojikit::test
