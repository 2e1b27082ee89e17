// Inputs the fuzzers found, replayed through the same decoding as the fuzz
// targets, and the faults behind them shown on small fonts built here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/editor_test_support.h"
#include "tests/fuzz/fuzz_inputs.h"
#include "tests/fuzz/fuzz_terminal.h"

namespace mojikit {
namespace {

using namespace editor_test;

Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

struct FoundInput {
  const char* name;
  const char* hex;
  int exitCode;
};

void PrintTo(const FoundInput& found, std::ostream* os) { *os << found.name; }

class FuzzEditorFindTest : public ::testing::TestWithParam<FoundInput> {};

TEST_P(FuzzEditorFindTest, RunEndsInAnOrderlyWay) {
  const Bytes input = FromHex(GetParam().hex);
  fuzz::RunInput run;
  fuzz::DecodeEditorRun(input.data(), input.size(), run);
  EXPECT_EQ(fuzz::Run(run), GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Finds, FuzzEditorFindTest,
    ::testing::Values(
        // An 80-dot font from a mangled header; a grid run starts past column 64.
        FoundInput{"GridPastSixtyFourColumns",
                   "1800007ffdd12a2a2a2a2a2ad2d52a2a2a2a2a2a2a2a2a2a2a2a2a2a2a2a2a2affffffffffff"
                   "ff2a2a2a2a2a2a2a2a2a2a2ab4000000002a2a2a2a2a2a2a2a2a2a2a2a2a2a2a2a2a2a2a2a2a"
                   "2a2a2aad4175",
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

// The grid covers 64 columns: past them a wide glyph's paper shows as blanks,
// also where a stretch of paper starts beyond the grid.
TEST(FuzzEditorFind, WideGlyphPaperPastTheGridIsBlank) {
  Bytes glyph = PaperGlyph(80);
  glyph[8] = 0x7F;  // row 0: ink at column 64 only
  ToolRun r(FontOf(80, {glyph}));
  ASSERT_EQ(r.Go({}), 0);  // the end of the keys leaves the screen as drawn
  const std::string row0 = r.platform.ScreenRow(0);
  EXPECT_EQ(static_cast<uint8_t>(row0[0]), 0xC3);
  EXPECT_EQ(static_cast<uint8_t>(row0[63]), 0xB4);
  EXPECT_EQ(static_cast<uint8_t>(row0[64]), kDefaultDot);
  EXPECT_EQ(row0.substr(65, 15), std::string(15, ' '));
  EXPECT_EQ(r.platform.ScreenRow(1).substr(64, 16), std::string(16, ' '));
}

// The editor input's layout, for inputs written out here: no options, the font
// as given, one macro file, the shift script, the keys.
Bytes EditorInput(const Bytes& font, char letter, const Bytes& macro, const Bytes& shifts,
                  const Bytes& keys) {
  Bytes in = {0, 1 << 2, 0};
  auto chunk = [&in](const Bytes& bytes) {
    in.push_back(static_cast<uint8_t>(bytes.size()));
    in.push_back(static_cast<uint8_t>(bytes.size() >> 8));
    in.insert(in.end(), bytes.begin(), bytes.end());
  };
  chunk(font);
  in.push_back(static_cast<uint8_t>(letter - 'A'));
  chunk(macro);
  chunk(shifts);
  in.insert(in.end(), keys.begin(), keys.end());
  return in;
}

// A macro file may hold Alt-P itself, so that its playback starts again at
// every pass whatever Scroll Lock says; the run still ends once the scripted
// shift states are used up.
TEST(FuzzEditorBound, MacroThatPlaysItselfStops) {
  const Bytes selfPlaying = {ControlCode('D'), 0, kScanAltP, 0, 0};
  const Bytes input = EditorInput(PatternFont(16, 2), 'C', selfPlaying, Bytes(50, kScrollLock),
                                  KeyStream({kAltK, Ctrl('C'), kAltP, kF10}));
  fuzz::RunInput run;
  fuzz::DecodeEditorRun(input.data(), input.size(), run);
  EXPECT_EQ(fuzz::Run(run), 0);
  EXPECT_TRUE(run.platform.inputBytes.empty());  // F10 was read after the playback
}

// The terminal decoder's seeds and finds, through the target's own checks:
// keys within the bytes, replies within the bytes, and the same keys however
// the bytes arrive.
TEST(FuzzTerminalReplay, SeedsDecodeSoundly) {
  const std::filesystem::path folder =
      std::filesystem::path(MOJIKIT_FUZZ_CORPUS) / "fuzz_terminal_keys";
  size_t replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(fuzz::RunTerminalInput(input.data(), input.size()), std::nullopt)
        << entry.path().filename();
    ++replayed;
  }
  EXPECT_GT(replayed, 0u) << "no seeds in " << folder;
}

TEST(FuzzTerminalReplay, FindsDecodeSoundly) {
  // An unknown sequence longer than the decoder waits for, split in its middle.
  const Bytes longSequence = FromHex(
      "002e615605003060000024334d1b3b333b334d1b5b2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f"
      "2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f2f62731b5b8d");
  EXPECT_EQ(fuzz::RunTerminalInput(longSequence.data(), longSequence.size()), std::nullopt);
}

// The split check sees a key that a short read decides differently: a lone
// ESC read alone waits, so ESC x split after the ESC is still Alt-X.
TEST(FuzzTerminalReplay, SplitAfterEscapeKeepsTheAltKey) {
  const Bytes input = {1, 0, 0x1B, 'x'};
  EXPECT_EQ(fuzz::RunTerminalInput(input.data(), input.size()), std::nullopt);
  fuzz::DecodedStream whole;
  ASSERT_EQ(fuzz::DecodeStream("\x1bx", whole), std::nullopt);
  ASSERT_EQ(whole.keys.size(), 1u);
  EXPECT_EQ(whole.keys[0].key, ExtendedKey(kScanAltX));
}

}  // namespace
}  // namespace mojikit
