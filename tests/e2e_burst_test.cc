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
#include "platform/key_codes.h"
#include "tests/e2e_support.h"
#include "tests/fake_platform.h"
#include "tests/font_fixture.h"

namespace mojikit::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Files = std::map<std::string, Bytes>;

constexpr const char* kFont = "K16X16.F00";
constexpr size_t kBurstKeys = 100000;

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

constexpr BurstKey Scan(uint8_t scan) { return {true, scan}; }
constexpr BurstKey Char(uint8_t c) { return {false, c}; }

// Keys a recording may hold: moves, edits, steps and glyph commands; none
// that leaves, plays, records or touches a macro file.
constexpr BurstKey kEditKeys[] = {
    // arrows, twice; Ins and Del, twice; Alt-S, Home, End
    Scan(kScanUp), Scan(kScanDown), Scan(kScanLeft), Scan(kScanRight), Scan(kScanUp),
    Scan(kScanDown), Scan(kScanLeft), Scan(kScanRight), Scan(kScanIns), Scan(kScanDel),
    Scan(kScanIns), Scan(kScanDel), Scan(kScanAltS), Scan(kScanHome), Scan(kScanEnd),
    // steps, F8, F9
    Scan(kScanPgDn), Scan(kScanPgUp), Scan(kScanCtrlPgDn), Scan(kScanCtrlPgUp), Scan(kScanCtrlHome),
    Scan(kScanF8), Scan(kScanF9),
    // dot moves
    Char(ControlCode('W')), Char(ControlCode('X')), Char(ControlCode('A')), Char(ControlCode('D')),
    Char(ControlCode('S')), Char(ControlCode('F')),
    // slots
    Scan(kScanShiftF1), Scan(kScanShiftF5), Scan(kScanShiftF10), Scan(kScanCtrlF1),
    Scan(kScanCtrlF5), Scan(kScanCtrlF9), Scan(kScanCtrlF10),
    // glyph commands, the compare view, help
    Scan(kScanAltR), Scan(kScanAltH), Scan(kScanAltI), Scan(kScanAltM), Scan(kScanAltW),
    Scan(kScanAltC), Scan(kScanF1),
    // bookmarks
    Scan(kScanAlt1), Scan(kScanAlt5), Char('1'), Char('5'),
    // keys without a meaning
    Char('q'), Scan(kScanF5)};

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
    Extended(kScanF10);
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
    Extended(kScanAltL);
    const uint32_t keys = random_.Next(12);
    for (uint32_t i = 0; i < keys; ++i) Edit();
    Extended(kScanAltL);
    for (uint32_t plays = random_.Next(4); plays > 0; --plays) Extended(kScanAltP);
    if (random_.Next(4) != 0) {
      Extended(kScanAltK);
      Character(static_cast<uint8_t>('A' + random_.Next(6)));
    }
  }

  // Alt-K with Ctrl and a letter: a macro file saved before, or missing.
  void Load() {
    Extended(kScanAltK);
    Character(static_cast<uint8_t>(1 + random_.Next(8)));
    if (random_.Next(2) == 0) Extended(kScanAltP);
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
  const Bytes earlierMacro = {ControlCode('W'), 0, kScanPgDn, 0, 0};  // loaded as H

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
}  // namespace mojikit::test
