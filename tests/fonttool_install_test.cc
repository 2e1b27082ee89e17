// install and uninstall: where the files go, names that must not steer
// paths, and Debian's stock fontconfig finding the family in a throwaway
// HOME (and not finding it without the rule, or after uninstall).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "font/font_header.h"
#include "fonttool/install.h"
#include "fonttool/source_font.h"
#include "tests/font_fixture.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

// Three tests call UserPlaces, SystemPlaces, FamilyFileName and AcceptRule directly; the others
// run the built tool as a child process and judge it by exit code, output and the files it leaves.
// InstallCall gives each of those a working folder with the source fonts and a separate, empty
// HOME. Tool and Match both go through Run, so the tool and fc-match look into the same folders,
// and what one installs the other can find.
constexpr const char* kFcMatch = "/usr/bin/fc-match";
// Where Debian's fontconfig has this file, it rejects bitmap fonts. Only then can a test show that
// a bitmap font stays hidden without its rule.
constexpr const char* kNoBitmaps = "/etc/fonts/conf.d/70-no-bitmaps.conf";

// One folder without a place refuses the pair: with data "/d" but neither home nor config, the
// fonts would have a folder but the rule would not, so UserPlaces fails.
TEST(InstallPlaces, FromHomeAndTheXdgFolders) {
  const struct {
    const char* label;
    const char* home;
    const char* data;
    const char* config;
    std::string fonts;  // empty: refused
    std::string rules;
  } cases[] = {
      {"home only", "/h", nullptr, nullptr, "/h/.local/share/fonts/mojikit",
       "/h/.config/fontconfig/conf.d"},
      {"both XDG folders", "/h", "/d", "/c", "/d/fonts/mojikit", "/c/fontconfig/conf.d"},
      {"relative XDG folders are ignored", "/h", "d", "", "/h/.local/share/fonts/mojikit",
       "/h/.config/fontconfig/conf.d"},
      {"no home, both XDG folders", nullptr, "/d", "/c", "/d/fonts/mojikit",
       "/c/fontconfig/conf.d"},
      {"no home", nullptr, "/d", nullptr, "", ""},
      {"a relative home", "h", nullptr, nullptr, "", ""},
  };
  for (const auto& c : cases) {
    const Expected<InstallPlaces> places = UserPlaces(c.home, c.data, c.config);
    // An ASSERT, so that a mismatch ends the test before value() is taken from a refusal or
    // error() from a success.
    ASSERT_EQ(places.ok(), !c.fonts.empty()) << c.label;
    if (!places.ok()) {
      EXPECT_NE(places.error().find("HOME"), std::string::npos) << c.label;
      continue;
    }
    EXPECT_EQ(places.value().fonts, c.fonts) << c.label;
    // fontRoot is the parent of the fonts folder: "/d/fonts" for "/d/fonts/mojikit".
    EXPECT_EQ(places.value().fontRoot + "/mojikit", c.fonts) << c.label;
    EXPECT_EQ(places.value().rules, c.rules) << c.label;
  }
  EXPECT_EQ(SystemPlaces().fonts, "/usr/local/share/fonts/mojikit");
  EXPECT_EQ(SystemPlaces().rules, "/etc/fonts/conf.d");
}

// A name made only of letters, digits, '-' and '_' comes back unchanged if it is short; other
// names are altered but must stay distinct.
TEST(InstallNames, FamilyFileNamesKeepToTheirFolder) {
  EXPECT_EQ(FamilyFileName("K16X16"), "K16X16");
  EXPECT_EQ(FamilyFileName("Tanuki_Gothic-2"), "Tanuki_Gothic-2");
  // Dropping the forbidden characters would not be enough: "K 16" would become "K16", and "/",
  // ".", "" and 日本語 would all end up empty.
  const std::vector<std::string> families = {
      "../../etc/x", "K 16", "K16", "/", ".", "", "日本語", "a\nb", std::string(200, 'k')};
  std::vector<std::string> names;
  for (const std::string& family : families) {
    const std::string name = FamilyFileName(family);
    EXPECT_FALSE(name.empty()) << family;
    // The family of 200 letters has only allowed characters, so it tests the length limit alone:
    // 73 bytes at most.
    EXPECT_LE(name.size(), 64u + 9u) << family;
    // Neither '.' nor '/' is in the set, so a name can't be ".." or hold a separator.
    EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                     "0123456789-_"),
              std::string::npos)
        << family;
    names.push_back(name);
  }
  // std::unique drops only neighbours that are equal, so the names are sorted first; it returns
  // end() when it dropped none.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "two families share a name";
}

