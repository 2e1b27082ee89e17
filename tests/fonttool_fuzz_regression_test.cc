// Import and glyph image inputs, the seeds and what the fuzzers found,
// replayed through the fuzz targets' decoding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fonttool/outcome.h"
#include "tests/e2e_support.h"
#include "tests/fuzz/fuzz_glyph_image.h"
#include "tests/fuzz/fuzz_import.h"
#include "tests/fuzz/fuzz_inputs.h"

namespace mojikit::test {
namespace {

// A glyph that gives a box but no BITMAP lines: FreeType hands over a bitmap
// with rows and no bits, which must count as a glyph without ink.
constexpr const char* kBoxWithoutBits =
    "STARTFONT 2.1\n"
    "FONT -fuzz-seed-medium-r-normal--16-160-75-75-c-160-jisx0208.1983-0\n"
    "SIZE 16 75 75\n"
    "FONTBOUNDINGBOX 16 16 0 -2\n"
    "STARTPROPERTIES 2\n"
    "CHARSET_REGISTRY \"JISX0208.1983\"\n"
    "CHARSET_ENCODING \"0\"\n"
    "ENDPROPERTIES\n"
    "CHARS 1\n"
    "STARTCHAR 2121\n"
    "ENCODING 8481\n"
    "SWIDTH 1000 0\n"
    "DWIDTH 16 0\n"
    "BBX 16 1 0 0\n"
    "ENDCHAR\n"
    "ENDFONT\n";

TEST(FuzzImportFind, GlyphWithABoxButNoBitsIsPaper) {
  const std::string text = std::string(1, '\0') + kBoxWithoutBits;  // no --size, full layout
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  const fuzz::ImportInput input = fuzz::DecodeImport(data, text.size());
  const TempFolder folder;
  const mojikit::Outcome outcome = fuzz::RunImportInput(input, folder.path());
  EXPECT_EQ(outcome.exitCode, kExitDone) << outcome.message;
}

std::vector<std::vector<uint8_t>> Seeds(const char* target) {
  std::vector<std::vector<uint8_t>> seeds;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(MOJIKIT_FUZZ_CORPUS) / target)) {
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return seeds;
}

// Every seed is an image the reader takes: ink one bit a pixel, the 8 x 8
// cross the seeds draw (1 x 1 for the interlaced one).
TEST(FuzzGlyphImageReplay, SeedsReadAsTheirImages) {
  const auto seeds = Seeds("fuzz_glyph_image");
  ASSERT_FALSE(seeds.empty());
  for (const auto& seed : seeds) {
    EXPECT_EQ(fuzz::RunGlyphImageInput(seed.data(), seed.size()), std::nullopt);
    const Expected<InkImage> image = ReadInkImage(std::span(seed).subspan(1), seed[0], "seed.png");
    ASSERT_TRUE(image.ok()) << image.error();
    const InkImage& ink = image.value();
    if (ink.width == 1) continue;
    ASSERT_EQ(ink.width, 8u);
    ASSERT_EQ(ink.height, 8u);
    for (uint32_t y = 0; y < 8; ++y) {
      for (uint32_t x = 0; x < 8; ++x) {
        EXPECT_EQ(ink.ink[y * 8 + x], x == y || x + y == 7) << x << "," << y;
      }
    }
  }
}

// The import seeds, TrueType and OpenType among them, all import.
TEST(FuzzImportReplay, SeedsImport) {
  const auto seeds = Seeds("fuzz_font_import");
  ASSERT_FALSE(seeds.empty());
  const TempFolder folder;
  for (const auto& seed : seeds) {
    const mojikit::Outcome outcome =
        fuzz::RunImportInput(fuzz::DecodeImport(seed.data(), seed.size()), folder.path());
    EXPECT_EQ(outcome.exitCode, kExitDone) << outcome.message;
  }
}

}  // namespace
}  // namespace mojikit::test
