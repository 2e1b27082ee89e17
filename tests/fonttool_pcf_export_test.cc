// `export` to PCF with our own writer, read back by pcf2bdf (and compared
// with what bdftopcf makes of the BDF export, where it is installed).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fonttool_text_support.h"

namespace mojikit::test {
namespace {

constexpr const char* kPcfToBdf = "/usr/bin/pcf2bdf";
constexpr const char* kEnv = "/usr/bin/env";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A BDF split into what a PCF keeps of it: the properties and the glyphs
// (each from STARTCHAR to ENDCHAR), each sorted, since pcf2bdf writes the
// glyphs in the order of their codes. Comments and blank lines go.
struct BdfParts {
  std::vector<std::string> properties;
  std::vector<std::string> glyphs;
};

BdfParts Parts(const std::string& bdf) {
  BdfParts parts;
  std::istringstream lines(bdf);
  bool inProperties = false;
  bool inGlyphs = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.starts_with("COMMENT")) continue;
    if (line.starts_with("STARTCHAR")) {
      inGlyphs = true;
      parts.glyphs.emplace_back();
    }
    if (line.starts_with("ENDFONT")) break;
    if (inGlyphs) {
      parts.glyphs.back() += line + "\n";
    } else if (line.starts_with("ENDPROPERTIES")) {
      inProperties = false;
    } else if (inProperties) {
      parts.properties.push_back(line);
    } else if (line.starts_with("STARTPROPERTIES")) {
      inProperties = true;
    } else if (line.starts_with("FONT ")) {
      parts.properties.push_back(line);
    }
  }
  std::sort(parts.properties.begin(), parts.properties.end());
  std::sort(parts.glyphs.begin(), parts.glyphs.end());
  return parts;
}

// Equal glyph lists, or the first glyph that differs (gtest's own diff of
// thousands of lines would take minutes).
::testing::AssertionResult SameGlyphs(const std::vector<std::string>& a,
                                      const std::vector<std::string>& b) {
  if (a == b) return ::testing::AssertionSuccess();
  const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return ::testing::AssertionFailure()
         << a.size() << " against " << b.size() << " glyphs; first differing:\n"
         << (ia == a.end() ? "(none)" : *ia) << "against\n"
         << (ib == b.end() ? "(none)" : *ib);
}

// What bdftopcf works out for itself and we do not write.
std::vector<std::string> WithoutComputed(std::vector<std::string> properties) {
  std::erase_if(properties, [](const std::string& p) {
    return p.starts_with("WEIGHT ") || p.starts_with("X_HEIGHT ") || p.starts_with("QUAD_WIDTH ");
  });
  return properties;
}

class PcfExport : public WithJisTable {
 protected:
  BdfParts PcfAsBdf(const std::string& pcf) {
    const Outcome back = RunProgram(dir_, kPcfToBdf, {"-o", "back.bdf", pcf});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    return Parts(ReadText(dir_.Path("back.bdf")));
  }
  TempFolder dir_;
};

// Boxes from the smallest to the largest, in both encodings:
// the glyphs, their codes and names and the font's properties come back
// from the PCF as the BDF export has them, with and without a glyph for the
// ideographic space (the default character).
class PcfExportOfBox : public PcfExport, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(PcfExportOfBox, Pcf2bdfReadsBackTheBdfExport) {
  const uint16_t width = GetParam();
  SKIP_UNLESS_INSTALLED(kPcfToBdf, "pcf2bdf");
  const bool withBdfToPcf = Readable(kBdfToPcf);
  for (const std::u32string& chars :
       {std::u32string(U"日本語の文章です。"), std::u32string(U"　§亜腕")}) {
    for (const char* encoding : {"unicode", "jis"}) {
      SCOPED_TRACE(std::to_string(width) + " " + encoding + " " + Utf8(chars[0]));
      dir_.Write("F.F00", FontBytes(SpeckledFont(*jis_, width, chars)));
      const Outcome pcf =
          RunFontTool(dir_, {"export", "F.F00", "-o", "f.pcf", "--encoding", encoding});
      ASSERT_EQ(pcf.exitCode, 0) << pcf.err;
      const Outcome bdf =
          RunFontTool(dir_, {"export", "F.F00", "-o", "f.bdf", "--encoding", encoding});
      ASSERT_EQ(bdf.exitCode, 0) << bdf.err;
      EXPECT_EQ(pcf.err.substr(pcf.err.find(':')), bdf.err.substr(bdf.err.find(':')));
      const BdfParts expected = Parts(ReadText(dir_.Path("f.bdf")));
      ASSERT_FALSE(expected.glyphs.empty());
      const BdfParts ours = PcfAsBdf("f.pcf");
      EXPECT_EQ(ours.properties, expected.properties);
      EXPECT_TRUE(SameGlyphs(ours.glyphs, expected.glyphs));
      if (!withBdfToPcf) continue;
      const Outcome theirs = RunProgram(dir_, kBdfToPcf, {"-o", "ref.pcf", "f.bdf"});
      ASSERT_EQ(theirs.exitCode, 0) << theirs.err;
      const BdfParts reference = PcfAsBdf("ref.pcf");
      EXPECT_EQ(ours.properties, WithoutComputed(reference.properties));
      EXPECT_TRUE(SameGlyphs(ours.glyphs, reference.glyphs));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, PcfExportOfBox, ::testing::Values(16, 24, 48, 80),
                         [](const auto& info) { return "Box" + std::to_string(info.param); });

// No other program takes part: not without a PATH, nor when a bdftopcf
// that would fail stands first in it.
TEST_F(PcfExport, NeedsNoOtherProgram) {
  dir_.Write("F.F00", FontBytes(SpeckledFont(*jis_, 16, U"日本")));
  std::filesystem::create_directories(dir_.Path("bin"));
  std::ofstream(dir_.Path("bin/bdftopcf")) << "#!/bin/sh\necho partial\nexit 3\n";
  std::filesystem::permissions(dir_.Path("bin/bdftopcf"), std::filesystem::perms::owner_all);
  for (const std::string& path : {std::string("PATH=/nonexistent"), "PATH=" + dir_.Path("bin")}) {
    SCOPED_TRACE(path);
    const Outcome run =
        RunProgram(dir_, kEnv, {path, MOJIKIT_FONT_BINARY, "export", "F.F00", "-o", "out.pcf"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.ends_with(" glyphs, Unicode codes\n")) << run.err;
    const std::vector<uint8_t> bytes = dir_.Read("out.pcf");
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "\1fcp");
    std::filesystem::remove(dir_.Path("out.pcf"));
  }
}

TEST_F(PcfExport, AFontWithoutGlyphsLeavesNoFile) {
  dir_.Write("F.F00", FontBytes(MakeFontImage(16, true, 0)));
  const Outcome run = RunFontTool(dir_, {"export", "F.F00", "-o", "out.pcf"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("'F.F00' has no glyph to export"), std::string::npos) << run.err;
  EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"F.F00"});
}

}  // namespace
}  // namespace mojikit::test
