// Glyphs out to images and back, copied between fonts, and the picture of a
// diff, through the binary; and every way these calls fail.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "font/font_header.h"
#include "fonttool/command_line.h"
#include "fonttool/diff.h"
#include "fonttool/glyph_codes.h"
#include "fonttool/glyph_images.h"
#include "fonttool/glyph_lookup.h"
#include "tests/font_fixture.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

// Runs export, import-glyphs, copy and diff on fonts made in a temporary folder, then compares the
// fonts, images and messages with what each call should give. Expected glyphs are built in memory
// with SetDot or taken from the bytes as they were before the call. MakePng and this helper make
// the input images, and ReadRgbPng reads back the picture that diff draws. The command line is
// tested apart, by calling the parser directly. The failing calls are a table run as one
// parameterized test, which builds the same folder afresh for each entry.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A PNG made here through libpng's own writer: grey, or grey and alpha.
std::vector<uint8_t> MakePng(uint32_t width, uint32_t height, bool alpha,
                             const std::vector<uint8_t>& pixels) {
  // libpng wants the structure zeroed and its version set before the first call, or it refuses the
  // image.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  // With alpha a pixel takes two bytes, grey then alpha, so pixels must hold 2 * width * height
  // bytes; without it, half of that.
  image.format = alpha ? PNG_FORMAT_GA : PNG_FORMAT_GRAY;
  png_alloc_size_t size = 0;
  // A null buffer makes libpng only work out the size, which the second call then needs as the
  // room it has. The row stride of 0 means rows without padding.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  EXPECT_NE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr), 0);
  out.resize(size);
  return out;
}

// An image of width 0 stands for a file that could not be read, so check the size before asking
// for a pixel.
struct Rgba {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;  // R, G, B
  Rgb At(uint32_t x, uint32_t y) const {
    // size_t{y} widens the product before it can overflow 32 bits. In a picture 10 wide, the pixel
    // at x = 2, y = 1 starts at byte 3 * 12 = 36. Nothing checks the range.
    const size_t i = 3 * (size_t{y} * width + x);
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
};

Rgba ReadRgbPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Rgba png;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return png;
  // Set after the header is read and before the size is taken: it asks libpng to convert to three
  // bytes a pixel, and PNG_IMAGE_SIZE counts by it.
  image.format = PNG_FORMAT_RGB;
  png.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, png.pixels.data(), 0, nullptr)) return {};
  png.width = image.width;
  png.height = image.height;
  return png;
}

TEST(GlyphImages, ExportAndImportGiveTheSameFontByteForByte) {
  const struct {
    const char* format;
    uint8_t layout;
    uint32_t glyphs;
    size_t extra;  // bytes of a partial last glyph
    // How many files the export must write. Of 9000 glyphs only 94 * 94 = 8836 have a code to be
    // named by; the other 164 get no image.
    size_t images;
  } cases[] = {
      {"png", kFullLayout, 200, 0, 200},
      {"pbm", kFullLayout, 200, 0, 200},
      {"png", 0, 300, 11, 300},                // the compact layout; a partial glyph is left out
      {"pbm", kFullLayout, 9000, 0, 94 * 94},  // glyphs past the code grid have no name
  };
  for (const auto& c : cases) {
    TempFolder dir;
    std::vector<uint8_t> bytes = MakeFont(16, c.glyphs, c.layout);
    // 11 bytes are too few for a 16 x 16 glyph, which takes 32. They must still be there when the
    // font is compared at the end.
    bytes.insert(bytes.end(), c.extra, 0x5A);
    dir.Write("F.F00", bytes);
    const Outcome out = RunFontTool(dir, {"export", "F.F00", "-o", "img", "--format", c.format});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path("img")), {}),
              static_cast<long>(c.images))
        << c.format;
    const FontImage font = FontIn(dir, "F.F00");
    // 2121 is the first code, glyph 1 in both layouts, so one check fits all the cases.
    const std::string first = dir.Path(std::string("img/2121.") + c.format);
    const Expected<std::vector<uint8_t>> image = ReadFileBytes(first, uint64_t{1} << 20);
    ASSERT_TRUE(image.ok()) << image.error();
    const Expected<InkImage> ink = ReadInkImage(image.value(), kDefaultThreshold, first);
    ASSERT_TRUE(ink.ok()) << ink.error();
    ASSERT_EQ(ink.value().width, 16u);
    // The dots are compared one by one because the round trip alone would also pass if export and
    // import both mirrored or inverted the glyph.
    for (int r = 0; r < 16; ++r) {
      for (int x = 0; x < 16; ++x) {
        ASSERT_EQ(ink.value().ink[r * 16 + x], DotIsInk(font, 1, r, x)) << r << "," << x;
      }
    }
    const Outcome in = RunFontTool(dir, {"import-glyphs", "F.F00", "img"});
    ASSERT_EQ(in.exitCode, 0) << in.err;
    // Every image is read, yet none differs from the glyph it came from, so the count of changes
    // must be 0.
    EXPECT_NE(in.err.find(std::to_string(c.images) + " glyph images taken, 0 glyphs changed"),
              std::string::npos)
        << in.err;
    EXPECT_EQ(dir.Read("F.F00"), bytes) << c.format;
  }
}

