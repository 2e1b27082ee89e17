// The README's recipe for any bitmap font: a PCF, a BDF and a TrueType font
// imported, shadowed by mojikit, installed, found by fontconfig, and its
// glyph drawn by FreeType dot for dot as mojikit made it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

constexpr const char* kFcMatch = "/usr/bin/fc-match";
constexpr char32_t kA = U'亜';
constexpr uint16_t kJisOfA = 0x3021;

// The glyph of `c` as FreeType draws it at the font's first strike, in a box
// of `box` rows from the line's top; empty when it cannot.
std::vector<std::string> DrawnByFreeType(const std::string& path, char32_t c, int box) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<std::string> rows;
  if (FT_Init_FreeType(&library) != 0) return rows;
  if (FT_New_Face(library, path.c_str(), 0, &face) == 0 && face->num_fixed_sizes > 0 &&
      FT_Select_Size(face, 0) == 0 &&
      FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
    const FT_Bitmap& b = face->glyph->bitmap;
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    rows.assign(box, std::string(box, '.'));
    for (unsigned r = 0; r < b.rows; ++r) {
      for (unsigned x = 0; x < b.width; ++x) {
        if (!(b.buffer[r * b.pitch + x / 8] & (0x80 >> (x % 8)))) continue;
        const int y = ascent - face->glyph->bitmap_top + static_cast<int>(r);
        const int column = face->glyph->bitmap_left + static_cast<int>(x);
        if (y < 0 || y >= box || column < 0 || column >= box) return {};  // outside the box
        rows[y][column] = '#';
      }
    }
  }
  if (face != nullptr) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return rows;
}

struct Source {
  const char* label;
  std::vector<std::string> import;  // the import call, less -o
  uint16_t box;
};

class Recipe : public ::testing::TestWithParam<Source> {};

TEST_P(Recipe, AShadowFontForTheDesktop) {
  SKIP_UNLESS_INSTALLED(kShinonome16, "xfonts-shinonome");
  SKIP_UNLESS_INSTALLED(kIpaGothic, "fonts-ipafont-gothic");
  SKIP_UNLESS_INSTALLED(kFcMatch, "fontconfig");
  const Source& source = GetParam();
  TempFolder dir;
  TempFolder home;
  // The BDF is the PCF's, as mojikit-font writes it.
  ASSERT_EQ(RunFontTool(dir, {"import", kShinonome16, "-o", "P.F00"}).exitCode, 0);
  ASSERT_EQ(RunFontTool(dir, {"export", "P.F00", "-o", "shinonome.bdf"}).exitCode, 0);

  // Named ＳＨ, so that the shadow's mark goes third: one family, two styles.
  std::vector<std::string> import = source.import;
  const std::string name = "S" + std::to_string(source.box) + ".F00";
  import.insert(import.end(), {"-o", name, "--name", "2353", "2348"});
  const Outcome imported = RunFontTool(dir, import);
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  const Outcome shadow = RunTool(dir, {name, "/TS"});
  ASSERT_EQ(shadow.exitCode, 0) << shadow.err;
  const std::string shadowed = name.substr(0, name.size() - 1);
  const FontImage plain = FontIn(dir, name);
  const FontImage font = FontIn(dir, shadowed);
  ASSERT_EQ(font.Width(), source.box);
  const std::vector<std::string> dots = Picture(font, GlyphOfJis(font, kJisOfA));
  const std::vector<std::string> plainDots = Picture(plain, GlyphOfJis(plain, kJisOfA));
  EXPECT_NE(dots, plainDots) << "no shadow";

  const std::vector<std::string> env = {"-u",
                                        "XDG_DATA_HOME",
                                        "-u",
                                        "XDG_CONFIG_HOME",
                                        "-u",
                                        "XDG_CACHE_HOME",
                                        "HOME=" + home.path()};
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), env.begin(), env.end());
    return RunProgram(dir, "/usr/bin/env", args);
  };
  const Outcome install = run({MOJIKIT_FONT_BINARY, "install", name, shadowed});
  ASSERT_EQ(install.exitCode, 0) << install.err;
  EXPECT_EQ(install.out, "SH\n");
  for (const auto& [style, expected] :
       {std::pair{"Shadow", dots}, std::pair{"Regular", plainDots}}) {
    const Outcome match =
        run({kFcMatch, "-f", "%{family[0]}\n%{file}", "SH:style=" + std::string(style)});
    ASSERT_EQ(match.exitCode, 0) << match.err;
    ASSERT_EQ(match.out.rfind("SH\n", 0), 0u) << match.out;
    const std::string file = match.out.substr(3);
    EXPECT_EQ(file, home.path() + "/.local/share/fonts/mojikit/SH-" + style + ".ttf");
    EXPECT_EQ(DrawnByFreeType(file, kA, source.box), expected) << file;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, Recipe,
    ::testing::Values(Source{"Pcf", {"import", kShinonome16}, 16},
                      Source{"Bdf", {"import", "shinonome.bdf"}, 16},
                      Source{"TrueType", {"import", kIpaGothic, "--size", "24"}, 24}),
    [](const auto& info) { return std::string(info.param.label); });

// The other transforms of the recipe on the 16-dot PCF: turned, outlined and
// given depth, each installed on its own and drawn as mojikit made it.
TEST(RecipeTransforms, EachInstallsAsMojikitMadeIt) {
  SKIP_UNLESS_INSTALLED(kShinonome16, "xfonts-shinonome");
  SKIP_UNLESS_INSTALLED(kFcMatch, "fontconfig");
  TempFolder dir;
  ASSERT_EQ(
      RunFontTool(dir, {"import", kShinonome16, "-o", "S.F00", "--name", "2353", "2348"}).exitCode,
      0);
  for (const char* operation : {"/R", "/T", "/T3"}) {
    std::remove(dir.Path("S.F0").c_str());
    const Outcome made = RunTool(dir, {"S.F00", operation});
    ASSERT_EQ(made.exitCode, 0) << operation << made.err;
    const FontImage font = FontIn(dir, "S.F0");
    const std::vector<std::string> dots = Picture(font, GlyphOfJis(font, kJisOfA));
    TempFolder home;
    auto run = [&](std::vector<std::string> args) {
      args.insert(args.begin(), {"-u", "XDG_DATA_HOME", "-u", "XDG_CONFIG_HOME", "-u",
                                 "XDG_CACHE_HOME", "HOME=" + home.path()});
      return RunProgram(dir, "/usr/bin/env", args);
    };
    const Outcome install = run({MOJIKIT_FONT_BINARY, "install", "S.F0"});
    ASSERT_EQ(install.exitCode, 0) << operation << install.err;
    EXPECT_EQ(install.out, "SH\n") << operation;
    // "installed 'S.F0' as SH STYLE: FILE"
    const std::string as = "installed 'S.F0' as SH ";
    const size_t at = install.err.find(as);
    ASSERT_NE(at, std::string::npos) << install.err;
    const size_t colon = install.err.find(": ", at);
    const std::string style = install.err.substr(at + as.size(), colon - at - as.size());
    const std::string file =
        install.err.substr(colon + 2, install.err.find('\n', colon) - colon - 2);
    const Outcome match = run({kFcMatch, "-f", "%{file}", "SH:style=" + style});
    EXPECT_EQ(match.out, file) << operation;
    EXPECT_EQ(DrawnByFreeType(file, kA, 16), dots) << operation;
  }
}

}  // namespace
}  // namespace mojikit::test
