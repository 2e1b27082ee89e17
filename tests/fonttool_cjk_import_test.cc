// Importing CJK fonts: outlines set by their ideographic em box (Debian's Noto
// Sans CJK and IPA Gothic at three sizes, every glyph of the layout measured),
// faces of a collection, a shifted baseline, and JIS X 0213 bitmap fonts.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "fonttool/glyph_codes.h"
#include "fonttool/glyph_lookup.h"
#include "fonttool/import.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

constexpr const char* kNotoSansCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// The em boxes as the fonts' own tables give them, in font units.
struct CjkFont {
  // The top less the bottom is one full em in both fonts below: 880 + 120 = 1000 and 1802 + 246 =
  // 2048.
  const char* path;
  const char* package;
  int unitsPerEm;
  int emBottom;
  int emTop;
  bool hasNearlyEqual;  // ≒, U+2252: this Noto Sans CJK has no such character
};
constexpr CjkFont kNoto{kNotoSansCjk, "fonts-noto-cjk", 1000, -120, 880, false};
constexpr CjkFont kIpa{kIpaGothic, "fonts-ipafont-gothic", 2048, -246, 1802, true};
constexpr const char* kJisx0213Plane1 = "/usr/share/fonts/X11/misc/jiskan16-2004-1.pcf.gz";
constexpr const char* kJisx0213Plane2 = "/usr/share/fonts/X11/misc/jiskan16-2000-2.pcf.gz";

// The JIS codes whose outline lies inside the em box, the advance centred in it.
std::vector<uint16_t> CodesThatFitTheEm(const CjkFont& f, const JisUnicode& jis) {
  // Measures the outlines with FreeType directly, so the import is held against figures that it
  // did not produce itself. On a failure to open, the test is marked as failed and the list comes
  // back empty.
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<uint16_t> codes;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, f.path, 0, &face) != 0 ||
      FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    ADD_FAILURE() << "FreeType cannot open " << f.path;
    return codes;
  }
  for (const uint32_t n : LayoutCells(true)) {
    const uint16_t code = JisOfCell(*CellOfFullNumber(n));
    // A code without a Unicode character gets index 0, the same as a character that the font
    // lacks, and both are skipped below.
    const FT_UInt index = jis.ToUnicode(code) ? FT_Get_Char_Index(face, jis.ToUnicode(code)) : 0;
    // Without scaling, the outline and the advance stay in font units, the units of emBottom and
    // emTop.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) continue;
    FT_BBox box;
    // The control box also takes in the curves' control points, so it can be larger than the ink
    // but not smaller. A glyph may be left out of the list for that, but none gets in wrongly.
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    const long advance = face->glyph->advance.x;
    // Sideways the em is centred on the advance, from (advance - em) / 2 to (advance + em) / 2;
    // both sides are doubled to avoid halves. With an advance of 500 in an em of 1000, x may run
    // from -250 to 750.
    const bool fits = box.yMin >= f.emBottom && box.yMax <= f.emTop &&
                      2 * box.xMin >= advance - f.unitsPerEm &&
                      2 * box.xMax <= advance + f.unitsPerEm;
    if (fits) codes.push_back(code);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return codes;
}

bool HasInk(const FontImage& font, uint16_t jis) {
  const std::vector<std::string> picture = Picture(font, *GlyphNumberOfJis(true, jis));
  return std::any_of(picture.begin(), picture.end(),
                     [](const std::string& row) { return row.find('#') != std::string::npos; });
}