// Images as an image editor may save them: grey, with alpha, plain netpbm.
TEST(GlyphImages, EditedImagesOfEveryKindGoBackIn) {
  // 8 x 8 pixels, a byte each: 255 is paper and index 9 is row 1, column 1. The value 100 lies
  // between the two thresholds tried, so it tells whether --threshold is obeyed.
  std::vector<uint8_t> grey(64, 255);
  grey[0] = 100;  // ink at the default threshold, paper at 90
  grey[9] = 0;
  // Two bytes a pixel: indexes 0 and 1 are the grey and alpha of the first pixel, 2 and 3 those of
  // the second.
  std::vector<uint8_t> alpha(128, 255);
  alpha[0] = 0;  // black and opaque: ink
  alpha[2] = 0;  // black but transparent: paper
  alpha[3] = 0;
  const struct {
    const char* label;
    const char* name;
    std::vector<uint8_t> image;
    std::vector<std::string> extra;
    // Row and column of each dot that must be ink; any other dot of the glyph must be paper.
    std::vector<std::pair<int, int>> ink;
  } cases[] = {
      {"grey PNG", "2122.png", MakePng(8, 8, false, grey), {}, {{0, 0}, {1, 1}}},
      {"grey PNG, lower threshold",
       "2122.png",
       MakePng(8, 8, false, grey),
       {"--threshold", "90"},
       {{1, 1}}},
      {"grey and alpha PNG", "2122.png", MakePng(8, 8, true, alpha), {}, {{0, 0}}},
      {"plain PBM",
       "2122.pbm",
       Bytes("P1\n# edited\n8 8\n10000000\n0 0 0 0 0 0 0 1\n"
             "00000000\n00000000\n00000000\n00000000\n00000000\n"
             "00000000\n"),
       {},
       {{0, 0}, {1, 7}}},
      {"raw PGM",
       "2122.pgm",
       [] {
         // The largest value here is 15, not 255, so the reader must scale: 3 of 15 is about 51 of
         // 255, which is ink, and 15 is white.
         std::vector<uint8_t> p = Bytes("P5 8 8 15\n");
         std::vector<uint8_t> raster(64, 15);
         raster[63] = 3;
         p.insert(p.end(), raster.begin(), raster.end());
         return p;
       }(),
       {},
       {{7, 7}}},
      {"plain PGM",
       "2122.pgm",
       Bytes("P2 8 8 255\n" + std::string("0 ") +
             [] {
               // With the "0 " before it this makes the 64 values of the image, only the first of
               // them dark.
               std::string rest;
               for (int i = 1; i < 64; ++i) rest += "255 ";
               return rest;
             }()),
       {},
       {{0, 0}}},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    const std::vector<uint8_t> bytes = MakeFont(8, 5, kFullLayout);
    dir.Write("F.F00", bytes);
    dir.Write(c.name, c.image);
    std::vector<std::string> args = {"import-glyphs", "F.F00", c.name};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Outcome o = RunFontTool(dir, args);
    ASSERT_EQ(o.exitCode, 0) << c.label << ": " << o.err;
    const FontImage font = FontIn(dir, "F.F00");
    // A blank font of one glyph takes the expected dots. It is compared with glyph 2, which is
    // 2122 in the full layout, so ink left over from the old glyph would show too.
    FontImage expected = MakeFontImage(8, true, 1);
    for (const auto& [r, x] : c.ink) SetDot(expected, 1, r, x);
    EXPECT_EQ(Picture(font, 2), Picture(expected, 1)) << c.label;
    for (const uint32_t n : {1u, 3u, 4u, 5u}) {  // the others as they were
      // The glyphs start at byte 64 and take 8 bytes each, so glyph 3 is at 64 + 8 * 2 = 80.
      EXPECT_TRUE(std::equal(font.Glyph(n), font.Glyph(n) + 8, bytes.begin() + 64 + 8 * (n - 1)))
          << c.label << " glyph " << n;
    }
  }
}