// An unescaped '&' or '<' would make the rule malformed XML, which fontconfig could not read.
TEST(InstallNames, TheRuleHoldsTheFamilyAsXmlText) {
  const std::string rule = AcceptRule("A&B <C>");
  EXPECT_NE(rule.find("<string>A&amp;B &lt;C&gt;</string>"), std::string::npos) << rule;
  EXPECT_NE(rule.find("<acceptfont>"), std::string::npos);
}

// A throwaway HOME with the XDG variables unset, as a new user has it.
class InstallCall : public ::testing::Test {
 protected:
  void SetUp() override {
    // The check stands in SetUp so that it covers the whole fixture, also the tests that never
    // call fc-match.
    SKIP_UNLESS_INSTALLED(kFcMatch, "fontconfig");
    // Glyph 1411, 亜, with ink: a font of one character.
    folder_.Write("K16X16.F00", MakeFont(16, 1500, kFullLayout, [](uint32_t g, uint32_t b) {
                    // The callback counts glyphs from 0, hence g + 1. A byte of 0x00 is ink and
                    // 0xFF is paper, so the one drawn glyph has ink in bytes 0, 3, 6 and so on.
                    return g + 1 == 1411 && b % 3 == 0 ? 0x00 : 0xFF;
                  }));
  }

  // Builds one command line for env, whose order is fixed: the -u options, then the NAME=value
  // settings, then the program and its arguments. If `variables` replaces PATH, `program` must
  // contain a slash, because env would search the new PATH for a bare name.
  Outcome Run(const std::string& program, std::vector<std::string> args,
              const std::vector<std::string>& variables = {}) const {
    // XDG variables inherited from the person running the tests would take precedence over HOME
    // and send the fonts to their real folders.
    std::vector<std::string> env = {"-u",
                                    "XDG_DATA_HOME",
                                    "-u",
                                    "XDG_CONFIG_HOME",
                                    "-u",
                                    "XDG_CACHE_HOME",
                                    "HOME=" + home_.path()};
    // env applies settings after the -u options, so a caller can give XDG_DATA_HOME a value here
    // although it was unset above.
    env.insert(env.end(), variables.begin(), variables.end());
    env.push_back(program);
    env.insert(env.end(), args.begin(), args.end());
    return RunProgram(folder_, "/usr/bin/env", env);
  }
  Outcome Tool(std::vector<std::string> args, const std::vector<std::string>& variables = {}) {
    return Run(MOJIKIT_FONT_BINARY, std::move(args), variables);
  }
  // The family fontconfig answers for `family`.
  std::string Match(const std::string& family) const {
    // fc-match answers with some other font when the family is missing, so absence shows as a
    // different name, not as a failure. The format prints the first family name without a newline.
    // `family` is read as a fontconfig pattern, where '-', ':' and ',' have a meaning of their
    // own.
    const Outcome o = Run(kFcMatch, {"-f", "%{family[0]}", family});
    // EXPECT rather than ASSERT, which can only be used in a function returning void.
    EXPECT_EQ(o.exitCode, 0) << o.err;
    return o.out;
  }
  std::string Home(const std::string& path) const { return home_.path() + "/" + path; }

  TempFolder folder_;
  // Apart from folder_, so that it starts empty and a refused install can be checked with
  // is_empty.
  TempFolder home_;
};

TEST_F(InstallCall, FontconfigFindsTheFamilyAndLosesItAgainOnUninstall) {
  const Outcome install = Tool({"install", "K16X16.F00"});
  ASSERT_EQ(install.exitCode, 0) << install.err;
  // Standard output holds just the family name, for scripts to read; the messages go to standard
  // error.
  EXPECT_EQ(install.out, "K16X16\n");
  // TrueType with its strike: it scales, so no rule is needed.
  const std::string font = Home(".local/share/fonts/mojikit/K16X16-Regular.ttf");
  EXPECT_NE(install.err.find("installed 'K16X16.F00' as K16X16 Regular: " + font),
            std::string::npos)
      << install.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(font));
  EXPECT_FALSE(std::filesystem::exists(Home(".config")));
  EXPECT_EQ(Match("K16X16"), "K16X16");

  // The lower case checks that uninstall finds a family whatever the case of its letters.
  const Outcome uninstall = Tool({"uninstall", "k16x16"});
  ASSERT_EQ(uninstall.exitCode, 0) << uninstall.err;
  EXPECT_EQ(uninstall.out, "");
  EXPECT_NE(uninstall.err.find("removed " + font), std::string::npos) << uninstall.err;
  EXPECT_FALSE(std::filesystem::exists(font));
  // The folder goes too once its last font is removed.
  EXPECT_FALSE(std::filesystem::exists(Home(".local/share/fonts/mojikit")));
  EXPECT_NE(Match("K16X16"), "K16X16");

  // With nothing left to remove, uninstall fails instead of succeeding silently.
  const Outcome again = Tool({"uninstall", "K16X16"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("no font of the family 'K16X16' is installed"), std::string::npos)
      << again.err;
}