// Imports the font at three sizes and fails for each glyph that the import reports as clipped
// although its outline fits the em box. Glyphs that reach out of the box may be clipped.
void ExpectEveryFittingGlyphWhole(const CjkFont& f) {
  const Expected<JisUnicode> jis = JisUnicode::Load();
  ASSERT_TRUE(jis.ok()) << jis.error();
  const std::vector<uint16_t> fitting = CodesThatFitTheEm(f, jis.value());
  // With few or no codes measured, the comparison below would pass without proving much.
  EXPECT_GT(fitting.size(), 6000u) << f.path;
  for (const uint16_t size : {16, 24, 48}) {
    Expected<SourceFont> source = SourceFont::Open(f.path, {size, 0, 0}, jis.value());
    ASSERT_TRUE(source.ok()) << source.error();
    FontImage font = BlankFont(size, true);
    const ImportCounts counts = ImportGlyphs(source.value(), font);
    std::vector<uint16_t> wronglyClipped;
    // Keeps the codes that are in both lists. set_intersection needs both in ascending order, so
    // the measured codes must be gathered in the order of their cells.
    std::set_intersection(counts.clippedCodes.begin(), counts.clippedCodes.end(), fitting.begin(),
                          fitting.end(), std::back_inserter(wronglyClipped));
    std::string shown;
    for (const uint16_t code : wronglyClipped) {
      // A space, four hex digits and the closing zero take six bytes; a 16-bit code never needs
      // more digits.
      char text[8];
      std::snprintf(text, sizeof text, " %04X", code);
      shown += text;
    }
    EXPECT_EQ(wronglyClipped.size(), 0u) << f.path << " at " << size << ":" << shown;
    EXPECT_TRUE(HasInk(font, 0x2132)) << "＿ at " << size;  // on the em box's bottom edge
    EXPECT_TRUE(HasInk(font, 0x3021)) << "亜 at " << size;
    // 2262 is the code of ≒. Where the font lacks it, the cell must stay paper and the code must
    // also be listed in lackedCodes, so a missing character is told and not just left blank.
    EXPECT_EQ(HasInk(font, 0x2262), f.hasNearlyEqual) << "≒ at " << size;
    const bool lacked = std::find(counts.lackedCodes.begin(), counts.lackedCodes.end(), 0x2262) !=
                        counts.lackedCodes.end();
    EXPECT_EQ(lacked, !f.hasNearlyEqual);
    // These counts are printed for the reader of the test log; no check depends on them.
    std::printf("%s at %u dots: %zu of %u glyphs clipped; %zu glyphs fit the em box\n", f.path,
                size, counts.clippedCodes.size(), counts.found, fitting.size());
  }
}

TEST(CjkPlacement, NotoSansCjkClipsNoGlyphThatFitsTheEm) {
  SKIP_UNLESS_INSTALLED(kNotoSansCjk, "fonts-noto-cjk");
  ExpectEveryFittingGlyphWhole(kNoto);
}

TEST(CjkPlacement, IpaGothicClipsNoGlyphThatFitsTheEm) {
  SKIP_UNLESS_INSTALLED(kIpaGothic, "fonts-ipafont-gothic");
  ExpectEveryFittingGlyphWhole(kIpa);
}

// The ≒ that Noto lacks, taken from an IPA import of the same box.
TEST(CjkPlacement, ACharacterTheFontLacksIsNamedAndCanBeCopiedIn) {
  SKIP_UNLESS_INSTALLED(kNotoSansCjk, "fonts-noto-cjk");
  SKIP_UNLESS_INSTALLED(kIpaGothic, "fonts-ipafont-gothic");
  TempFolder dir;
  // Both fonts are imported at 24 dots, so that a glyph of one fits the box of the other in the
  // copy further down.
  const Outcome noto = RunFontTool(dir, {"import", kNotoSansCjk, "-o", "N.F00", "--size", "24"});
  ASSERT_EQ(noto.exitCode, 0) << noto.err;
  EXPECT_NE(noto.err.find("placed by the ideographic em box of the BASE table, -120 to 880 of "
                          "1000 units\n"),
            std::string::npos)
      << noto.err;
  EXPECT_NE(noto.err.find("1 character of JIS X 0208 not in the source: JIS 2262 ≒\n"),
            std::string::npos)
      << noto.err;
  const Outcome ipa = RunFontTool(dir, {"import", kIpaGothic, "-o", "I.F00", "--size", "24"});
  ASSERT_EQ(ipa.exitCode, 0) << ipa.err;
  // The two fonts take different ways to their em box: Noto's comes from its BASE table, IPA's
  // from the OS/2 typographic metrics.
  EXPECT_NE(ipa.err.find("placed by the em box of the OS/2 typographic metrics, -246 to 1802"),
            std::string::npos)
      << ipa.err;
  // The source comes first and the target second: N.F00 is changed in place, and it is the file
  // read back below.
  const Outcome copy = RunFontTool(dir, {"copy", "I.F00", "N.F00", "--glyphs", "U+2252"});
  ASSERT_EQ(copy.exitCode, 0) << copy.err;
  const Expected<FontImage> font = ReadFontImage(dir.Path("N.F00"));
  ASSERT_TRUE(font.ok()) << font.error();
  EXPECT_TRUE(HasInk(font.value(), 0x2262));
}

