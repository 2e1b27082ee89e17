// `export` to OTB and PCF, end to end, read by the programs that use them:
// fontconfig's fc-query, pango-view rendering a sentence, and FreeType.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include <filesystem>
#include <fstream>

#include "tests/fonttool_text_support.h"

namespace mojikit::test {
namespace {

// Each test writes a made-up font to a temporary folder, runs the tool's export on it and inspects
// the result. Two tests compare dots: a reader draws the characters of kSentence, the pixels are
// turned into rows of '#' and '.', and these must equal Picture of the source glyph that
// GlyphNumberOf finds through the JIS table. The other two check which format is chosen, and that
// a refused export leaves the folder and the source font as they were.
constexpr const char* kFcQuery = "/usr/bin/fc-query";
constexpr const char* kPangoView = "/usr/bin/pango-view";
// Programs are started through env so that a run can be given its own FONTCONFIG_FILE as a leading
// NAME=value argument.
constexpr const char* kEnv = "/usr/bin/env";
const std::u32string kSentence = U"日本語の文章です。";

// Adds a working folder to the JIS table, jis_, that WithJisTable provides.
class OtbClients : public WithJisTable {
 protected:
  // Writes the font as NAME in the folder.
  void WriteFont(const std::string& name, const FontImage& font) {
    dir_.Write(name, FontBytes(font));
  }
  TempFolder dir_;
};

// A fontconfig setup that knows only the fonts in `fonts`.
std::string PrivateFontconfig(const TempFolder& dir, const std::string& fonts) {
  // Without an include of the system's rules, no setting of the machine can hide the bitmap font
  // or supply another one, and the cache stays in the temporary folder too. The paths go in
  // unescaped, so they must not contain '&' or '<'.
  const std::string conf = dir.Path("fonts.conf");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // its path is returned.
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                      << "<fontconfig>\n  <dir>" << fonts << "</dir>\n  <cachedir>"
                      << dir.Path("cache") << "</cachedir>\n</fontconfig>\n";
  return conf;
}

TEST_F(OtbClients, FontconfigAndPangoDrawTheGlyphsDots) {
  SKIP_UNLESS_INSTALLED(kFcQuery, "fontconfig");
  SKIP_UNLESS_INSTALLED(kPangoView, "pango1.0-tools");
  for (const uint16_t width : {16, 24}) {
    SCOPED_TRACE(width);
    // The first font is still in the folder when the second is drawn, so each width needs a family
    // name of its own.
    const std::string family = "Speckle" + std::to_string(width);
    const FontImage font = SpeckledFont(*jis_, width, kSentence);
    WriteFont(family + ".F00", font);
    std::filesystem::create_directories(dir_.Path("fonts"));
    const std::string otb = "fonts/" + family + ".otb";
    const Outcome exported = RunFontTool(dir_, {"export", family + ".F00", "-o", otb});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_NE(exported.err.find(std::to_string(width) + "-pixel strike"), std::string::npos);

    const std::string conf = "FONTCONFIG_FILE=" + PrivateFontconfig(dir_, dir_.Path("fonts"));
    const Outcome query =
        RunProgram(dir_, kEnv,
                   {conf, "fc-query", "--format=%{family}|%{style}|%{pixelsize}|%{scalable}\n",
                    dir_.Path(otb)});
    ASSERT_EQ(query.exitCode, 0) << query.err;
    // For width 16 this is "Speckle16|Regular|16|False": one strike of that size and no outlines
    // to scale.
    EXPECT_EQ(query.out, family + "|Regular|" + std::to_string(width) + "|False\n");

    const std::string png = dir_.Path(family + ".png");
    std::string text;
    for (const char32_t c : kSentence) text += Utf8(c);
    // The options make the picture comparable dot by dot: a size in pixels equal to the strike
    // avoids scaling, no margin puts the first glyph at x = 0, hinted metrics keep the advances to
    // whole pixels, and no antialiasing leaves no grey edges.
    const Outcome drawn = RunProgram(
        dir_, kEnv,
        {conf, "pango-view", "-q", "--font=" + family + " " + std::to_string(width) + "px",
         "--text=" + text, "-o", png, "--pixels", "--margin=0", "--antialias=none",
         "--hinting=full", "--hint-metrics=on", "--background=white", "--foreground=black"});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    const GreyPng image = ReadGreyPng(png);
    // Nine characters of 16 pixels make 144. These are ASSERTs because the loops below read pixels
    // by these sizes.
    ASSERT_EQ(image.width, kSentence.size() * width);
    ASSERT_EQ(image.height, width);
    for (size_t i = 0; i < kSentence.size(); ++i) {
      std::vector<std::string> cell(width, std::string(width, '.'));
      for (uint32_t y = 0; y < width; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
          if (image.At(static_cast<uint32_t>(i * width + x), y) < 128) cell[y][x] = '#';
        }
      }
      EXPECT_EQ(cell, Picture(font, GlyphNumberOf(*jis_, kSentence[i]))) << "character " << i;
    }
  }
}

// The glyph of `code` in the face's current charmap, as rows of '#' and '.'.
std::vector<std::string> FreeTypeGlyph(FT_Face face, uint32_t code, uint16_t width) {
  // Index 0 is the font's missing glyph, so a code without a character gives an empty picture,
  // which matches no real glyph.
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME) != 0) {
    return {};
  }
  const FT_Bitmap& b = face->glyph->bitmap;
  // A glyph must fill its box and sit an eighth of it below the baseline: for 24 pixels, 21 rows
  // above and 3 below. Otherwise the text returned matches no picture and shows up in the failure
  // message.
  if (b.rows != width || b.width != width || face->glyph->bitmap_top != width - width / 8) {
    return {"placed elsewhere"};
  }
  std::vector<std::string> rows(width, std::string(width, '.'));
  for (uint32_t r = 0; r < width; ++r) {
    for (uint32_t c = 0; c < width; ++c) {
      // FT_LOAD_MONOCHROME gives one bit per pixel, the leftmost in the highest bit, and a row
      // takes `pitch` bytes, padding included. Column 10 is in byte 1 under the mask 0x20.
      if (b.buffer[r * b.pitch + c / 8] & (0x80 >> (c % 8))) rows[r][c] = '#';
    }
  }
  return rows;
}

