// The names and dates of the sfnt exports: taken from the font's header (its
// name, and the operation mark of a transformed font for the style) or from
// the options, read back by fontTools and fontconfig; the dates from
// SOURCE_DATE_EPOCH or the font file's time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "font/font_header.h"
#include "fonttool/sfnt_names.h"
#include "tests/fonttool_text_support.h"

namespace mojikit::test {
namespace {

// Checks which names, style and dates an exported font carries. Named makes a font with a chosen
// header name and operation mark. The first test passes such fonts straight to DefaultNames; the
// others store them as files, run the tools and read the result back with fontTools or fc-query.
// Header and file name supply the defaults, and options replace them.
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kFontTools = "/usr/lib/python3/dist-packages/fontTools/__init__.py";
constexpr const char* kFcQuery = "/usr/bin/fc-query";
constexpr const char* kEnv = "/usr/bin/env";
// Dates in the head table count from the start of 1904, Unix time from 1970. Between them lie 66
// years with 17 leap days, 24107 days of 86400 seconds.
constexpr int64_t kSecondsFrom1904To1970 = 2082844800;

class SfntNamesTest : public WithJisTable {
 protected:
  // A font whose header name is `name` (JIS codes), stamped with `mark` as a
  // transforming run stamps its output when it is set.
  FontImage Named(const std::vector<uint16_t>& name, std::optional<uint16_t> mark = {}) {
    FontImage font = SpeckledFont(*jis_, 16, U"日本");
    // Each code is a word of two bytes, so the codes go to offsets 0, 2, 4 and so on. An empty
    // name leaves the header as SpeckledFont made it.
    for (size_t i = 0; i < name.size(); ++i) SetHeaderWord(font.header, 2 * i, name[i]);
    // Tests whether a mark was given, not its value: a mark of 0 is stamped too, and one of the
    // cases below relies on that.
    if (mark) StampOperation(font.header, *mark);
    return font;
  }
};

TEST_F(SfntNamesTest, FamilyAndStyleComeFromTheHeader) {
  struct Case {
    const char* what;
    std::vector<uint16_t> name;
    std::optional<uint16_t> mark;
    const char* family;
    const char* localFamily;
    const char* style;
  };
  // In the full-width codes the low byte is the ASCII character: 0x234B is K, as 0x4B is. Such a
  // name becomes the family itself, while a kanji name goes to localFamily and the family falls
  // back to the file name. In the stamped fonts a third code does not show in the name: K, A, Z
  // with a mark gives "KA".
  const std::vector<Case> cases = {
      {"no name: the file name", {}, {}, "K16X16", "", "Regular"},
      {"full-width letters and digits",
       {0x234B, 0x2341, 0x235A, 0x2331, 0x2336},
       {},
       "KAZ16",
       "",
       "Regular"},
      {"kanji: Japanese, beside the file name", {0x4C40, 0x442B}, {}, "K16X16", "明朝", "Regular"},
      {"a negative font", {0x4C40, 0x442B, 0x4254}, 0x483F, "K16X16", "明朝", "Negative"},
      {"upside down", {0x4C40, 0x442B}, 0x323C, "K16X16", "明朝", "Upside Down"},
      {"an outline", {0x234B, 0x2341, 0x235A}, 0x4F48, "KA", "", "Outline"},
      {"a shadow", {0x4C40, 0x442B}, 0x3146, "K16X16", "明朝", "Shadow"},
      {"3D", {0x4C40, 0x442B}, 0x3B30, "K16X16", "明朝", "3D"},
      {"turned with exceptions", {0x4C40, 0x442B}, 0x3273, "K16X16", "明朝", "Turned"},
      {"stamped without a mark", {0x4C40, 0x442B}, 0, "K16X16", "明朝", "Regular"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The family expected from this path is K16X16, without folder and extension.
    const SfntNames names = DefaultNames(Named(c.name, c.mark), *jis_, "fonts/K16X16.F0");
    EXPECT_EQ(names.family, c.family);
    EXPECT_EQ(names.localFamily, c.localFamily);
    EXPECT_EQ(names.style, c.style);
  }
}

// The name records, the vendor, the revision and the dates, one a line.
constexpr const char* kReadNames = R"(import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1])
for r in font["name"].names:
    print(r.platformID, hex(r.langID), r.nameID, r.toUnicode())
print("vendor", font["OS/2"].achVendID)
print("revision", round(font["head"].fontRevision, 3))
print("dates", font["head"].created, font["head"].modified)
)";

TEST_F(SfntNamesTest, OptionsAndDatesReachTheFont) {
  SKIP_UNLESS_INSTALLED(kFontTools, "python3-fonttools");
  TempFolder dir;
  std::ofstream(dir.Path("names.py")) << kReadNames;
  // The header has a kanji name and the negative mark, so the options below have defaults to
  // replace.
  dir.Write("K16X16.F00", FontBytes(Named({0x4C40, 0x442B}, 0x483F)));
  const std::vector<std::string> given = {
      "--family",      "Tanuki Dots",        "--style",    "Bold",      "--version",
      "2.5",           "--copyright",        "(c) 2026 A", "--license", "OFL-1.1",
      "--license-url", "https://x.test/ofl", "--vendor",   "TANU"};
  // Run through env, which takes the assignment first and then the program. The output name is
  // element 5, which the second run changes; the options are appended behind it and do not move
  // it.
  std::vector<std::string> args = {
      "SOURCE_DATE_EPOCH=1700000000", MOJIKIT_FONT_BINARY, "export", "K16X16.F00", "-o", "a.ttf"};
  args.insert(args.end(), given.begin(), given.end());
  ASSERT_EQ(RunProgram(dir, kEnv, args).exitCode, 0);
  const Outcome read = RunProgram(dir, kPython, {dir.Path("names.py"), dir.Path("a.ttf")});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  // The sum is 3782844800, too large for a signed 32-bit number; the 64-bit constant makes the
  // addition 64 bits wide.
  const std::string date = std::to_string(1700000000 + kSecondsFrom1904To1970);
  // The whole output is compared, so an additional record fails too: with a family given, no
  // Japanese name is written. Name 6, the PostScript name, may not hold spaces, hence
  // TanukiDots-Bold.
  EXPECT_EQ(read.out,
            "3 0x409 0 (c) 2026 A\n"
            "3 0x409 1 Tanuki Dots\n"
            "3 0x409 2 Bold\n"
            "3 0x409 3 MojiKit: Tanuki Dots Bold 16\n"
            "3 0x409 4 Tanuki Dots Bold\n"
            "3 0x409 5 Version 2.5\n"
            "3 0x409 6 TanukiDots-Bold\n"
            "3 0x409 13 OFL-1.1\n"
            "3 0x409 14 https://x.test/ofl\n"
            "vendor TANU\n"
            "revision 2.5\n"
            "dates " +
                date + " " + date + "\n");

  // The same call gives the same bytes; without SOURCE_DATE_EPOCH the dates
  // are the font file's.
  args[5] = "b.ttf";
  ASSERT_EQ(RunProgram(dir, kEnv, args).exitCode, 0);
  EXPECT_EQ(dir.Read("a.ttf"), dir.Read("b.ttf"));
  // The first entry is the access time, the second the modification time.
  const timespec times[2] = {{1600000000, 0}, {1600000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.Path("K16X16.F00").c_str(), times, 0), 0);
  // With -u the variable is removed even if the test itself was started with it set.
  ASSERT_EQ(RunProgram(dir, kEnv,
                       {"-u", "SOURCE_DATE_EPOCH", MOJIKIT_FONT_BINARY, "export", "K16X16.F00",
                        "-o", "c.ttf"})
                .exitCode,
            0);
  const Outcome dated = RunProgram(dir, kPython, {dir.Path("names.py"), dir.Path("c.ttf")});
  const std::string fileDate = std::to_string(1600000000 + kSecondsFrom1904To1970);
  EXPECT_NE(dated.out.find("dates " + fileDate + " " + fileDate + "\n"), std::string::npos)
      << dated.out;
  // By default: the header's name in Japanese beside the file name, the style from the mark.
  EXPECT_NE(dated.out.find("3 0x409 1 K16X16 Negative\n"), std::string::npos) << dated.out;
  // Names 1 and 2 allow only the four basic styles. Negative is none of them, so name 1 holds
  // "K16X16 Negative" and names 16 and 17 keep family and style apart.
  EXPECT_NE(dated.out.find("3 0x409 16 K16X16\n"), std::string::npos) << dated.out;
  EXPECT_NE(dated.out.find("3 0x409 17 Negative\n"), std::string::npos) << dated.out;
  EXPECT_NE(dated.out.find("3 0x411 16 明朝\n"), std::string::npos) << dated.out;
}

TEST_F(SfntNamesTest, AFontAndItsTransformedFontAreToldApart) {
  SKIP_UNLESS_INSTALLED(kFcQuery, "fontconfig");
  TempFolder dir;
  dir.Write("K16X16.F00", FontBytes(Named({0x4C40, 0x442B})));
  ASSERT_EQ(RunTool(dir, {"K16X16.F00", "/N"}).exitCode, 0);  // writes K16X16.F0
  std::vector<std::string> seen;
  // Both files have the same stem, so the family comes out equal and only the style and full name
  // can differ. Adding .ttf to the full file name keeps the second export from overwriting the
  // first.
  for (const char* font : {"K16X16.F00", "K16X16.F0"}) {
    const std::string out = std::string(font) + ".ttf";
    ASSERT_EQ(RunFontTool(dir, {"export", font, "-o", out}).exitCode, 0);
    const Outcome q = RunProgram(
        dir, kFcQuery, {"--format=%{family[0]}|%{style[0]}|%{fullname[0]}\n", dir.Path(out)});
    ASSERT_EQ(q.exitCode, 0) << q.err;
    seen.push_back(q.out);
  }
  EXPECT_EQ(seen[0], "K16X16|Regular|K16X16\n");
  EXPECT_EQ(seen[1], "K16X16|Negative|K16X16 Negative\n");
}

}  // namespace
}  // namespace mojikit::test
