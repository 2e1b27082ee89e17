// A burst of 100,000 editor keys on standard input: the real binary, headless,
// must end as the same keys do in process on the fake platform, with the same
// font file and the same macro files, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/mojikit_main.h"
#include "tests/e2e_support.h"
#include "tests/fake_platform.h"
#include "tests/font_fixture.h"

namespace mojikit::testing {
namespace {

using Bytes = std::vector<uint8_t>;
using Files = std::map<std::string, Bytes>;

constexpr const char* kFont = "K16X16.F00";
constexpr size_t kBurstKeys = 100000;
constexpr uint8_t kAltL = 0x26, kAltP = 0x19, kAltK = 0x25, kF10 = 0x44;

// A small deterministic generator, so the stream is the same on every run.
class Lcg {
 public:
  uint32_t Next(uint32_t bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33) % bound;
  }

 private:
  uint64_t state_ = 0x4D4F4A49;
};

// A key as the editor's table knows it: a character, or an extended scan code.
struct BurstKey {
  bool extended;
  uint8_t code;
};

// Keys a recording may hold: moves, edits, steps and glyph commands; none
// that leaves, plays, records or touches a macro file.
constexpr BurstKey kEditKeys[] = {
    {true, 0x48},  {true, 0x50},  {true, 0x4B},  {true, 0x4D},   // arrows
    {true, 0x48},  {true, 0x50},  {true, 0x4B},  {true, 0x4D},   //
    {true, 0x52},  {true, 0x53},  {true, 0x52},  {true, 0x53},   // Ins, Del
    {true, 0x1F},  {true, 0x47},  {true, 0x4F},                  // Alt-S, Home, End
    {true, 0x51},  {true, 0x49},  {true, 0x76},  {true, 0x84},   // PgDn, PgUp, ^PgDn, ^PgUp
    {true, 0x77},  {true, 0x42},  {true, 0x43},                  // ^Home, F8, F9
    {false, 0x17}, {false, 0x18}, {false, 0x01}, {false, 0x04},  // ^W ^X ^A ^D
    {false, 0x13}, {false, 0x06},                                // ^S ^F
    {true, 0x54},  {true, 0x58},  {true, 0x5D},                  // Shift-F1, F5, F10
    {true, 0x5E},  {true, 0x62},  {true, 0x66},  {true, 0x67},   // ^F1, ^F5, ^F9, ^F10
    {true, 0x13},  {true, 0x23},  {true, 0x17},  {true, 0x32},   // Alt-R Alt-H Alt-I Alt-M
    {true, 0x11},  {true, 0x2E},  {true, 0x3B},                  // Alt-W, Alt-C, F1
    {true, 0x78},  {true, 0x7C},  {false, '1'},  {false, '5'},   // bookmarks
    {false, 'q'},  {true, 0x3F},                                 // keys without a meaning
};

class BurstStream {
 public:
  explicit BurstStream(size_t keys) : keys_(keys) {}

  std::string Make() {
    while (count_ + kLongestBlock < keys_) {
      const uint32_t pick = random_.Next(100);
      if (pick < 3) {
        Recording();
      } else if (pick < 5) {
        Load();
      } else {
        Edit();
      }
    }
    while (count_ + 1 < keys_) Edit();
    Extended(kF10);
    bytes_ += static_cast<char>(26);  // the end of the input, never reached
    return bytes_;
  }

 private:
  static constexpr size_t kLongestBlock = 40;

  void Character(uint8_t c) {
    bytes_ += static_cast<char>(c);
    ++count_;
  }
  // Extended keys come after a 0 or a 128, both in use.
  void Extended(uint8_t scan) {
    bytes_ += static_cast<char>(random_.Next(2) == 0 ? 0 : 128);
    bytes_ += static_cast<char>(scan);
    ++count_;
  }
  void Key(const BurstKey& k) { k.extended ? Extended(k.code) : Character(k.code); }
  void Edit() { Key(kEditKeys[random_.Next(std::size(kEditKeys))]); }

  // Alt-L, a few keys, Alt-L; played back, and most often saved.
  void Recording() {
    Extended(kAltL);
    const uint32_t keys = random_.Next(12);
    for (uint32_t i = 0; i < keys; ++i) Edit();
    Extended(kAltL);
    for (uint32_t plays = random_.Next(4); plays > 0; --plays) Extended(kAltP);
    if (random_.Next(4) != 0) {
      Extended(kAltK);
      Character(static_cast<uint8_t>('A' + random_.Next(6)));
    }
  }

  // Alt-K with Ctrl and a letter: a macro file saved before, or missing.
  void Load() {
    Extended(kAltK);
    Character(static_cast<uint8_t>(1 + random_.Next(8)));
    if (random_.Next(2) == 0) Extended(kAltP);
  }

  size_t keys_;
  size_t count_ = 0;
  std::string bytes_;
  Lcg random_;
};

bool IsMacroFile(const std::string& name) { return name.rfind("tanuki", 0) == 0; }

Files MacroFilesIn(const TempFolder& dir) {
  Files found;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (IsMacroFile(name)) found[name] = dir.Read(name);
  }
  return found;
}

Files MacroFilesIn(const FakePlatform& platform) {
  Files found;
  for (const auto& [name, bytes] : platform.files) {
    if (IsMacroFile(name)) found[name] = bytes;
  }
  return found;
}

TEST(EndToEndBurst, HundredThousandKeysMatchTheInProcessRun) {
  const std::string keys = BurstStream(kBurstKeys).Make();
  const Bytes font = MakeFont(16, 300);
  const Bytes earlierMacro = {0x17, 0, 0x51, 0, 0};  // ^W, PgDn: loaded as H

  TempFolder dir;
  dir.Write(kFont, font);
  dir.Write("tanukiH", earlierMacro);
  const Outcome real = RunTool(dir, {kFont, "/E", "/M"}, keys);

  FakePlatform fake;
  fake.files[kFont] = font;
  fake.files["tanukiH"] = earlierMacro;
  fake.inputBytes.assign(keys.begin(), keys.end());
  const int code = RunMojikit(fake, std::string(kFont) + " /E /M\r");

  ASSERT_EQ(real.exitCode, 0) << real.err;
  ASSERT_EQ(code, 0) << fake.errorText;
  EXPECT_EQ(real.err, "");
  EXPECT_NE(real.out.find("Bye."), std::string::npos);
  EXPECT_EQ(fake.errorText, "");
  const Bytes edited = dir.Read(kFont);
  EXPECT_NE(edited, font) << "the burst changed no glyph";
  EXPECT_EQ(edited, fake.files.at(kFont));
  const Files macros = MacroFilesIn(dir);
  EXPECT_GT(macros.size(), 1u) << "no macro file was saved";
  EXPECT_EQ(macros, MacroFilesIn(fake));
}

}  // namespace
}  // namespace mojikit::testing