TEST_F(OtbClients, PcfThroughFreeTypeGivesTheSameDots) {
  const FontImage font = SpeckledFont(*jis_, 24, kSentence);
  WriteFont("F.F00", font);
  struct Case {
    std::vector<std::string> encoding;
    const char* registry;
    bool unicode;
  };
  for (const Case& c :
       {Case{{}, "ISO10646", true}, Case{{"--encoding", "jis"}, "JISX0208.1983", false}}) {
    SCOPED_TRACE(c.registry);
    std::vector<std::string> args = {"export", "F.F00", "-o", "f.pcf"};
    args.insert(args.end(), c.encoding.begin(), c.encoding.end());
    const Outcome exported = RunFontTool(dir_, args);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // Besides the source there is only the PCF: no temporary file remains.
    EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"F.F00", "f.pcf"}));
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, dir_.Path("f.pcf").c_str(), 0, &face), 0);
    const char* encoding = nullptr;
    const char* registry = nullptr;
    EXPECT_EQ(FT_Get_BDF_Charset_ID(face, &encoding, &registry), 0);
    // The string belongs to the face, so it must be compared before FT_Done_Face.
    EXPECT_STREQ(registry, c.registry);
    EXPECT_EQ(face->num_fixed_sizes, 1);
    // FreeType selects a charmap by itself only if it is a Unicode one; the JIS font needs this
    // call before codes can be looked up.
    EXPECT_EQ(FT_Set_Charmap(face, face->charmaps[0]), 0);
    for (const char32_t ch : kSentence) {
      // The same character is asked for by its Unicode value in the first font and by its JIS code
      // in the second. ToJis is dereferenced unchecked, so kSentence may hold only characters of
      // JIS X 0208.
      const uint32_t code = c.unicode ? static_cast<uint32_t>(ch) : *jis_->ToJis(ch);
      EXPECT_EQ(FreeTypeGlyph(face, code, 24), Picture(font, GlyphNumberOf(*jis_, ch)))
          << std::hex << code;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // Otherwise a second export that wrote nothing would leave the first font to be read.
    std::filesystem::remove(dir_.Path("f.pcf"));
  }
}