TEST(GlyphImages, ExportIntoAFolderKeepsWhatIsThere) {
  TempFolder dir;
  dir.Write("F.F00", MakeFont(16, 10));
  std::filesystem::create_directory(dir.Path("img"));
  dir.Write("img/notes.txt", Bytes("mine"));
  // This is no PNG: had the export left it in place, the import further down would fail on it.
  dir.Write("img/2121.png", Bytes("old"));
  const Outcome o = RunFontTool(
      dir, {"export", "F.F00", "-o", "img", "--format", "png", "--glyphs", "0x2121-0x2122"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  // No temporary folder may be left beside the target.
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"F.F00", "img"}));
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path("img"))) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"2121.png", "2122.png", "notes.txt"}));
  // The folder is filled, not replaced, so a file that is no part of the export keeps its content.
  EXPECT_EQ(dir.Read("img/notes.txt"), Bytes("mine"));
  // The text file in the folder is passed over on the way back.
  const Outcome in = RunFontTool(dir, {"import-glyphs", "F.F00", "img"});
  ASSERT_EQ(in.exitCode, 0) << in.err;
  EXPECT_NE(in.err.find("1 files not named by a JIS code were passed over"), std::string::npos);
}

TEST(CopyCall, GlyphsGoToTheirCellsOrFromTo) {
  const struct {
    const char* label;
    uint8_t srcLayout;
    uint8_t dstLayout;
    std::vector<std::string> args;
    // The cells that must arrive, and by the count of inked glyphs below, the only ones.
    std::vector<std::pair<uint16_t, uint16_t>> moved;  // JIS in SRC, JIS in DST
  } cases[] = {
      {"same cells",
       kFullLayout,
       kFullLayout,
       {"--glyphs", "0x3021-0x3023"},
       {{0x3021, 0x3021}, {0x3022, 0x3022}, {0x3023, 0x3023}}},
      {"to another row",
       kFullLayout,
       kFullLayout,
       {"--glyphs", "0x3021-0x3022", "--to", "0x3121"},
       {{0x3021, 0x3121}, {0x3022, 0x3122}}},
      {"by character", kFullLayout, kFullLayout, {"--glyphs", "U+4E9C"}, {{0x3021, 0x3021}}},
      // Compact glyphs 109 and 110 are 0x223A and 0x223B, with the holes before them skipped.
      {"compact into full",
       0,
       kFullLayout,
       {"--glyphs", "0x222E-0x223A"},
       {{0x222E, 0x222E}, {0x223A, 0x223A}}},
      {"full into compact, to",
       kFullLayout,
       0,
       {"--glyphs", "0x2421-0x2422", "--to", "0x2521"},
       {{0x2421, 0x2521}, {0x2422, 0x2522}}},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    // 3000 glyphs reach past the furthest target, 0x3122, which is glyph 16 * 94 + 2 = 1506 in the
    // full layout.
    const std::vector<uint8_t> src = MakeFont(16, 3000, c.srcLayout);
    // The target starts as blank paper, so any glyph with ink in it afterwards was copied.
    std::vector<uint8_t> dst =
        MakeFont(16, 3000, c.dstLayout, [](uint32_t, uint32_t) { return 0xFF; });
    dst.insert(dst.end(), 7, 0x33);  // a partial glyph that must stay as short
    dir.Write("S.F00", src);
    dir.Write("D.F00", dst);
    std::vector<std::string> args = {"copy", "S.F00", "D.F00"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = RunFontTool(dir, args);
    ASSERT_EQ(o.exitCode, 0) << c.label << ": " << o.err;
    EXPECT_EQ(dir.Read("D.F00").size(), dst.size()) << c.label;
    const FontImage s = FontIn(dir, "S.F00");
    const FontImage d = FontIn(dir, "D.F00");
    uint32_t inked = 0;
    // This works as a count of copies only because the source glyphs in the ranges have ink. The
    // range 0x222E-0x223A spans 13 codes but counts as 2, since the 11 codes between its ends have
    // no glyph in the compact source.
    for (uint32_t n = 1; n <= d.WholeGlyphs(); ++n) inked += !IsPaper(d, n);
    EXPECT_EQ(inked, c.moved.size()) << c.label;  // nothing else was touched
    for (const auto& [from, into] : c.moved) {
      // The glyph number is looked up in each font by itself, because one code can have different
      // numbers in the two layouts.
      EXPECT_EQ(Picture(d, GlyphOfJis(d, into)), Picture(s, GlyphOfJis(s, from)))
          << c.label << " " << std::hex << from;
    }
  }
}

TEST(DiffCall, ThePictureMarksTheDotsThatDiffer) {
  TempFolder dir;
  FontImage a = MakeFontImage(16, true, 1500);
  SetDot(a, 3, 2, 2);  // in both
  SetDot(a, 1411, 0, 0);
  // Dots set before this copy are in both fonts; those set after it are in one only.
  FontImage b = a;
  SetDot(a, 3, 4, 5);       // only in A
  SetDot(b, 3, 10, 11);     // only in B
  // This byte covers dots 0 to 7 of the first row, of which only (0, 0) had ink, so a single dot
  // differs.
  b.Glyph(1411)[0] = 0xFF;  // (0, 0) only in A
  dir.Write("A.F00", FontBytes(a));
  dir.Write("B.F00", FontBytes(b));
  const Outcome o = RunFontTool(dir, {"diff", "A.F00", "B.F00", "--png", "d.png", "--scale", "2"});
  // Like the diff of the shell, 1 means that the fonts differ and is no failure; two equal fonts
  // give 0, as the last call shows.
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_NE(o.out.find("2 of 1500 glyphs compared differ\ndrawn in d.png\n"), std::string::npos)
      << o.out;
  const Rgba png = ReadRgbPng(dir.Path("d.png"));
  // 16 dots at 2 pixels each.
  const uint32_t cell = 32;
  // The two glyphs that differ stand side by side in one row. Each takes three panels of 32 pixels
  // with two gaps between them, and a wider gap follows each glyph and opens the row.
  ASSERT_EQ(png.width, kDiffGap + 2 * (3 * cell + 2 * kDiffPanelGap + kDiffGap));
  ASSERT_EQ(png.height, kDiffGap + cell + kDiffGap);
  // Gives the colour of one dot of a panel. Row 4, column 5 is read 8 pixels down and 10 across
  // from the panel's origin, and the pixel diagonally next to it must match.
  auto dot = [&](size_t index, DiffPanel panel, int row, int column) {
    const DiffPoint at = DiffPanelOrigin(16, 2, index, panel);
    const Rgb c = png.At(at.x + 2 * column, at.y + 2 * row);
    EXPECT_EQ(png.At(at.x + 2 * column + 1, at.y + 2 * row + 1), c);  // scaled: 2 x 2 pixels
    return c;
  };
  const struct {
    // The place among the glyphs that differ, not the glyph number: 0 is glyph 3 and 1 is glyph
    // 1411.
    size_t index;
    DiffPanel panel;
    int row;
    int column;
    Rgb colour;
  } dots[] = {
      {0, DiffPanel::A, 2, 2, kDiffInk},        {0, DiffPanel::B, 2, 2, kDiffInk},
      {0, DiffPanel::Both, 2, 2, kDiffInk},     {0, DiffPanel::A, 4, 5, kDiffInk},
      {0, DiffPanel::B, 4, 5, kDiffPaper},      {0, DiffPanel::Both, 4, 5, kDiffOnlyA},
      {0, DiffPanel::A, 10, 11, kDiffPaper},    {0, DiffPanel::B, 10, 11, kDiffInk},
      {0, DiffPanel::Both, 10, 11, kDiffOnlyB}, {0, DiffPanel::Both, 0, 0, kDiffPaper},
      {1, DiffPanel::A, 0, 0, kDiffInk},        {1, DiffPanel::B, 0, 0, kDiffPaper},
      {1, DiffPanel::Both, 0, 0, kDiffOnlyA},   {1, DiffPanel::Both, 15, 15, kDiffPaper},
  };
  for (const auto& d : dots) {
    EXPECT_EQ(dot(d.index, d.panel, d.row, d.column), d.colour)
        << "glyph " << d.index << " panel " << static_cast<int>(d.panel) << " dot " << d.row << ","
        << d.column;
  }
  // Between the panels: the background.
  const DiffPoint b0 = DiffPanelOrigin(16, 2, 0, DiffPanel::B);
  // One pixel left of panel B lies in the gap after panel A.
  EXPECT_EQ(png.At(b0.x - 1, b0.y), kDiffBackground);
  // Counting every pixel: red and green only where the dots differ.
  uint32_t red = 0;
  // The table above looks at chosen dots; counting over the whole picture also catches a mark
  // where none belongs.
  uint32_t green = 0;
  for (uint32_t y = 0; y < png.height; ++y) {
    for (uint32_t x = 0; x < png.width; ++x) {
      red += png.At(x, y) == kDiffOnlyA;
      green += png.At(x, y) == kDiffOnlyB;
    }
  }
  // Two dots are only in A, (4, 5) of glyph 3 and (0, 0) of glyph 1411, and one is only in B. Each
  // is 2 x 2 pixels, so 8 are red and 4 green.
  EXPECT_EQ(red, 2u * 4);
  EXPECT_EQ(green, 1u * 4);

  const Outcome same = RunFontTool(dir, {"diff", "A.F00", "A.F00", "--png", "e.png"});
  EXPECT_EQ(same.exitCode, 0);
  EXPECT_NE(same.out.find("no glyph differs: nothing drawn\n"), std::string::npos);
  // With nothing to draw no file is made, even though --png named one.
  EXPECT_FALSE(dir.Exists("e.png"));
}

TEST(GlyphExchangeCommandLine, OptionsAndWrongCalls) {
  // The parser gets the arguments without a program name, and the fonts named here do not exist:
  // only the reading of the call is tested.
  const ParsedCall exported =
      ParseCall({"export", "F", "-o", "d", "--format", "pbm", "--glyphs", "0x3021-0x3030"});
  ASSERT_EQ(exported.kind, ParsedCall::Kind::Run) << exported.text;
  EXPECT_EQ(exported.invocation.imageFormat, GlyphImageFormat::Pbm);
  // One option is given with an equals sign and the other with a space; both forms must work.
  const ParsedCall copy = ParseCall({"copy", "S", "D", "--glyphs=1-5", "--to", "U+4E9C"});
  ASSERT_EQ(copy.kind, ParsedCall::Kind::Run) << copy.text;
  EXPECT_EQ(copy.invocation.to, (GlyphRef{GlyphRef::Kind::Unicode, 0x4E9C}));
  const ParsedCall import = ParseCall(
      {"import", "s.ttc", "-o", "F", "--size", "24", "--face", "3", "--baseline-shift", "-2"});
  ASSERT_EQ(import.kind, ParsedCall::Kind::Run) << import.text;
  EXPECT_EQ(import.invocation.face, 3u);
  // The value -2 starts with a dash and must still be taken as a number, not as another option.
  EXPECT_EQ(import.invocation.baselineShift, -2);

  const struct {
    std::vector<std::string> args;
    // A part of the message is enough, so the rest of its wording may change.
    std::string expected;
  } wrong[] = {
      {{"export", "F", "-o", "d.bdf", "--glyphs", "1-2"}, "--glyphs goes with --format png"},
      {{"export", "F", "-o", "d", "--format", "png", "--encoding", "unicode"},
       "--encoding is not for glyph images"},
      {{"copy", "S", "D"}, "copy needs the glyphs to copy: --glyphs RANGE"},
      {{"copy", "S", "--glyphs", "1"}, "copy needs two fonts"},
      {{"copy", "S", "D", "--glyphs", "1", "--to", "x"}, "--to wants one glyph"},
      {{"import-glyphs", "F"}, "import-glyphs needs a font and image folders or files"},
      {{"import-glyphs", "F", "d", "--threshold", "0"}, "--threshold must be"},
      {{"import", "S", "-o", "F", "--face", "-1"}, "--face must be"},
      {{"import", "S", "-o", "F", "--baseline-shift", "81"}, "--baseline-shift must be"},
      {{"diff", "A", "B", "--png"}, "--png needs a value"},
  };
  for (const auto& c : wrong) {
    const ParsedCall p = ParseCall(c.args);
    EXPECT_EQ(p.kind, ParsedCall::Kind::Wrong) << c.expected;
    EXPECT_NE(p.text.find(c.expected), std::string::npos) << p.text;
  }
}

// Takes one entry of kFailingCalls for each test; the folder is built in the test body.
class FailingExchange : public ::testing::TestWithParam<FailingCall> {};

// The fonts are as they were after each failure, and no file is added anywhere.
TEST_P(FailingExchange, SayWhyAndTouchNothing) {
  TempFolder dir;
  // The font ends at glyph 1500. Copying 1-2 to 1500 would put the second glyph at 1501, which is
  // how that case runs past the end.
  dir.Write("F.F00", MakeFont(16, 1500));
  dir.Write("C.F00", MakeFont(16, 300, 0));
  dir.Write("K24.F00", MakeFont(24, 30));
  // Each bad input has a folder of its own, so that a call meets just the one fault it is meant to
  // report.
  for (const char* folder : {"wrongsize", "bmp", "text", "damaged", "hole", "twice", "empty"}) {
    std::filesystem::create_directory(dir.Path(folder));
  }
  std::vector<uint8_t> rows(17 * 16, 255);
  // A good image lies beside the one of the wrong size. The font must stay as it was, so the good
  // one may not be written when the other is refused.
  dir.Write("wrongsize/2121.png", MakePng(16, 16, false, std::vector<uint8_t>(256, 0)));
  dir.Write("wrongsize/3021.png", MakePng(17, 16, false, rows));
  dir.Write("bmp/3021.bmp", Bytes("BM"));
  dir.Write("text/3021.png", Bytes("a glyph, honestly"));
  std::vector<uint8_t> damaged = MakePng(16, 16, false, std::vector<uint8_t>(256, 0));
  // Half the file keeps the PNG signature but loses the end, so it must be reported as damaged and
  // not as something that is no image.
  damaged.resize(damaged.size() / 2);
  dir.Write("damaged/3021.png", damaged);
  // 16 rows of 2 bytes make the 32 zero bytes. The image itself is valid; it fails because the
  // compact font has no glyph at 222F.
  dir.Write("hole/222F.pbm", Bytes("P4 16 16\n" + std::string(32, '\0')));
  // The two files differ in format but name the same code, and neither may win silently.
  dir.Write("twice/3021.pbm", Bytes("P1 16 16 " + std::string(256, '0')));
  dir.Write("twice/3021.png", MakePng(16, 16, false, std::vector<uint8_t>(256, 0)));
  // A second name for the same file, which comparing paths would not reveal. The copy onto itself
  // and the picture over a font both rely on it.
  std::filesystem::create_hard_link(dir.Path("F.F00"), dir.Path("G.F00"));
  // Read once the folder is complete and before the call, to compare with afterwards.
  const std::vector<uint8_t> font = dir.Read("F.F00");
  const std::vector<uint8_t> compact = dir.Read("C.F00");

  ExpectFailsCleanly(dir, GetParam());
  EXPECT_EQ(dir.Read("F.F00"), font);
  EXPECT_EQ(dir.Read("C.F00"), compact);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path("empty")));
}