// Fonts of one name in two boxes install as one file with both strikes.
TEST_F(InstallCall, TwoBoxesOfOneFamilyMakeOneFont) {
  for (const uint16_t box : {16, 24}) {
    FontImage font = MakeFontImage(box, true, 1500);
    SetDot(font, 1411, 3, 3);
    ReplaceName(font.header, {0x2353, 0x2348});  // ＳＨ
    const std::vector<uint8_t> bytes = FontBytes(font);
    folder_.Write("S" + std::to_string(box) + ".F00", bytes);
  }
  const Outcome install = Tool({"install", "S16.F00", "S24.F00"});
  ASSERT_EQ(install.exitCode, 0) << install.err;
  // The family is printed once for the two files, with its fullwidth letters turned into ASCII.
  EXPECT_EQ(install.out, "SH\n");
  const std::string font = Home(".local/share/fonts/mojikit/SH-Regular.ttf");
  for (const char* source : {"S16.F00", "S24.F00"}) {
    EXPECT_NE(install.err.find("installed '" + std::string(source) + "' as SH Regular: " + font),
              std::string::npos)
        << install.err;
  }
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  ASSERT_EQ(FT_New_Face(library, font.c_str(), 0, &face), 0);
  std::vector<int> strikes;
  for (int i = 0; i < face->num_fixed_sizes; ++i) {
    // y_ppem is in 26.6 fixed point, 64 units to a pixel: 1024 >> 6 is 16.
    strikes.push_back(static_cast<int>(face->available_sizes[i].y_ppem >> 6));
  }
  // The face goes first, because FT_Done_FreeType frees the faces still open and would leave this
  // one dangling.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  EXPECT_EQ(strikes, (std::vector<int>{16, 24}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Home(".local/share/fonts/mojikit")),
                          std::filesystem::directory_iterator()),
            1);
}

// A bitmap-only font, copied as it is, with the rule that lets it through.
TEST_F(InstallCall, ABitmapOnlyFontAndItsRuleInTheXdgFolders) {
  const std::string data = Home("data");
  const std::string config = Home("config");
  ASSERT_EQ(Tool({"export", "K16X16.F00", "-o", "tanuki.otb"}).exitCode, 0);
  const std::vector<std::string> xdg = {"XDG_DATA_HOME=" + data, "XDG_CONFIG_HOME=" + config};
  const Outcome install = Tool({"install", "tanuki.otb"}, xdg);
  ASSERT_EQ(install.exitCode, 0) << install.err;
  ASSERT_FALSE(install.out.empty());
  // The name comes from the tool's own output, less the final newline. The check for empty output
  // above keeps size() - 1 from wrapping around.
  const std::string family = install.out.substr(0, install.out.size() - 1);
  EXPECT_EQ(install.out, family + "\n");
  std::vector<std::string> fonts;
  for (const auto& entry : std::filesystem::directory_iterator(data + "/fonts/mojikit")) {
    fonts.push_back(entry.path().string());
  }
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_EQ(fonts[0].substr(fonts[0].size() - 4), ".otb");
  const Expected<std::vector<uint8_t>> installed = ReadFileBytes(fonts[0], kMaxSourceFontBytes);
  ASSERT_TRUE(installed.ok()) << installed.error();
  EXPECT_EQ(installed.value(), folder_.Read("tanuki.otb"));
  const std::string rule =
      config + "/fontconfig/conf.d/60-mojikit-" + FamilyFileName(family) + ".conf";
  EXPECT_TRUE(std::filesystem::exists(rule));
  // With both XDG folders set, the default place under HOME must stay untouched.
  EXPECT_FALSE(std::filesystem::exists(Home(".local")));
  // Match passes no variables, so it would look in the default folders and miss this font; hence a
  // call with `xdg`.
  auto match = [&] { return Run(kFcMatch, {"-f", "%{family[0]}", family}, xdg).out; };
  EXPECT_EQ(match(), family);
  if (Readable(kNoBitmaps)) {
    // The rule is what lets it through.
    std::filesystem::rename(rule, Home("rule"));
    EXPECT_NE(match(), family);
    // Put back before the uninstall, which otherwise would have no rule to remove and leave the
    // check for it meaningless.
    std::filesystem::rename(Home("rule"), rule);
  }
  ASSERT_EQ(Tool({"uninstall", family}, xdg).exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(rule));
  EXPECT_FALSE(std::filesystem::exists(fonts[0]));
  EXPECT_NE(match(), family);
}