TEST_F(OtbClients, FailuresLeaveNoFileBehind) {
  const FontImage font = SpeckledFont(*jis_, 16, U"日本");
  WriteFont("F.F00", font);
  // The links give the source a second name with an export suffix. Writing through one would
  // overwrite the font, so comparing path names is not enough to refuse it.
  std::filesystem::create_symlink("F.F00", dir_.Path("link.otb"));
  std::filesystem::create_symlink("F.F00", dir_.Path("link.pcf"));
  const std::vector<std::string> before = FolderEntries(dir_);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::string tool = MOJIKIT_FONT_BINARY;
  for (const Case& c : std::vector<Case>{
           {{tool, "export", "F.F00", "-o", "out.otb", "--format", "otf"},
            "unknown export format 'otf'"},
           {{tool, "export", "F.F00", "-o", "F.F00", "--format", "otb"},
            "is the font being exported"},
           {{tool, "export", "F.F00", "-o", "link.otb"}, "is the font being exported"},
           {{tool, "export", "F.F00", "-o", "F.F00"}, "is the font being exported"},
           {{tool, "export", "F.F00", "-o", "out.otb", "--encoding", "jis"},
            "looked up by Unicode"},
           {{tool, "export", "F.F00", "-o", "link.pcf"}, "is the font being exported"},
       }) {
    SCOPED_TRACE(c.args.back());
    const Outcome run = RunProgram(dir_, kEnv, c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(FolderEntries(dir_), before);
    // The list of names would not show a source overwritten in place, so its bytes are compared as
    // well.
    EXPECT_EQ(dir_.Read("F.F00"), FontBytes(font));
  }
}

TEST_F(OtbClients, TheSuffixOrFormatChoosesTheFormat) {
  WriteFont("F.F00", SpeckledFont(*jis_, 16, U"日本"));
  struct Case {
    std::vector<std::string> args;
    std::string magic;
  };
  // The suffix counts whatever its case, an unknown one gives BDF, and --format wins over the
  // suffix. The OTB magic starts with a zero byte, so its length is given; without it the string
  // would be empty and match any file.
  for (const Case& c : std::vector<Case>{
           {{"-o", "a.otb"}, std::string("\0\1\0\0", 4)},
           {{"-o", "a.OTB"}, std::string("\0\1\0\0", 4)},
           {{"-o", "a.bdf"}, "STARTFONT"},
           {{"-o", "a.font"}, "STARTFONT"},
           {{"-o", "a.bin", "--format", "otb"}, std::string("\0\1\0\0", 4)},
           {{"-o", "a.otb", "--format", "bdf"}, "STARTFONT"},
           {{"-o", "a.out", "--format", "pcf"}, "\1fcp"},
       }) {
    // args[1] is the output name, so each row has to begin with "-o" and the name.
    SCOPED_TRACE(c.args[1]);
    std::vector<std::string> args = {"export", "F.F00"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = RunFontTool(dir_, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<uint8_t> bytes = dir_.Read(c.args[1]);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + c.magic.size()), c.magic);
    std::filesystem::remove(dir_.Path(c.args[1]));
  }
}

}  // namespace
}  // namespace mojikit::test