// Each entry gives a label, the arguments, the exit code and a part of the message. The diff case
// expects 2 because 1 already says that the fonts differ.
const FailingCall kFailingCalls[] = {
    {"unknown format",
     {"export", "F.F00", "-o", "d", "--format", "gif"},
     1,
     "unknown export format 'gif': bdf, otb, pcf, ttf, woff2, png or pbm"},
    {"images over the font",
     {"export", "F.F00", "-o", "F.F00", "--format", "png"},
     1,
     "'F.F00' is a file: the glyph images go into a folder"},
    {"images into a missing folder",
     {"export", "F.F00", "-o", "none/img", "--format", "pbm"},
     1,
     "cannot make a folder beside 'none/img'"},
    {"wrong image size",
     {"import-glyphs", "F.F00", "wrongsize"},
     1,
     "'wrongsize/3021.png' is 17 x 16 pixels; the glyphs of 'F.F00' are 16 x 16"},
    {"image of an unknown format",
     {"import-glyphs", "F.F00", "bmp"},
     1,
     "'bmp/3021.bmp' is of an unknown format '.bmp'"},
    {"not an image", {"import-glyphs", "F.F00", "text"}, 1, "is neither a PNG nor a PBM"},
    {"damaged PNG", {"import-glyphs", "F.F00", "damaged"}, 1, "is a damaged PNG image"},
    {"image for a hole",
     {"import-glyphs", "C.F00", "hole"},
     1,
     "the font has no glyph for JIS 222F"},
    {"two images for a glyph", {"import-glyphs", "F.F00", "twice"}, 1, "two images for JIS 3021"},
    {"no image", {"import-glyphs", "F.F00", "empty"}, 1, "no glyph image found"},
    {"the font as an image",
     {"import-glyphs", "F.F00", "C.F00"},
     1,
     "'C.F00' is not named by a JIS code in hex"},
    {"copy: boxes differ",
     {"copy", "F.F00", "K24.F00", "--glyphs", "1"},
     1,
     "the boxes differ (16 and 24 dots)"},
    {"copy onto itself", {"copy", "F.F00", "./G.F00", "--glyphs", "1"}, 1, "are the same file"},
    {"copy into a hole",
     {"copy", "F.F00", "C.F00", "--glyphs", "0x222E-0x2230"},
     1,
     "has no place in the other font"},
    {"copy past the end",
     {"copy", "C.F00", "F.F00", "--glyphs", "1-2", "--to", "1500"},
     1,
     "has no place in the other font"},
    {"diff picture over a font",
     {"diff", "F.F00", "C.F00", "--png", "G.F00"},
     2,
     "the picture 'G.F00' would be written over a font compared"},
};

// GoogleTest takes only letters, digits and underscores in these names, so spaces and signs are
// dropped: "copy: boxes differ" becomes copyboxesdiffer. Two labels must not become equal this
// way.
INSTANTIATE_TEST_SUITE_P(Calls, FailingExchange, ::testing::ValuesIn(kFailingCalls),
                         [](const ::testing::TestParamInfo<FailingCall>& info) {
                           std::string name;
                           for (const char* p = info.param.label; *p != '\0'; ++p) {
                             // The cast matters because isalnum is undefined for a negative char.
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

}  // namespace
}  // namespace mojikit::test
