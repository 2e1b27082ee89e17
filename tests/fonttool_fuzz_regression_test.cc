// Import inputs the fuzzer found, replayed through the fuzz target's decoding.
#include <gtest/gtest.h>

#include <string>

#include "fonttool/outcome.h"
#include "tests/e2e_support.h"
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

}  // namespace
}  // namespace mojikit::test
