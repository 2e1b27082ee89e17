// specimen: the page as text (names escaped, no script, only the font beside
// it), and as headless Chromium draws it: the glyphs dot for dot at 1x, 2x
// and 3x, across and down.
#include <gtest/gtest.h>

#include <filesystem>

#include "fonttool/font_page.h"
#include "fonttool/jis_unicode.h"
#include "tests/font_fixture.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

// Checks the specimen page in three ways: HTML built in memory, the specimen command run on
// made-up fonts, and a browser screenshot searched for glyph dots. SmallPage feeds the two tests
// of the HTML text, while the others start the binary in a temporary folder of their own, so no
// test depends on another. In the browser test the expected dots come from the imported font, and
// PlacesDrawn counts where the screenshot shows them. That test is skipped unless Chromium and the
// Shinonome font are installed.
constexpr const char* kChromium = "/usr/bin/chromium";

// The names and the licence URL hold markup and a script on purpose, so that a missing escape
// shows up in the HTML.
SpecimenPage SmallPage() {
  SpecimenPage page;
  page.family = "Tanuki <script>alert(1)</script>";
  page.style = "Shadow & \"Depth\"";
  page.version = "1.0";
  page.copyright = "Copyright 2026 <b>Tanuki</b>";
  page.license = "Free to use.";
  page.licenseUrl = "javascript:alert(1)";
  page.boxes = {16, 24};
  page.fontFile = "Tanuki.woff2";
  // The row is the high byte less 0x20, so these cells lie in rows 1, 16, 24 and 44; the grid test
  // looks for just those headings.
  page.cells = {{0x2122, U'、'}, {0x3021, U'亜'}, {0x3863, U'吾'}, {0x4C35, U'名'}};
  return page;
}

