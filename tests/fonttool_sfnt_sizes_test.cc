// Several fonts of one typeface in different boxes exported as one file: a
// strike per box that fontconfig lists and FreeType draws exact at its own
// size, and the outlines from the largest box.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "tests/fonttool_text_support.h"

namespace mojikit::test {
namespace {

// Exports the same three characters, drawn in boxes of 16, 24 and 48 dots, as one font file and
// reads the result back with other programs. The fixture keeps each source font in memory and
// writes it to a temporary folder, where the export runs. FreeType's rendering is turned into rows
// of '#' and '.', so it compares directly with the picture of the source font. Further tests check
// the sizes fontconfig reports and the font combinations that the export must refuse.
constexpr const char* kFcQuery = "/usr/bin/fc-query";
const std::u32string kChars = U"日本語";
// Ascending order matters: the index is shared with `fonts_` and compared with FreeType's list of
// sizes, and index 2 is taken as the largest font.
constexpr std::array<uint16_t, 3> kBoxes = {16, 24, 48};

class SfntSizes : public WithJisTable {
 protected:
  void SetUp() override {
    WithJisTable::SetUp();
    for (const uint16_t box : kBoxes) {
      fonts_.push_back(SpeckledFont(*jis_, box, kChars));
      // The file name matters too, since the fontconfig test expects the family "K48" from it.
      dir_.Write("K" + std::to_string(box) + ".F00", FontBytes(fonts_.back()));
    }
  }
  Outcome Export(const std::string& output) {
    // Not in box order, to show the order given does not matter.
    return RunFontTool(dir_, {"export", "K24.F00", "K48.F00", "K16.F00", "-o", output});
  }
  std::vector<FontImage> fonts_;
  TempFolder dir_;
};

// The glyph of `c` as FreeType draws it in monochrome, as rows of a box.
std::vector<std::string> Drawn(FT_Face face, char32_t c, uint16_t box, FT_Int32 flags) {
  const FT_UInt index = FT_Get_Char_Index(face, c);
  // Index 0 means the character is not mapped. The one-row result cannot equal a whole glyph
  // picture, so the failed comparison shows the reason.
  if (index == 0 || FT_Load_Glyph(face, index, flags | FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) {
    return {"not drawn"};
  }
  const FT_GlyphSlot slot = face->glyph;
  // Starts as all paper, because the bitmap need not cover the whole box.
  std::vector<std::string> rows(box, std::string(box, '.'));
  for (unsigned r = 0; r < slot->bitmap.rows; ++r) {
    for (unsigned col = 0; col < slot->bitmap.width; ++col) {
      // `pitch` is signed, so the row number is made signed before multiplying; unsigned
      // arithmetic would spoil a negative pitch.
      const uint8_t* line = slot->bitmap.buffer + static_cast<ptrdiff_t>(r) * slot->bitmap.pitch;
      // The leftmost pixel is the high bit: column 10 is tested in byte 1 with mask 0x20.
      if (!(line[col / 8] & (0x80 >> (col % 8)))) continue;
      // `bitmap_top` counts upwards from the baseline, which lies an eighth of the box above its
      // bottom. In a box of 16 that is 14, so a top of 14 lands on row 0.
      const int y = box - box / 8 - slot->bitmap_top + static_cast<int>(r);
      const int x = slot->bitmap_left + static_cast<int>(col);
      if (y < 0 || x < 0 || y >= box || x >= box) return {"outside the box"};
      rows[y][x] = '#';
    }
  }
  return rows;
}

TEST_F(SfntSizes, EveryStrikeDrawsItsOwnFontsDots) {
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (const char* name : {"family.otb", "family.ttf"}) {
    SCOPED_TRACE(name);
    const Outcome exported = Export(name);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_NE(exported.err.find("strikes of 16, 24, 48 pixels"), std::string::npos) << exported.err;
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, dir_.Path(name).c_str(), 0, &face), 0);
    // Must hold before the loop below indexes `available_sizes`.
    ASSERT_EQ(face->num_fixed_sizes, 3);
    ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0);
    for (int s = 0; s < 3; ++s) {
      const uint16_t box = kBoxes[s];
      SCOPED_TRACE(box);
      EXPECT_EQ(face->available_sizes[s].height, box);
      ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, box), 0);
      for (const char32_t c : kChars) {
        EXPECT_EQ(Drawn(face, c, box, 0), Picture(fonts_[s], GlyphNumberOf(*jis_, c)));
      }
    }
    if (FT_IS_SCALABLE(face)) {  // the outlines are the largest font's, at its size and twice it
      // 64 units to a dot, so at 48 pixels each dot covers exactly one pixel.
      EXPECT_EQ(face->units_per_EM, 48 * 64);
      for (const int scale : {1, 2}) {
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 48 * scale), 0);
        for (const char32_t c : kChars) {
          std::vector<std::string> dots = Picture(fonts_[2], GlyphNumberOf(*jis_, c));
          std::vector<std::string> scaled;
          for (const std::string& row : dots) {
            std::string wide;
            // At scale 2 the row ".#" becomes "..##" and is then added twice, making each dot a 2
            // by 2 square.
            for (const char d : row) wide += std::string(scale, d);
            for (int i = 0; i < scale; ++i) scaled.push_back(wide);
          }
          // Without this flag FreeType could answer with the 48-pixel strike, and the outlines
          // would go untested.
          EXPECT_EQ(Drawn(face, c, 48 * scale, FT_LOAD_NO_BITMAP), scaled) << scale;
        }
      }
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

TEST_F(SfntSizes, FontconfigListsEveryPixelSize) {
  SKIP_UNLESS_INSTALLED(kFcQuery, "fontconfig");
  ASSERT_EQ(Export("family.otb").exitCode, 0);
  const Outcome q =
      RunProgram(dir_, kFcQuery, {"--format=%{family[0]}|%{pixelsize}\n", dir_.Path("family.otb")});
  ASSERT_EQ(q.exitCode, 0) << q.err;
  // The family of the largest font's file, as no name is in the headers.
  EXPECT_EQ(q.out, "K48|16,24,48\n");
}

TEST_F(SfntSizes, FontsOfOneBoxOrOtherFormatsAreRefused) {
  // The same font under a second name, written before the folder is listed so that it belongs to
  // the expected entries.
  dir_.Write("Other16.F00", FontBytes(fonts_[0]));
  const std::vector<std::string> before = FolderEntries(dir_);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  for (const Case& c : std::vector<Case>{
           {{"export", "K16.F00", "Other16.F00", "-o", "f.ttf"}, "have the same box (16 dots)"},
           {{"export", "K16.F00", "K24.F00", "-o", "f.bdf"}, "several fonts go into one"},
           {{"export", "K16.F00", "K24.F00", "-o", "f", "--format", "png"},
            "glyph images are written from one font"},
           {{"export", "K16.F00", "K24.F00", "-o", "K24.F00"}, "is the font being exported"},
       }) {
    SCOPED_TRACE(c.message);
    const Outcome run = RunFontTool(dir_, c.args);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // No output name may appear and no source may vanish, even when the output names an input.
    EXPECT_EQ(FolderEntries(dir_), before);
  }
}

}  // namespace
}  // namespace mojikit::test