TEST(CjkImport, FaceOfACollection) {
  SKIP_UNLESS_INSTALLED(kNotoSansCjk, "fonts-noto-cjk");
  TempFolder dir;
  // Face 0 is the Japanese one and 2 the Simplified Chinese: 直 is drawn differently.
  for (const char* face : {"0", "2"}) {
    const Outcome o = RunFontTool(dir, {"import", kNotoSansCjk, "-o", std::string(face) + ".F00",
                                        "--size", "24", "--face", face});
    ASSERT_EQ(o.exitCode, 0) << o.err;
  }
  const Expected<FontImage> jp = ReadFontImage(dir.Path("0.F00"));
  const Expected<FontImage> sc = ReadFontImage(dir.Path("2.F00"));
  ASSERT_TRUE(jp.ok() && sc.ok());
  // 0x443E is the JIS code of 直. If the face option were ignored, both files would hold the same
  // drawing and the comparison would fail.
  const uint32_t n = *GlyphNumberOfJis(true, 0x443E);
  EXPECT_NE(Picture(jp.value(), n), Picture(sc.value(), n));

  // Faces count from 0, so 10 is the first number past the end of a collection of ten. The import
  // must stop before it leaves an output file behind.
  const Outcome beyond =
      RunFontTool(dir, {"import", kNotoSansCjk, "-o", "X.F00", "--size", "24", "--face", "10"});
  EXPECT_EQ(beyond.exitCode, 1);
  EXPECT_NE(beyond.err.find("has 10 faces: --face takes 0 to 9"), std::string::npos) << beyond.err;
  EXPECT_FALSE(dir.Exists("X.F00"));
}

// Imports each source twice, with and without the shift, and expects the second picture to be the
// first one moved by whole rows. The cases take in outline and bitmap sources, and both
// directions.
TEST(CjkImport, BaselineShiftMovesEveryGlyph) {
  SKIP_UNLESS_INSTALLED(kIpaGothic, "fonts-ipafont-gothic");
  SKIP_UNLESS_INSTALLED(kShinonome16, "xfonts-shinonome");
  const struct {
    const char* source;
    const char* size;
    int shift;
    const char* note;
  } cases[] = {
      {kIpaGothic, "24", 2, "moved 2 dots down"},
      {kIpaGothic, "24", -1, "moved 1 dot up"},
      {kShinonome16, "16", 1, "moved 1 dot down"},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    ASSERT_EQ(RunFontTool(dir, {"import", c.source, "-o", "A.F00", "--size", c.size}).exitCode, 0);
    const Outcome o = RunFontTool(dir, {"import", c.source, "-o", "B.F00", "--size", c.size,
                                        "--baseline-shift", std::to_string(c.shift)});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.err.find(c.note), std::string::npos) << o.err;
    const Expected<FontImage> a = ReadFontImage(dir.Path("A.F00"));
    const Expected<FontImage> b = ReadFontImage(dir.Path("B.F00"));
    ASSERT_TRUE(a.ok() && b.ok());
    for (const uint16_t jis : {0x3021, 0x306C, 0x2422}) {
      const std::vector<std::string> before = Picture(a.value(), *GlyphNumberOfJis(true, jis));
      const std::vector<std::string> after = Picture(b.value(), *GlyphNumberOfJis(true, jis));
      const int rows = static_cast<int>(before.size());
      for (int r = 0; r < rows; ++r) {
        // A positive shift moves down. With 2, row 2 shows the old row 0 and rows 0 and 1 have no
        // source row; with -1, each row shows the one below it and the last has none. Rows without
        // a source are expected to be paper.
        const int from = r - c.shift;
        const std::string expected =
            from < 0 || from >= rows ? std::string(before[0].size(), '.') : before[from];
        EXPECT_EQ(after[r], expected) << c.source << " shift " << c.shift << " JIS " << std::hex
                                      << jis << " row " << std::dec << r;
      }
    }
  }
}

