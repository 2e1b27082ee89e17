// The TrueType, WOFF2 and OTB exports read by the programs that use them: the
// OpenType sanitizer of the browsers, fontTools, and pango-view drawing a
// sentence under Debian's own rendering rules at the strike size and twice it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/fonttool_text_support.h"

namespace mojikit::test {
namespace {

// Exports one speckled font in several formats and lets other programs judge the files. The
// fixture builds font_ and stores it as F.F00 in dir_ before each test, and Export runs the font
// tool on that file with further options. One test sends the results through the sanitizer and a
// fontTools script and compares the lists of tables. The other has pango-view draw the sentence
// and compares each character with the dots of font_. A test is skipped where a program it needs
// is not installed.
constexpr const char* kOts = "/usr/bin/ots-sanitize";
constexpr const char* kPython = "/usr/bin/python3";
// Stands for the Python package in the check for what is installed; the scripts themselves are run
// by kPython.
constexpr const char* kFontTools = "/usr/lib/python3/dist-packages/fontTools/__init__.py";
constexpr const char* kPangoView = "/usr/bin/pango-view";
constexpr const char* kEnv = "/usr/bin/env";
const std::u32string kSentence = U"日本語の文章です。";

// Reads every table and prints what fontTools warned about, or "clean".
constexpr const char* kReadAllTables = R"(import io, logging, sys
from fontTools.ttLib import TTFont
log = io.StringIO()
logging.basicConfig(stream=log, level=logging.WARNING)
font = TTFont(sys.argv[1])
for tag in font.keys():
    font[tag]
font.ensureDecompiled()
print(" ".join(sorted(font.keys())))
print(log.getvalue() or "clean")
)";

class SfntClients : public WithJisTable {
 protected:
  void SetUp() override {
    // Must come first, since the font is built with jis_, which the base class provides.
    WithJisTable::SetUp();
    font_ = SpeckledFont(*jis_, 16, kSentence + U"「");  // 「 gets a vertical form
    dir_.Write("F.F00", FontBytes(font_));
  }
  // The further options follow the font's name. The outcome is returned unchecked, so each caller
  // tests the exit code.
  Outcome Export(const std::vector<std::string>& more) {
    std::vector<std::string> args = {"export", "F.F00"};
    args.insert(args.end(), more.begin(), more.end());
    return RunFontTool(dir_, args);
  }
  FontImage font_;
  TempFolder dir_;
};

TEST_F(SfntClients, TheSanitizerAndFontToolsTakeEveryFormat) {
  SKIP_UNLESS_INSTALLED(kOts, "opentype-sanitizer");
  SKIP_UNLESS_INSTALLED(kFontTools, "python3-fonttools");
  std::ofstream(dir_.Path("read.py")) << kReadAllTables;
  struct Case {
    // Starts with "-o" and the file name, so args[1] is the output file in every case.
    std::vector<std::string> args;
    const char* tables;
  };
  // GlyphOrder is not stored in the font: fontTools adds it to its keys. The script sorts by
  // character code, which puts capitals before small letters. Without the strike, EBDT and EBLC
  // are gone; the OTB has the strike but no glyf, loca, gasp or prep.
  for (const Case& c : std::vector<Case>{
           {{"-o", "f.ttf"},
            "EBDT EBLC GSUB GlyphOrder OS/2 cmap gasp glyf head hhea hmtx loca maxp name post "
            "prep vhea vmtx"},
           {{"-o", "f.ttf", "--no-strike"},
            "GSUB GlyphOrder OS/2 cmap gasp glyf head hhea hmtx loca maxp name post prep vhea "
            "vmtx"},
           {{"-o", "f.woff2"},
            "EBDT EBLC GSUB GlyphOrder OS/2 cmap gasp glyf head hhea hmtx loca maxp name post "
            "prep vhea vmtx"},
           {{"-o", "f.otb"},
            "EBDT EBLC GSUB GlyphOrder OS/2 cmap head hhea hmtx maxp name post vhea vmtx"},
       }) {
    // The last argument tells the two f.ttf cases apart, as one ends in --no-strike.
    SCOPED_TRACE(c.args.back());
    const Outcome exported = Export(c.args);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const std::string file = dir_.Path(c.args[1]);
    if (c.args[1] != "f.otb") {  // the browsers take no bitmap-only font
      // What a browser keeps: everything but the bitmaps, which it does not draw.
      const Outcome ots = RunProgram(dir_, kOts, {file, dir_.Path("kept.ttf")});
      EXPECT_EQ(ots.exitCode, 0) << ots.out << ots.err;
      const Outcome kept = RunProgram(dir_, kPython, {dir_.Path("read.py"), dir_.Path("kept.ttf")});
      EXPECT_EQ(kept.out,
                "GSUB GlyphOrder OS/2 cmap gasp glyf head hhea hmtx loca maxp name post prep vhea "
                "vmtx\nclean\n");
      // A failed sanitizer check does not end the test, so a file left here could be read as the
      // result of the next case.
      std::filesystem::remove(dir_.Path("kept.ttf"));
    }
    const Outcome read = RunProgram(dir_, kPython, {dir_.Path("read.py"), file});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    // The script prints "clean" only when the log is empty; a warning takes its place and the
    // comparison fails.
    EXPECT_EQ(read.out, std::string(c.tables) + "\nclean\n");
    std::filesystem::remove(file);
  }
}

// A fontconfig setup with Debian's rules (hintslight, antialiasing, no
// bitmap fonts) that knows only the fonts in `fonts`.
std::string DebianFontconfig(const TempFolder& dir, const std::string& fonts) {
  const std::string conf = dir.Path("fonts.conf");
  // The cache goes into the test's folder too, so the run neither reads nor changes the user's
  // own. A system without /etc/fonts/conf.d is accepted because of ignore_missing.
  std::ofstream(conf)
      << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
      << "<fontconfig>\n  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
      << "  <dir>" << fonts << "</dir>\n  <cachedir>" << dir.Path("cache")
      << "</cachedir>\n</fontconfig>\n";
  return conf;
}

TEST_F(SfntClients, PangoDrawsTheDotsCrispAtOnceAndTwiceTheBox) {
  SKIP_UNLESS_INSTALLED(kPangoView, "pango1.0-tools");
  std::filesystem::create_directories(dir_.Path("fonts"));
  // The family given here is the name pango-view asks for below; the two must agree for the font
  // to be found.
  const Outcome exported = Export({"-o", "fonts/f.ttf", "--family", "Speckle Dots"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  // Written as an assignment, since env takes it as its first argument and sets it for pango-view
  // alone.
  const std::string conf = "FONTCONFIG_FILE=" + DebianFontconfig(dir_, dir_.Path("fonts"));
  std::string text;
  for (const char32_t c : kSentence) text += Utf8(c);
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const int px = 16 * scale;
    const std::string png = dir_.Path("p" + std::to_string(scale) + ".png");
    const Outcome drawn =
        RunProgram(dir_, kEnv,
                   {conf, "pango-view", "-q", "--font=Speckle Dots " + std::to_string(px) + "px",
                    "--text=" + text, "-o", png, "--pixels", "--margin=0", "--background=white",
                    "--foreground=black"});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    const GreyPng image = ReadGreyPng(png);
    // Nine full-width characters: 144 by 16 pixels at scale 1 and 288 by 32 at scale 2. The loops
    // below rely on this size.
    ASSERT_EQ(image.width, kSentence.size() * px);
    ASSERT_EQ(image.height, static_cast<uint32_t>(px));
    uint32_t grey = 0;
    for (size_t i = 0; i < kSentence.size(); ++i) {
      std::vector<std::string> cell(16, std::string(16, '.'));
      for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(px); ++x) {
          const uint8_t v = image.At(static_cast<uint32_t>(i * px + x), y);
          if (v != 0 && v != 255) ++grey;
          // Dividing by the scale brings pixels back to dots: at scale 2, pixels 2 and 3 both
          // belong to dot 1.
          if (v < 128) cell[y / scale][x / scale] = '#';
        }
      }
      EXPECT_EQ(cell, Picture(font_, GlyphNumberOf(*jis_, kSentence[i]))) << "character " << i;
    }
    // Counted over the whole picture, so a single softened edge fails the test even where the
    // cells match.
    EXPECT_EQ(grey, 0u);
  }
}

}  // namespace
}  // namespace mojikit::test
