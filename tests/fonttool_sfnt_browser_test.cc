// The WOFF2 export in a web page drawn by headless Chromium (the sanitizer,
// HarfBuzz and Skia of a browser): a sentence at the strike size and twice
// it, and a column in vertical-rl with the turned 「 and the moved 、, each
// checked dot for dot on the screenshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/fonttool_text_support.h"

namespace mojikit::test {
namespace {

// Makes a test font, exports it to WOFF2, has Chromium draw it in a page and compares the
// screenshot with the font's own dots. The steps build on each other inside one temporary folder:
// F.F00 is exported to f.woff2, index.html names that file by a relative url, and the browser
// writes shot.png. Cell reads a character's square out of the picture in the '#' and '.' rows that
// Picture gives for a glyph. Turned and a shifted comma give the expected rows where vertical
// writing changes the glyph.
constexpr const char* kChromium = "/usr/bin/chromium";
constexpr const char* kEnv = "/usr/bin/env";
constexpr uint16_t kWidth = 16;
const std::u32string kSentence = U"日本語の文章です";
const std::u32string kColumn = U"「、日」";
// The double-size sentence is 8 * 32 = 256 pixels wide, so a column from 400 to 416 stays clear of
// it.
constexpr int kColumnLeft = 400;

// Each character's cell at `scale` pixels a dot from (left, top), its dots
// read back: '#' for a black pixel block, '.' for white, '?' for anything else.
std::vector<std::string> Cell(const GreyPng& shot, int left, int top, int scale) {
  std::vector<std::string> rows(kWidth, std::string(kWidth, '.'));
  for (int y = 0; y < kWidth; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int black = 0;
      int white = 0;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          const uint8_t v = shot.At(left + x * scale + dx, top + y * scale + dy);
          black += v == 0;
          white += v == 255;
        }
      }
      // A grey pixel counts for neither colour, so at scale 2 a block needs four equal pixels to
      // be read as a dot or as paper.
      rows[y][x] = black == scale * scale ? '#' : white == scale * scale ? '.' : '?';
    }
  }
  return rows;
}

// A quarter turn clockwise: the dot at row r, column c goes to row c, column 15 - r, so row 0,
// column 3 lands on row 3, column 15.
std::vector<std::string> Turned(const std::vector<std::string>& rows) {
  std::vector<std::string> out(kWidth, std::string(kWidth, '.'));
  for (int y = 0; y < kWidth; ++y) {
    for (int x = 0; x < kWidth; ++x) out[y][x] = rows[kWidth - 1 - x][y];
  }
  return out;
}

class SfntBrowser : public WithJisTable {};

TEST_F(SfntBrowser, ChromiumDrawsTheDotsAcrossAndDown) {
  SKIP_UNLESS_INSTALLED(kChromium, "chromium");
  FontImage font = SpeckledFont(*jis_, kWidth, kSentence + U"「」");
  // The comma is not among the characters given to SpeckledFont, so a block of 3 by 3 dots is set
  // here, low on the left, whose shift can be told exactly.
  const uint32_t comma = GlyphNumberOf(*jis_, U'、');
  for (int r = 12; r <= 14; ++r) {
    for (int c = 2; c <= 4; ++c) SetDot(font, comma, r, c);
  }
  TempFolder dir;
  dir.Write("F.F00", FontBytes(font));
  const Outcome exported = RunFontTool(dir, {"export", "F.F00", "-o", "f.woff2"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  std::string sentence;
  for (const char32_t c : kSentence) sentence += Utf8(c);
  std::string column;
  for (const char32_t c : kColumn) column += Utf8(c);
  // The stream is a temporary, closed at the end of the statement, so the page is complete before
  // the browser opens it.
  std::ofstream(dir.Path("index.html"))
      << "<!doctype html><html><head><meta charset=\"utf-8\"><style>\n"
      << "@font-face { font-family: Dots; src: url(f.woff2) format(\"woff2\"); }\n"
      << "html, body { margin: 0; background: #fff; }\n"
      << "div { font-family: Dots; color: #000; line-height: 1; white-space: nowrap;"
      << " position: absolute; left: 0; }\n"
      << "</style></head><body>\n"
      << "<div style=\"font-size: 16px; top: 0\">" << sentence << "</div>\n"
      << "<div style=\"font-size: 32px; top: 32px\">" << sentence << "</div>\n"
      << "<div style=\"font-size: 16px; top: 0; left: " << kColumnLeft
      << "px; writing-mode: vertical-rl\">" << column << "</div>\n"
      << "</body></html>\n";
  const std::string shot = dir.Path("shot.png");
  // A window well taller than the page: a small one draws only its top.
  std::vector<std::string> args = {kChromium,
                                   "--headless=new",
                                   "--disable-gpu",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + dir.Path("profile"),
                                   "--force-device-scale-factor=1",
                                   "--window-size=600,400",
                                   "--screenshot=" + shot,
                                   "file://" + dir.Path("index.html")};
  // Chromium does not start as root with its sandbox on. Position 2 is behind the program path and
  // --headless=new, as env needs the program first.
  if (geteuid() == 0) args.insert(args.begin() + 2, "--no-sandbox");
  const Outcome drawn = RunProgram(dir, kEnv, args);
  ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
  const GreyPng image = ReadGreyPng(shot);
  ASSERT_GE(image.width, 600u);
  // The cells read below end at x = 416 and y = 64, within these bounds.
  ASSERT_GE(image.height, 96u);
  for (const int scale : {1, 2}) {
    for (size_t i = 0; i < kSentence.size(); ++i) {
      SCOPED_TRACE(std::to_string(scale) + "x, character " + std::to_string(i));
      // The tops match the page's two lines: 0 for scale 1 and 32 for scale 2, where character 3
      // starts at x = 96.
      EXPECT_EQ(Cell(image, static_cast<int>(i) * kWidth * scale, (scale - 1) * 32, scale),
                Picture(font, GlyphNumberOf(*jis_, kSentence[i])));
    }
  }
  // The comma's block as vertical writing places it: 11 dots up and 9 to the right, from rows 12
  // to 14 and columns 2 to 4.
  std::vector<std::string> moved(kWidth, std::string(kWidth, '.'));
  for (int r = 1; r <= 3; ++r) {
    for (int c = 11; c <= 13; ++c) moved[r][c] = '#';
  }
  // In the order of kColumn; the kanji stays upright.
  const std::vector<std::vector<std::string>> down = {
      Turned(Picture(font, GlyphNumberOf(*jis_, U'「'))), moved,
      Picture(font, GlyphNumberOf(*jis_, U'日')),
      Turned(Picture(font, GlyphNumberOf(*jis_, U'」')))};
  for (size_t i = 0; i < down.size(); ++i) {
    SCOPED_TRACE("down, character " + std::to_string(i));
    EXPECT_EQ(Cell(image, kColumnLeft, static_cast<int>(i) * kWidth, 1), down[i]);
  }
}

}  // namespace
}  // namespace mojikit::test