// A family name that reads as a path lands in our folder all the same.
TEST_F(InstallCall, TheFontsNameNeverSteersThePath) {
  // A font of one 8 x 8 glyph whose FAMILY_NAME holds both path steps and XML characters. The
  // number after STARTPROPERTIES must match the property lines that follow.
  const std::string bdf =
      "STARTFONT 2.1\nFONT -Test-Evil-Medium-R-Normal--8-80-75-75-C-80-ISO8859-1\n"
      "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 5\n"
      "FAMILY_NAME \"../../../x & <y>\"\nCHARSET_REGISTRY \"ISO8859\"\n"
      "CHARSET_ENCODING \"1\"\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\n"
      "STARTCHAR A\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n"
      "18\n24\n42\n7E\n42\n42\n42\n00\nENDCHAR\nENDFONT\n";
  folder_.Write("evil.bdf", {bdf.begin(), bdf.end()});
  const Outcome install = Tool({"install", "evil.bdf"});
  ASSERT_EQ(install.exitCode, 0) << install.err;
  EXPECT_EQ(install.out, "../../../x & <y>\n");
  // The rule, with the name as XML text, lets it through.
  EXPECT_EQ(Match("../../../x & <y>"), "../../../x & <y>");
  std::vector<std::string> written;
  // Walks the whole HOME, so a file that climbed out of its folder is found; one that left HOME
  // would make the count fall short of two. Fontconfig's own cache files are passed over.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.path())) {
    const std::string path = entry.path().string();
    if (entry.is_regular_file() && path.find("/.cache/") == std::string::npos) {
      written.push_back(path.substr(home_.path().size() + 1));
    }
  }
  // Directory order is unspecified. Sorting puts .config before .local, so the rule is written[0]
  // and the font written[1].
  std::sort(written.begin(), written.end());
  ASSERT_EQ(written.size(), 2u);
  // rfind from position 0 is a test for a prefix. Of the family's characters only x and y survive;
  // what follows the '_' is left open.
  EXPECT_EQ(written[0].rfind(".config/fontconfig/conf.d/60-mojikit-xy_", 0), 0u) << written[0];
  EXPECT_EQ(written[1].rfind(".local/share/fonts/mojikit/xy_", 0), 0u) << written[1];
  ASSERT_EQ(Tool({"uninstall", "../../../x & <y>"}).exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(home_.path() + "/" + written[0]));
}

TEST_F(InstallCall, WhatIsNoFontIsRefusedBeforeAnythingIsWritten) {
  folder_.Write("notes.txt", {'h', 'i', '\n'});
  const Outcome o = Tool({"install", "notes.txt"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("'notes.txt' is neither a font FreeType reads nor one of mojikit"),
            std::string::npos)
      << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_TRUE(std::filesystem::is_empty(home_.path()));

  // The same family, style and size twice is a conflict, unlike the 16 and 24 dots of
  // TwoBoxesOfOneFamilyMakeOneFont, which are two strikes of one font.
  const Outcome same = Tool({"install", "K16X16.F00", "K16X16.F00"});
  EXPECT_EQ(same.exitCode, 1);
  EXPECT_NE(same.err.find("'K16X16.F00' and 'K16X16.F00' are both K16X16 Regular of 16 dots: one "
                          "would replace the other"),
            std::string::npos)
      << same.err;
  EXPECT_TRUE(std::filesystem::is_empty(home_.path()));

  // Wrong usage exits with 2, a job that failed with 1.
  const Outcome wrong = Tool({"install"});
  EXPECT_EQ(wrong.exitCode, 2);
  // Run sets HOME after its own -u options, so a second env inside the first has to unset it.
  const Outcome noHome =
      Run("/usr/bin/env", {"-u", "HOME", MOJIKIT_FONT_BINARY, "install", "K16X16.F00"});
  EXPECT_EQ(noHome.exitCode, 1);
  EXPECT_NE(noHome.err.find("HOME is not set"), std::string::npos) << noHome.err;
}

// Without fc-cache, the fonts are in place and the run says what to install.
TEST_F(InstallCall, AMissingFcCacheIsNamed) {
  // The empty search path hides fc-cache from the tool. The run exits with 1, yet the installed
  // font is kept, not rolled back.
  const Outcome o = Tool({"install", "K16X16.F00"}, {"PATH=/nonexistent"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("the fonts are in place, but fc-cache is not installed: install the "
                       "Debian package fontconfig"),
            std::string::npos)
      << o.err;
  EXPECT_TRUE(std::filesystem::exists(Home(".local/share/fonts/mojikit/K16X16-Regular.ttf")));
}

}  // namespace
}  // namespace mojikit::test