TEST(SpecimenPage, NamesAreTextAndNothingRunsOrIsFetched) {
  const std::string html = SpecimenHtml(SmallPage());
  EXPECT_EQ(html.find("<script"), std::string::npos);
  // The quote at the end of the search makes it match an attribute value; the URL may still stand
  // on the page as plain text.
  EXPECT_EQ(html.find("javascript:alert(1)\""), std::string::npos) << "a link of the licence URL";
  EXPECT_NE(html.find("Tanuki &lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("Shadow &amp; &quot;Depth&quot;"), std::string::npos);
  EXPECT_NE(html.find("Copyright 2026 &lt;b&gt;Tanuki&lt;/b&gt;"), std::string::npos);
  EXPECT_NE(html.find("content=\"default-src 'none'; font-src 'self' file:;"), std::string::npos);
  EXPECT_NE(html.find("src: url(\"Tanuki.woff2\") format(\"woff2\")"), std::string::npos);
  // Every URL the page names is the font beside it.
  for (size_t at = html.find("url("); at != std::string::npos; at = html.find("url(", at + 1)) {
    // 19 is the length of url("Tanuki.woff2"), so a longer or different address fails here.
    EXPECT_EQ(html.compare(at, 19, "url(\"Tanuki.woff2\")"), 0) << html.substr(at, 40);
  }
  EXPECT_EQ(html.find("http:"), std::string::npos);
  EXPECT_EQ(html.find("https:"), std::string::npos);
}

TEST(SpecimenPage, EverySizeTheSampleAndTheGrid) {
  const SpecimenPage page = SmallPage();
  // The sample keeps an order of its own, not that of the cells, and 亜 is in the font but not in
  // the sample.
  EXPECT_EQ(SampleText(page), U"吾名、") << "only what the font has";
  const std::string html = SpecimenHtml(page);
  // Boxes of 16 and 24 at one, two and three times their size give 16, 32, 48 and 24, 48, 72; 48
  // comes from both.
  for (const char* size : {"16px", "32px", "48px", "24px", "72px"}) {
    EXPECT_NE(html.find("style=\"font-size:" + std::string(size) + "\">吾名、</p>"),
              std::string::npos)
        << size;
  }
  EXPECT_NE(html.find("class=\"f down\""), std::string::npos);
  EXPECT_NE(html.find("<span class=\"f\" style=\"font-size:24px\">亜</span><small>3021</small>"),
            std::string::npos);
  // 3070 is expected although no cell lies there: the table of a row with one glyph still goes on
  // past it.
  for (const char* row : {"<h3>Row 1</h3>", "<h3>Row 16</h3>", "<h3>Row 24</h3>", "<h3>Row 44</h3>",
                          "<th>3020</th>", "<th>3070</th>"}) {
    EXPECT_NE(html.find(row), std::string::npos) << row;
  }
  EXPECT_EQ(html.find("<h3>Row 2</h3>"), std::string::npos) << "a row without glyphs";
}

// Two boxes of one typeface: one WOFF2 with a strike for each, and every
// size of both on the page.
TEST(SpecimenCall, FontsOfTwoBoxesMakeOnePage) {
  TempFolder dir;
  // g counts from 0 and glyphs from 1. Glyph 1411 is 0x3021, (16 - 1) * 94 + 1, and gets ink
  // (0x00) where b is odd; the other glyphs are blank paper.
  auto ink = [](uint32_t g, uint32_t b) -> uint8_t { return g + 1 == 1411 && b % 2 ? 0x00 : 0xFF; };
  dir.Write("K16X16.F00", MakeFont(16, 1500, kFullLayout, ink));
  dir.Write("K24X24.F00", MakeFont(24, 1500, kFullLayout, ink));
  const Outcome o = RunFontTool(dir, {"specimen", "K16X16.F00", "K24X24.F00", "-o", "page"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.err.find("strikes of 16, 24 pixels"), std::string::npos) << o.err;
  const std::vector<uint8_t> bytes = dir.Read("page/index.html");
  const std::string html(bytes.begin(), bytes.end());
  EXPECT_NE(html.find("<dd>16px, 24px</dd>"), std::string::npos);
  for (const char* size : {"16px", "48px", "24px", "72px"}) {
    EXPECT_NE(html.find("<p class=\"f\" style=\"font-size:" + std::string(size) + "\">"),
              std::string::npos)
        << size;
  }
  EXPECT_NE(html.find("style=\"font-size:24px\">亜</span><small>3021</small>"), std::string::npos);
}

TEST(SpecimenCall, FailuresLeaveNothing) {
  TempFolder dir;
  dir.Write("K16X16.F00", MakeFont(16, 1500));
  dir.Write("notes.txt", {'h', 'i', '\n'});
  // Exit code 1 is for a job that fails, 2 for a command line that is incomplete.
  const FailingCall calls[] = {
      {"no such font", {"specimen", "missing.F00", "-o", "page"}, 1, "missing.F00"},
      {"not a font", {"specimen", "notes.txt", "-o", "page"}, 1, "notes.txt"},
      {"no folder given", {"specimen", "K16X16.F00"}, 2, "specimen needs an output"},
      {"two fonts of one box",
       {"specimen", "K16X16.F00", "K16X16.F00", "-o", "page"},
       1,
       "have the same box"},
  };
  for (const FailingCall& c : calls) ExpectFailsCleanly(dir, c);
}

// Where the dots of a glyph, each `scale` pixels square, are drawn exactly:
// black ink and white paper over the whole box.
int PlacesDrawn(const GreyPng& png, const std::vector<std::string>& dots, uint32_t scale) {
  const uint32_t n = static_cast<uint32_t>(dots.size()) * scale;
  // (r0, c0) becomes the first ink dot of the glyph. The glyph must have one, since the search for
  // it has no other end.
  uint32_t r0 = 0;
  uint32_t c0 = 0;
  while (dots[r0].find('#') == std::string::npos) ++r0;
  c0 = static_cast<uint32_t>(dots[r0].find('#'));
  int found = 0;
  // Adding n on the left keeps the unsigned sum from wrapping when the picture is smaller than the
  // glyph.
  for (uint32_t y = 0; y + n <= png.height; ++y) {
    for (uint32_t x = 0; x + n <= png.width; ++x) {
      // Most places fail on this one pixel, which spares the full comparison of n x n pixels.
      if (png.At(x + c0 * scale, y + r0 * scale) >= 128) continue;
      bool same = true;
      for (uint32_t r = 0; r < n && same; ++r) {
        for (uint32_t c = 0; c < n && same; ++c) {
          // Dividing by the scale turns a pixel into its dot: at scale 3, pixels 3 to 5 belong to
          // dot 1.
          same = (png.At(x + c, y + r) < 128) == (dots[r / scale][c / scale] == '#');
        }
      }
      if (same) {
        ++found;
        // With the loop's own step, the search goes on right after the glyph: a match at 100 with
        // n = 32 continues at 132.
        x += n - 1;
      }
    }
  }
  return found;
}

TEST(SpecimenInChromium, TheGlyphsDotForDot) {
  SKIP_UNLESS_INSTALLED(kChromium, "chromium");
  SKIP_UNLESS_INSTALLED(kShinonome16, "xfonts-shinonome");
  TempFolder dir;
  ASSERT_EQ(RunFontTool(dir, {"import", kShinonome16, "-o", "K16X16.F00"}).exitCode, 0);
  const Outcome made = RunFontTool(dir, {"specimen", "K16X16.F00", "-o", "page"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  EXPECT_EQ(made.out, "");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path("page"))) {
    files.push_back(entry.path().filename().string());
  }
  // The checks below need the font first, so its name must sort before index.html.
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1], "index.html");
  EXPECT_EQ(files[0].substr(files[0].size() - 6), ".woff2");

  // A scale factor of 1 makes a CSS pixel one picture pixel, which the exact counts below rely on.
  const Outcome shot =
      RunProgram(dir, "/usr/bin/env",
                 {"HOME=" + dir.path(), kChromium, "--headless", "--no-sandbox", "--disable-gpu",
                  "--hide-scrollbars", "--force-device-scale-factor=1",
                  "--user-data-dir=" + dir.Path("profile"), "--window-size=1200,1400",
                  "--screenshot=" + dir.Path("shot.png"), "file://" + dir.Path("page/index.html")});
  ASSERT_EQ(shot.exitCode, 0) << shot.err;
  const GreyPng png = ReadGreyPng(dir.Path("shot.png"));
  ASSERT_EQ(png.width, 1200u);

  const Expected<JisUnicode> jis = JisUnicode::Load();
  ASSERT_TRUE(jis.ok()) << jis.error();
  const FontImage font = FontIn(dir, "K16X16.F00");
  const std::vector<std::string> dots = Picture(font, GlyphOfJis(font, *jis.value().ToJis(U'吾')));
  // The sizes at 1x (and the grid, where it is in the picture) and 3x; at 2x
  // the size line, across and down.
  EXPECT_GE(PlacesDrawn(png, dots, 1), 1);
  EXPECT_EQ(PlacesDrawn(png, dots, 2), 3);
  EXPECT_EQ(PlacesDrawn(png, dots, 3), 1);

  // Down, 「 is its vertical form: the glyph a quarter turn clockwise.
  const std::vector<std::string> bracket =
      Picture(font, GlyphOfJis(font, *jis.value().ToJis(U'「')));
  // The turn writes into a copy because it still reads the dots it would overwrite. With n = 16,
  // turned[0][0] is bracket[15][0]: the bottom left dot goes to the top left.
  std::vector<std::string> turned = bracket;
  const size_t n = bracket.size();
  for (size_t r = 0; r < n; ++r) {
    for (size_t c = 0; c < n; ++c) turned[r][c] = bracket[n - 1 - c][r];
  }
  EXPECT_EQ(PlacesDrawn(png, turned, 2), 1);
}

}  // namespace
}  // namespace mojikit::test