TEST(CjkImport, Jisx0213Plane1GivesItsJisx0208Cells) {
  SKIP_UNLESS_INSTALLED(kJisx0213Plane1, "xfonts-jisx0213");
  SKIP_UNLESS_INSTALLED(kShinonome16, "xfonts-shinonome");
  TempFolder dir;
  // No size is given here or for the font it is compared with, so the import takes it from the
  // bitmap font.
  const Outcome o = RunFontTool(dir, {"import", kJisx0213Plane1, "-o", "J.F00"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.err.find("JIS X 0213 plane 1 codes, its JIS X 0208 cells"), std::string::npos);
  EXPECT_NE(o.err.find("6873 of 7802 cells found"), std::string::npos) << o.err;
  ASSERT_EQ(RunFontTool(dir, {"import", kShinonome16, "-o", "S.F00"}).exitCode, 0);
  const Expected<FontImage> j = ReadFontImage(dir.Path("J.F00"));
  const Expected<FontImage> s = ReadFontImage(dir.Path("S.F00"));
  ASSERT_TRUE(j.ok() && s.ok());
  // The same cells have ink as in a JIS X 0208 font; cells that only JIS X 0213
  // fills (① at 2D21, row 13) stay paper.
  uint32_t inkApart = 0;
  for (uint32_t n = 1; n <= kFullLayoutGlyphs; ++n) {
    // Adds 1 for each cell that is paper in one font and inked in the other. The shapes may
    // differ, since the two fonts are drawn differently.
    inkApart += IsPaper(j.value(), n) != IsPaper(s.value(), n);
  }
  EXPECT_EQ(inkApart, 0u);
  EXPECT_TRUE(IsPaper(j.value(), *GlyphNumberOfJis(true, 0x2D21)));
  // Two blank fonts would also agree in each cell, so one cell known to have ink is checked as
  // well.
  EXPECT_FALSE(IsPaper(j.value(), *GlyphNumberOfJis(true, 0x3021)));

  // Stands this far down so that the plane 1 checks have already run if the plane 2 font is not
  // there.
  SKIP_UNLESS_INSTALLED(kJisx0213Plane2, "xfonts-jisx0213");
  const Outcome plane2 = RunFontTool(dir, {"import", kJisx0213Plane2, "-o", "P.F00"});
  EXPECT_EQ(plane2.exitCode, 1);
  EXPECT_NE(plane2.err.find("is JIS X 0213 plane 2: only plane 1 holds the cells of JIS X 0208"),
            std::string::npos)
      << plane2.err;
  EXPECT_FALSE(dir.Exists("P.F00"));
}

// BASE tables built here: a horizontal axis, its tag list, and scripts with
// one coordinate per tag.
std::vector<uint8_t> BaseTable(
    const std::vector<std::string>& tags,
    const std::vector<std::pair<std::string, std::vector<int>>>& scripts) {
  // Offsets to parts not yet written go in as 0 and are patched once the part's place is known.
  // Each one counts from the start of the table that holds it, not from the start of the file.
  std::vector<uint8_t> t;
  // OpenType numbers are big-endian. The masks also give negative values their two's complement
  // form: -120 becomes FF 88.
  auto u16 = [&](int v) {
    t.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    t.push_back(static_cast<uint8_t>(v & 0xFF));
  };
  // Overwrites two bytes that are already there; it does not make the table longer.
  auto at = [&](size_t where, int v) {
    t[where] = static_cast<uint8_t>((v >> 8) & 0xFF);
    t[where + 1] = static_cast<uint8_t>(v & 0xFF);
  };
  auto tag = [&](const std::string& s) { t.insert(t.end(), s.begin(), s.end()); };
  u16(1), u16(0), u16(8), u16(0);  // version 1.0, horizontal axis at 8, no vertical
  const size_t axis = t.size();
  u16(4), u16(0);  // the tag list right after the axis; the script list offset comes later
  u16(static_cast<int>(tags.size()));
  for (const std::string& s : tags) tag(s);
  const size_t list = t.size();
  // With two tags the list starts 14 bytes after the axis: 4 for the two offsets, 2 for the count
  // and 8 for the tags.
  at(axis + 2, static_cast<int>(list - axis));
  u16(static_cast<int>(scripts.size()));
  std::vector<size_t> records;
  for (const auto& [name, coords] : scripts) {
    tag(name);
    // Remembers where this script's offset goes, since its table is written only after the whole
    // list of records.
    records.push_back(t.size());
    u16(0);
  }
  for (size_t i = 0; i < scripts.size(); ++i) {
    const size_t script = t.size();
    at(records[i], static_cast<int>(script - list));
    u16(6), u16(0), u16(0);  // the values right after: offset, no min/max, no languages
    const std::vector<int>& coords = scripts[i].second;
    u16(0), u16(static_cast<int>(coords.size()));
    // Offsets count from the start of the values: 4 bytes of head, 2 for each offset, then 4 for
    // each coordinate. Two coordinates thus lie at 8 and 12.
    for (size_t k = 0; k < coords.size(); ++k) u16(static_cast<int>(4 + 2 * coords.size() + 4 * k));
    // Format 1 is a bare coordinate: the format word and then the signed value. The order must
    // follow the tag list, as the values are matched to the tags by position.
    for (const int c : coords) u16(1), u16(c & 0xFFFF);
  }
  return t;
}

// With 1000 units to the em, a lone ideo at -120 gives a top of -120 + 1000 = 880, while an idtp
// value is taken as the top as it stands. A table without an ideographic baseline or a horizontal
// axis gives no box.
TEST(EmBoxOfBaseTable, IdeographicBaselinesOfTheHanScriptFirst) {
  const struct {
    const char* label;
    std::vector<uint8_t> table;
    std::optional<std::pair<double, double>> expected;
  } cases[] = {
      {"ideo alone: the em above it", BaseTable({"ideo", "romn"}, {{"hani", {-120, 0}}}),
       std::pair(-120.0, 880.0)},
      {"ideo and idtp", BaseTable({"ideo", "idtp", "romn"}, {{"hani", {-100, 860, 0}}}),
       std::pair(-100.0, 860.0)},
      {"Han before the first script",
       BaseTable({"ideo", "romn"}, {{"latn", {-200, 0}}, {"hani", {-120, 0}}}),
       std::pair(-120.0, 880.0)},
      {"no Han: the first script", BaseTable({"ideo", "romn"}, {{"kana", {-110, 0}}}),
       std::pair(-110.0, 890.0)},
      {"no ideographic baseline", BaseTable({"romn", "hang"}, {{"hani", {0, -10}}}), std::nullopt},
      {"no horizontal axis", {0, 1, 0, 0, 0, 0, 0, 0}, std::nullopt},
      {"cut short",
       [] {
         std::vector<uint8_t> t = BaseTable({"ideo", "romn"}, {{"hani", {-120, 0}}});
         // Five bytes take away the whole romn coordinate and the low byte of the ideo one, so the
         // value that is needed can no longer be read in full.
         t.resize(t.size() - 5);
         return t;
       }(),
       std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<EmBox> box = EmBoxOfBaseTable(c.table, 1000);
    // Must stop the test on a mismatch, because the lines below read c.expected whenever there is
    // a box.
    ASSERT_EQ(box.has_value(), c.expected.has_value()) << c.label;
    if (!box) continue;
    // Exact comparison works here because the expected edges are whole numbers, which a double
    // holds without rounding.
    EXPECT_EQ(box->bottom, c.expected->first) << c.label;
    EXPECT_EQ(box->top, c.expected->second) << c.label;
    EXPECT_EQ(box->from, EmBox::From::BaseTable) << c.label;
  }
}

}  // namespace
}  // namespace mojikit::test
