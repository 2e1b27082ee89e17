// Keystroke macros: recording, playback and its repetition, the macro files,
// and the bounds of the macro buffer.
#include "editor/macros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/editor_test_support.h"

namespace mojikit {
namespace {

using namespace editor_test;

constexpr const char* kStartMessage = "Alt-L ends macro recording. Alt-P plays it.";
constexpr const char* kPrompt = "Shift A-Z mem->disk, ^A-^Z disk->mem.";

// Glyphs with one dot each, in column 0, so that every shift shows.
Bytes RowGlyph(int row) {
  Bytes g = PaperGlyph(16);
  g[row * 2] = 0x7F;
  return g;
}

int InkRow(const Bytes& glyph) {
  for (int r = 0; r < 16; ++r) {
    if (glyph[r * 2] != 0xFF || glyph[r * 2 + 1] != 0xFF) return r;
  }
  return -1;
}

std::string MessageLine(const ToolRun& r, size_t n) { return ScreenText(r.platform, 16, 0, n); }

TEST(EditorMacros, RecordingIsStoredAsKeyBytes) {
  ToolRun r(FontOf(16, {RowGlyph(5), RowGlyph(5)}));
  ASSERT_EQ(r.Go({kAltL, Ctrl('W'), kPgDn, kAltL, kAltK, Chr('A')}), 0);
  EXPECT_EQ(r.platform.files.at("tanukiA"), (Bytes{ControlCode('W'), 0, kScanPgDn, 0, 0}));
  EXPECT_EQ(MessageLine(r, 5), "OK.  ");
  EXPECT_EQ(r.platform.beeps, 0);
}

TEST(EditorMacros, MessagesOnTheStatusRow) {
  struct Case {
    std::vector<KeyWord> keys;
    std::string message;
  };
  for (const Case& c : {Case{{kAltL}, kStartMessage}, Case{{kAltL, kAltL}, "No Macro recorded."},
                        Case{{kAltL, kF3, kAltL}, "Macro recorded."},
                        Case{{kAltL, kAltL, kAltK, Chr('A')}, kPrompt},  // nothing to save
                        Case{{kAltK}, kPrompt}}) {
    ToolRun r(FontOf(16, {RowGlyph(5)}));
    ASSERT_EQ(r.Go(c.keys), 0);
    EXPECT_EQ(MessageLine(r, 70), c.message + std::string(70 - c.message.size(), ' '));
    EXPECT_EQ(r.platform.files.count("tanukiA"), 0u);
  }
}

struct PlayCase {
  const char* name;
  std::vector<KeyWord> keys;  // from glyph 1
  std::vector<int> inkRows;   // of glyphs 1 to 4 afterwards, all starting at row 8
};

class EditorPlaybackTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(EditorPlaybackTest, GlyphsAfterwards) {
  ToolRun r(FontOf(16, {RowGlyph(8), RowGlyph(8), RowGlyph(8), RowGlyph(8)}));
  ASSERT_EQ(r.Go(GetParam().keys), 0);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(InkRow(r.Glyph(16, n)), GetParam().inkRows[n - 1]) << n;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorPlaybackTest,
    ::testing::Values(
        PlayCase{
            "PlaysOnTheNextGlyph", {kAltL, Ctrl('W'), kPgDn, kAltL, kAltP, kF10}, {7, 7, 8, 8}},
        PlayCase{"SecondRecordingReplacesFirst",
                 {kAltL, Ctrl('W'), kAltL, kAltL, Ctrl('X'), kAltL, kAltP, kF10},
                 {9, 8, 8, 8}},
        PlayCase{"AltPWhileRecordingIgnored",
                 {kAltL, Ctrl('W'), kAltP, kAltL, kAltP, kF10},
                 {6, 8, 8, 8}},
        PlayCase{"AltPBeforeAnyRecordingPlaysNothing", {kAltP, Ctrl('W'), kF10}, {7, 8, 8, 8}},
        PlayCase{"PlayedTwice", {kAltL, Ctrl('X'), kAltL, kAltP, kAltP, kF10}, {11, 8, 8, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

// With Scroll Lock on the macro repeats until its PgDn runs off the end of the
// font, which switches Scroll Lock off.
TEST(EditorMacroRepeat, StopsAtTheEndOfTheFont) {
  ToolRun r(FontOf(16, {RowGlyph(8), RowGlyph(8), RowGlyph(8), RowGlyph(8)}));
  r.platform.shiftState = kScrollLock;
  ASSERT_EQ(r.Go({kAltL, Ctrl('W'), kPgDn, kAltL, kAltP}), 0);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(InkRow(r.Glyph(16, n)), 7) << n;
  EXPECT_EQ(r.platform.beeps, 1);
  EXPECT_EQ(r.platform.shiftState & kScrollLock, 0);
  EXPECT_EQ(ScreenText(r.platform, 16, 0, 5), "    4");
}

// Characters and attributes of the grid area.
std::vector<std::pair<uint8_t, uint8_t>> GridCells(const FakePlatform& p) {
  std::vector<std::pair<uint8_t, uint8_t>> cells;
  for (uint16_t r = 0; r < 16; ++r) {
    for (uint16_t c = 0; c < 16; ++c) cells.emplace_back(p.CharAt(r, c), p.AttributeAt(r, c));
  }
  return cells;
}

class EditorPlayedAsTypedTest : public ::testing::TestWithParam<std::vector<KeyWord>> {};

// A played macro leaves the font and the screen as the same keys typed one by
// one: the attributes of cells dotted on the way, a redraw that a pending
// capture reads, and a redraw before a refused step included.
TEST_P(EditorPlayedAsTypedTest, SameFontAndScreen) {
  const Bytes font = FontOf(16, {RowGlyph(5), RowGlyph(10), RowGlyph(3), RowGlyph(12)});
  ToolRun typed(font);
  ASSERT_EQ(typed.Go(GetParam(), " /A30"), 0);
  ToolRun played(font);
  played.platform.files["tanukiB"] = KeyStream(Join({GetParam(), {kNullKey}}));
  ASSERT_EQ(played.Go({kAltK, Ctrl('B'), kAltP}, " /A30"), 0);
  EXPECT_EQ(played.Font(), typed.Font());
  EXPECT_EQ(GridCells(played.platform), GridCells(typed.platform));
  EXPECT_EQ(ScreenText(played.platform, 16, 0, 7), ScreenText(typed.platform, 16, 0, 7));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorPlayedAsTypedTest,
    ::testing::Values(
        Join({Repeat(Ctrl('W'), 2), {kPgDn, Ctrl('X'), kPgDn, Ctrl('W'), kPgDn}}),
        std::vector<KeyWord>{kRight, kIns, kAltW, kPgDn, kIns, kAltR, kCtrlHome},
        std::vector<KeyWord>{Ctrl('W'), kCtrlPgUp, Ctrl('X'), Ctrl('W'), Ctrl('X'), kPgUp},
        std::vector<KeyWord>{kPgDn, Ctrl('A'), Chr('1'), kPgDn, kPgDn, kAltM, kPgUp}));

// One shift-state read per key from standard input and one per key request
// of the player: the sixth read sees both Shift keys.
TEST(EditorMacroRepeat, BothShiftKeysStopItAndSwitchScrollLockOff) {
  ToolRun r(FontOf(16, {RowGlyph(8)}));
  const uint8_t s = kScrollLock;
  r.platform.shiftScript = {s, s, s, s, s, s | kShiftLeft | kShiftRight};
  ASSERT_EQ(r.Go({kAltL, Ctrl('W'), kAltL, kAltP, kF10}), 0);
  EXPECT_EQ(InkRow(r.Glyph(16, 1)), 6);
  EXPECT_EQ(r.platform.shiftState, kShiftLeft | kShiftRight);
}

// A key from the macro leaves the lock state of the Alt-P that started it.
TEST(EditorMacroRepeat, PlayedAltMUsesScrollLockOfAltP) {
  const Bytes glyph = GlyphOf(16, {"#", "", "", "", "", "", "", ".#"});
  ToolRun r(FontOf(16, {glyph, glyph, glyph}));
  r.platform.shiftScript = {0, 0, 0, 0, kScrollLock, 0};
  ASSERT_EQ(r.Go({kAltL, kAltM, kPgDn, kAltL, kAltP}), 0);
  EXPECT_EQ(PictureOf(16, r.Glyph(16, 1))[15], "#...............");  // flat
  EXPECT_EQ(PictureOf(16, r.Glyph(16, 1))[8], ".#..............");
  EXPECT_EQ(PictureOf(16, r.Glyph(16, 2))[14], "#...............");  // pointed
  EXPECT_EQ(PictureOf(16, r.Glyph(16, 2))[8], "................");
  EXPECT_EQ(r.Glyph(16, 3), glyph);
}

struct FullCase {
  const char* name;
  std::vector<KeyWord> keys;  // recorded after Alt-L; the last one finds the buffer full
  Bytes tail;                 // the saved file's last bytes
  size_t size;
};

class EditorFullBufferTest : public ::testing::TestWithParam<FullCase> {};

TEST_P(EditorFullBufferTest, RecordingEndsSilentlyAndSavesWhole) {
  ToolRun r(FontOf(16, {RowGlyph(8)}));
  ASSERT_EQ(r.Go(Join({{kAltL}, GetParam().keys, {kAltK, Chr('A')}})), 0);
  const Bytes& file = r.platform.files.at("tanukiA");
  ASSERT_EQ(file.size(), GetParam().size);
  EXPECT_EQ(Bytes(file.end() - GetParam().tail.size(), file.end()), GetParam().tail);
  EXPECT_EQ(std::count(file.begin(), file.begin() + 19999, 'a'), 19999);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorFullBufferTest,
    ::testing::Values(FullCase{"CharacterKeys", Repeat(Chr('a'), 20001), {'a', 0, 0, 0}, 20003},
                      FullCase{"ExtendedKeyAtTheLastPlace",
                               Join({Repeat(Chr('a'), 19999), {kF3, Chr('a')}}),
                               {'a', 0, kScanF3, 0, 0, 0},
                               20004}),
    [](const auto& info) { return std::string(info.param.name); });

// The Alt-L that finds the buffer full ends the recording and starts another.
TEST(EditorFullBuffer, AltLFindingItFullStartsANewRecording) {
  ToolRun r(FontOf(16, {RowGlyph(8)}));
  ASSERT_EQ(r.Go(Join({{kAltL}, Repeat(kF3, 10000), {kAltL}})), 0);
  EXPECT_EQ(MessageLine(r, 43), kStartMessage);
  ToolRun again(FontOf(16, {RowGlyph(8)}));
  ASSERT_EQ(
      again.Go(Join({{kAltL}, Repeat(kF3, 10000), {kAltL, Ctrl('W'), kAltL, kAltK, Chr('B')}})), 0);
  EXPECT_EQ(again.platform.files.at("tanukiB"), (Bytes{ControlCode('W'), 0, 0}));
}

struct FileCase {
  const char* name;
  std::vector<KeyWord> keys;
  const char* message;  // on the message line
  int beeps;
};

class EditorMacroFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(EditorMacroFileTest, Message) {
  const FileCase& c = GetParam();
  ToolRun r(FontOf(16, {RowGlyph(8)}));
  r.platform.directories.insert("tanukiD");
  r.platform.files["tanukiC"] = {ControlCode('W'), 0, 0};
  ASSERT_EQ(r.Go(c.keys), 0);
  EXPECT_EQ(MessageLine(r, 70), c.message + std::string(70 - strlen(c.message), ' '));
  EXPECT_EQ(r.platform.beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorMacroFileTest,
    ::testing::Values(
        FileCase{"LoadMissingFile", {kAltK, Ctrl('B')}, "Disk error B", 1},
        FileCase{"LoadFromFolder", {kAltK, Ctrl('D')}, "Disk error E", 1},
        FileCase{"SaveOverFolder", {kAltL, kF3, kAltL, kAltK, Chr('D')}, "Disk error E", 1},
        FileCase{"Load", {kAltK, Ctrl('C')}, "OK.", 0},
        FileCase{"Save", {kAltL, kF3, kAltL, kAltK, Chr('Z')}, "OK.", 0},
        FileCase{"Escape", {kAltK, Chr(kKeyEscape)}, kPrompt, 0},
        FileCase{"ExtendedKey", {kAltK, kF1}, kPrompt, 0},
        FileCase{"SmallLetter", {kAltK, Chr('a')}, kPrompt, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditorMacroFiles, SaveWritesTheLastRecordingsLengthOfWhatIsLoaded) {
  ToolRun r(FontOf(16, {RowGlyph(8)}));
  Bytes loaded;
  for (int i = 0; i < 30; ++i) loaded.push_back(static_cast<uint8_t>(100 + i));
  r.platform.files["tanukiB"] = loaded;
  // Four extended keys and the terminator: 10 bytes.
  ASSERT_EQ(r.Go({kAltL, kF3, kF3, kF3, kF3, kAltL, kAltK, Ctrl('B'), kAltK, Chr('C')}), 0);
  EXPECT_EQ(r.platform.files.at("tanukiC"), Bytes(loaded.begin(), loaded.begin() + 10));
}

TEST(EditorMacroFiles, LoadedMacroPlaysAndIsNotSavedWithoutARecording) {
  ToolRun r(FontOf(16, {RowGlyph(8)}));
  r.platform.files["tanukiM"] = {ControlCode('W'), 0, 0};
  ASSERT_EQ(r.Go({kAltK, Chr(kKeyEnter), kAltP, kAltK, Chr('N'), kF10}), 0);  // Enter loads "M"
  EXPECT_EQ(InkRow(r.Glyph(16, 1)), 7);
  EXPECT_EQ(r.platform.files.count("tanukiN"), 0u);
}

TEST(EditorMacroFiles, PlayedMacroSavesWithItsOwnLetter) {
  ToolRun r(FontOf(16, {RowGlyph(8)}));
  r.platform.files["tanukiB"] = {0, kScanAltK, 'Z', 0, 0};
  ASSERT_EQ(r.Go({kAltL, Ctrl('W'), kAltL, kAltK, Ctrl('B'), kAltP}), 0);
  EXPECT_EQ(r.platform.files.at("tanukiZ"), (Bytes{0, kScanAltK, 'Z'}));  // MacroEnd is 3
}

// Every key the editor reads comes from the macro: the help screen's too, and
// the null key at its end cancels a waiting Alt-K.
TEST(EditorMacroFiles, PlayedKeysServeEveryReader) {
  ToolRun help(FontOf(16, {RowGlyph(8)}));
  help.platform.files["tanukiH"] = {0, kScanF1, ControlCode('W'), 0, 0};
  ASSERT_EQ(help.Go({kAltK, Ctrl('H'), kAltP, kF10}), 0);
  EXPECT_EQ(InkRow(help.Glyph(16, 1)), 7);
  EXPECT_EQ(ScreenText(help.platform, 19, 0, 10), "\xB3  till Sc");  // help text below the grid

  ToolRun cancelled(FontOf(16, {RowGlyph(8)}));
  cancelled.platform.files["tanukiK"] = {0, kScanAltK, 0, 0};
  ASSERT_EQ(cancelled.Go({kAltK, Ctrl('K'), kAltP}), 0);
  EXPECT_EQ(MessageLine(cancelled, 37), kPrompt);
  EXPECT_EQ(cancelled.platform.beeps, 0);
}

// The player and recorder on their own, at the edges of the buffer.
struct MacroBuffer {
  FakePlatform platform;
  RunState run{platform};
  RunKeys keys{run};
  MacroState m{platform, keys};

  // Keys played until the null key; extended keys count as their scan code + 1000.
  std::vector<int> PlayAll() {
    std::vector<int> keys;
    m.playing = true;
    m.pointer = 0;
    while (m.playing && keys.size() < 30000) {
      const KeyWord k = m.PlayNextKey();
      if (k == 0) break;
      keys.push_back((k & 0xFF) ? (k & 0xFF) : 1000 + (k >> 8));
    }
    return keys;
  }
};

TEST(EditorMacroBuffer, PlaybackNeverReadsPastTheEnd) {
  struct Case {
    const char* name;
    int zeroAt;  // a zero byte here, or -1
    uint8_t last;
    size_t keys;
    int lastKey;
  };
  for (const Case& c :
       {Case{"NoTerminator", -1, 'a', 20004, 'a'}, Case{"ZeroInTheLastByte", -1, 0, 20003, 'a'},
        Case{"ExtendedKeyAtTheEnd", 20002, kScanF3, 20003, 1000 + kScanF3}}) {
    MacroBuffer b;
    b.m.buffer.fill('a');
    if (c.zeroAt >= 0) b.m.buffer[c.zeroAt] = 0;
    b.m.buffer.back() = c.last;
    const std::vector<int> keys = b.PlayAll();
    EXPECT_EQ(keys.size(), c.keys) << c.name;
    if (!keys.empty()) {
      EXPECT_EQ(keys.back(), c.lastKey) << c.name;
    }
    EXPECT_FALSE(b.m.playing) << c.name;
    EXPECT_EQ(b.m.pointer, 0) << c.name;
  }
}

TEST(EditorMacroBuffer, EmptyMacroWaitsForScrollLockOff) {
  MacroBuffer b;
  b.platform.shiftScript = {kScrollLock, kScrollLock, kScrollLock, kScrollLock, 0};
  EXPECT_TRUE(b.PlayAll().empty());
  EXPECT_TRUE(b.platform.shiftScript.empty());
  EXPECT_FALSE(b.m.playing);
}

TEST(EditorMacroBuffer, RepeatsFromTheStartWhileScrollLockIsOn) {
  MacroBuffer b;
  b.m.buffer[0] = 'x';
  b.m.buffer[1] = 0;
  b.m.buffer[2] = kScanF3;
  // Per key: the both-Shift read; at the end, one more for Scroll Lock.
  b.platform.shiftScript = {0, 0, 0, kScrollLock, 0, 0, 0, 0};
  EXPECT_EQ(b.PlayAll(), (std::vector<int>{'x', 1000 + kScanF3, 'x', 1000 + kScanF3}));
}

TEST(EditorMacroBuffer, RecorderStopsAtTheBufferEnd) {
  struct Case {
    uint16_t pointer;
    uint16_t end;  // after the key that finds the buffer full
  };
  for (const Case c : {Case{20000, 20003}, Case{20001, 20004}, Case{20003, 20004}}) {
    MacroBuffer b;
    b.m.buffer.fill(0xEE);
    b.m.recording = true;
    b.m.pointer = c.pointer;
    b.m.RecordKey('q');
    EXPECT_FALSE(b.m.recording);
    EXPECT_EQ(b.m.end, c.end);
    EXPECT_EQ(b.m.pointer, c.end);
    for (int i = c.end - 3; i < c.end; ++i) EXPECT_EQ(b.m.buffer[i], 0) << i;
  }
}

TEST(EditorMacroBuffer, RecorderLeavesOutAltPOnly) {
  MacroBuffer b;
  b.m.recording = true;
  // The P key without Alt (its scan code and 'p'): only its character counts.
  const KeyWord plainP = ExtendedKey(kScanAltP) | 'p';
  for (KeyWord k : {kAltP, Chr('q'), kAltP, kF3, plainP, Ctrl('Y')}) b.m.RecordKey(k);
  EXPECT_EQ(b.m.pointer, 5);
  EXPECT_EQ(Bytes(b.m.buffer.begin(), b.m.buffer.begin() + 5),
            (Bytes{'q', 0, kScanF3, 'p', ControlCode('Y')}));
}

// Alt-L ends a recording: over its own recorded bytes, or, when it did not
// come from the recorder, with a terminator at the pointer kept in the buffer.
TEST(EditorMacroBuffer, EndOfRecordingStaysInsideTheBuffer) {
  struct Case {
    const char* name;
    uint16_t pointer;
    bool recordAltL;  // the Alt-L goes through the recorder first
    uint16_t end;
    const char* message;
  };
  for (const Case& c : {Case{"RecordedAltL", 8, true, 10, "Macro recorded."},
                        Case{"RecordedAltLAlone", 0, true, 2, "No Macro recorded."},
                        Case{"PlayedAltL", 2, false, 4, "Macro recorded."},
                        Case{"PointerZero", 0, false, 2, "No Macro recorded."},
                        Case{"PointerOne", 1, false, 3, "Macro recorded."},
                        Case{"PointerAtTheEnd", 20004, false, 20004, "Macro recorded."}}) {
    EditorFixture f(FontOf(16, {PaperGlyph(16)}), 16);
    MacroState& m = f.ed().macros;
    m.buffer.fill(0xEE);
    m.buffer[0] = 0;
    m.buffer[1] = kScanAltL;
    m.recording = true;
    m.pointer = c.pointer;
    if (c.recordAltL) m.RecordKey(kAltL);
    ToggleRecording(f.ed());
    EXPECT_FALSE(m.recording) << c.name;
    EXPECT_EQ(m.end, c.end) << c.name;
    EXPECT_EQ(m.pointer, c.end) << c.name;
    EXPECT_EQ(m.buffer[c.end - 2], 0) << c.name;
    EXPECT_EQ(m.buffer[c.end - 1], 0) << c.name;
    EXPECT_EQ(ScreenText(f.platform, 16, 0, strlen(c.message)), c.message) << c.name;
  }
}

}  // namespace
}  // namespace mojikit
