// The square-dot outlines: the contours traced from the dots, and the
// TrueType font they make read back by FreeType at the strike size and its
// multiples, with and without the bitmap strike.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "fonttool/dot_outline.h"
#include "fonttool/export_sfnt.h"
#include "tests/fonttool_text_support.h"
#include "tests/freetype_face.h"

namespace mojikit::test {
namespace {

// A glyph drawn as rows of '#' and '.', as ink bits.
std::vector<uint8_t> InkOf(const std::vector<std::string>& rows) {
  // Glyphs are square, so the number of rows is also the width. It must be a multiple of 8, as a
  // row takes width / 8 bytes.
  const size_t width = rows.size();
  std::vector<uint8_t> ink(width * width / 8, 0);
  for (size_t y = 0; y < width; ++y) {
    for (size_t x = 0; x < width; ++x) {
      // The leftmost dot is the highest bit: in a box of 16, dot 10 of a row is bit 0x20 of its
      // second byte.
      if (rows[y][x] == '#') ink[y * (width / 8) + x / 8] |= 0x80 >> (x % 8);
    }
  }
  return ink;
}

std::vector<std::string> Blank(size_t width) {
  return std::vector<std::string>(width, std::string(width, '.'));
}

// Twice the area, positive for a contour that goes clockwise as seen.
long TwiceArea(const DotContour& c) {
  // The shoelace sum. As y grows downwards, clockwise comes out positive: the corners (0,0),
  // (1,0), (1,1), (0,1) of one dot give 2.
  long sum = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const DotCorner& a = c[i];
    const DotCorner& b = c[(i + 1) % c.size()];
    sum += long{a.x} * b.y - long{b.x} * a.y;
  }
  return sum;
}

// The winding number of every dot's centre, drawn: '#' for 1, '.' for 0,
// '?' for anything else (an overlap, or a contour the wrong way round).
std::vector<std::string> Filled(const std::vector<DotContour>& contours, size_t width) {
  std::vector<std::string> rows = Blank(width);
  for (size_t y = 0; y < width; ++y) {
    for (size_t x = 0; x < width; ++x) {
      int winding = 0;
      for (const DotContour& c : contours) {
        for (size_t i = 0; i < c.size(); ++i) {
          const DotCorner& a = c[i];
          const DotCorner& b = c[(i + 1) % c.size()];
          // Follows a ray from the dot's centre to the right, so only upright edges beyond x
          // count. An edge at x itself is the dot's own left side and lies behind the centre.
          if (a.x != b.x || a.x <= static_cast<int>(x)) continue;
          const int top = std::min(a.y, b.y);
          const int bottom = std::max(a.y, b.y);
          // The lower end is left out: an edge from y = 2 to 5 covers dot rows 2, 3 and 4, so
          // edges that meet at a corner are not both counted.
          if (static_cast<int>(y) >= top && static_cast<int>(y) < bottom) {
            // For a single clockwise dot the right edge runs down and gives 1. Seen from further
            // left, its left edge runs up and brings the sum back to 0.
            winding += b.y > a.y ? 1 : -1;
          }
        }
      }
      rows[y][x] = winding == 1 ? '#' : winding == 0 ? '.' : '?';
    }
  }
  return rows;
}

// Every corner turns: the edges into and out of it are not in one line.
bool OnlyCorners(const DotContour& c) {
  for (size_t i = 0; i < c.size(); ++i) {
    // Adding the size before subtracting 1 keeps the unsigned index from wrapping at i = 0; the
    // last corner comes before the first.
    const DotCorner& a = c[(i + c.size() - 1) % c.size()];
    const DotCorner& b = c[i];
    const DotCorner& n = c[(i + 1) % c.size()];
    if ((a.x == b.x && b.x == n.x) || (a.y == b.y && b.y == n.y)) return false;
  }
  return true;
}

TEST(DotOutline, ContoursFollowTheDotEdges) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    size_t contours;
    size_t corners;  // over all contours
    int holes;
  };
  // The ring has four corners outside and four round its hole, 8 in 2 contours. Dots that touch
  // only at a corner stay separate, so three of them make 3 contours with 12 corners.
  const std::vector<Case> cases = {
      {"one dot",
       {"#.......", "........", "........", "........", "........", "........", "........",
        "........"},
       1,
       4,
       0},
      {"a run is one rectangle",
       {"........", ".######.", "........", "........", "........", "........", "........",
        "........"},
       1,
       4,
       0},
      {"a block of runs",
       {"........", ".####...", ".####...", ".####...", "........", "........", "........",
        "........"},
       1,
       4,
       0},
      {"an L",
       {"#.......", "#.......", "####....", "........", "........", "........", "........",
        "........"},
       1,
       6,
       0},
      {"a ring has a hole",
       {"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........", "........",
        "........"},
       2,
       8,
       1},
      {"dots touching at a corner",
       {"#.......", ".#......", "..#.....", "........", "........", "........", "........",
        "........"},
       3,
       12,
       0},
      // Keeping to the dot it came along, the contour goes into the hole and out again.
      {"a hole touching the outside at a corner",
       {"####....", "#..#....", "#.##....", "##......", "........", "........", "........",
        "........"},
       1,
       12,
       0},
      {"the whole box", std::vector<std::string>(8, "########"), 1, 4, 0},
      {"paper", Blank(8), 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<DotContour> contours = TraceDots(InkOf(c.rows), 8);
    EXPECT_EQ(contours.size(), c.contours);
    size_t corners = 0;
    int holes = 0;
    for (const DotContour& k : contours) {
      corners += k.size();
      EXPECT_TRUE(OnlyCorners(k));
      // A hole runs against the outer contours, so its area is negative.
      if (TwiceArea(k) < 0) ++holes;
    }
    EXPECT_EQ(corners, c.corners);
    EXPECT_EQ(holes, c.holes);
    // Counts alone could agree for a misplaced contour; drawing the contours again checks where
    // they lie and which way they run.
    EXPECT_EQ(Filled(contours, 8), c.rows);
  }
}

TEST(DotOutline, SpeckledGlyphsOfEveryBoxAreFilledExactlyOnce) {
  for (const uint16_t width : {8, 16, 24, 48, 80}) {
    SCOPED_TRACE(width);
    std::vector<std::string> rows = Blank(width);
    // Seeded with the width, so each box has its own pattern and it is the same in every run.
    uint32_t state = width;
    for (auto& row : rows) {
      for (char& dot : row) {
        state = state * 1664525u + 1013904223u;
        // Takes bit 24, since the low bits of such a generator repeat after few steps.
        if ((state >> 24) % 2 == 0) dot = '#';
      }
    }
    const std::vector<DotContour> contours = TraceDots(InkOf(rows), width);
    for (const DotContour& k : contours) EXPECT_TRUE(OnlyCorners(k));
    EXPECT_EQ(Filled(contours, width), rows);
  }
}

class SfntOutlines : public WithFreeTypeFace {
 protected:
  // Loads a newly built font as face_, with or without the bitmap strike. Selecting the Unicode
  // charmap lets Drawn look glyphs up by character.
  void Open(const FontImage& font, bool strike) {
    SfntSettings settings;
    settings.strike = strike;
    settings.names.family = "Speckle";
    ASSERT_NO_FATAL_FAILURE(OpenFace(BuildSfnt({&font}, *jis_, settings).file.Bytes()));
    ASSERT_EQ(FT_Select_Charmap(face_, FT_ENCODING_UNICODE), 0);
  }
};

// What FreeType draws for `c` at `scale` pixels a dot, scaled back to dots:
// '#' where a dot's pixels are all ink, '.' all paper, '?' anything else
// (grey, or ink over part of a dot).
std::vector<std::string> Drawn(FT_Face face, char32_t c, uint16_t width, int scale,
                               FT_Int32 flags) {
  const FT_UInt index = FT_Get_Char_Index(face, c);
  // Glyph 0 is the missing glyph. The failure results are a single row, so they cannot equal a
  // picture of the box and they show the reason in the test's message.
  if (index == 0) return {"not mapped"};
  if (FT_Load_Glyph(face, index, flags | FT_LOAD_RENDER) != 0) return {"load"};
  const FT_Bitmap& b = face->glyph->bitmap;
  const bool mono = b.pixel_mode == FT_PIXEL_MODE_MONO;
  const int size = width * scale;
  std::vector<std::vector<int>> pixels(size, std::vector<int>(size, 0));
  // The baseline lies an eighth of the box above its bottom, and bitmap_top counts upwards from
  // it. For 16 dots at 2x it is 28 pixels below the top, so a bitmap_top of 28 starts at row 0.
  const int top = (width - width / 8) * scale - face->glyph->bitmap_top;
  for (unsigned r = 0; r < b.rows; ++r) {
    for (unsigned col = 0; col < b.width; ++col) {
      // The pitch is signed and may be negative; multiplied by the unsigned r it would lose its
      // sign.
      const uint8_t* line = b.buffer + static_cast<ptrdiff_t>(r) * b.pitch;
      const int value = mono ? ((line[col / 8] & (0x80 >> (col % 8))) ? 255 : 0) : line[col];
      const int y = top + static_cast<int>(r);
      const int x = face->glyph->bitmap_left + static_cast<int>(col);
      // Blank pixels are passed over before the range check, so only ink beyond the box is
      // reported, and nothing is written outside the array.
      if (value == 0) continue;
      if (y < 0 || x < 0 || y >= size || x >= size) return {"outside the box"};
      pixels[y][x] = value;
    }
  }
  std::vector<std::string> rows = Blank(width);
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < width; ++x) {
      int full = 0;
      int empty = 0;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          const int v = pixels[y * scale + dy][x * scale + dx];
          full += v == 255;
          empty += v == 0;
        }
      }
      rows[y][x] = full == scale * scale ? '#' : empty == scale * scale ? '.' : '?';
    }
  }
  return rows;
}

TEST_F(SfntOutlines, OutlinesDrawTheDotsAtTheBoxAndItsMultiples) {
  const std::u32string chars = U"亜日本語の文章、ー";
  struct Mode {
    const char* what;
    FT_Int32 flags;
  };
  const std::vector<Mode> modes = {
      {"monochrome, full hinting", FT_LOAD_TARGET_MONO},
      {"antialiased, slight hinting", FT_LOAD_TARGET_LIGHT},
      {"antialiased, no hinting", FT_LOAD_NO_HINTING},
  };
  for (const uint16_t width : {16, 24}) {
    const FontImage font = SpeckledFont(*jis_, width, chars);
    for (const bool strike : {true, false}) {
      Open(font, strike);
      EXPECT_TRUE(FT_IS_SCALABLE(face_));
      // A dot is 64 font units: 1024 to the em for 16 dots, 1536 for 24.
      EXPECT_EQ(face_->units_per_EM, width * 64);
      EXPECT_EQ(face_->num_fixed_sizes, strike ? 1 : 0);
      for (const int scale : {1, 2, 3}) {
        // A width of 0 means the same as the height. With width * scale pixels to the em, each dot
        // is exactly scale pixels wide.
        ASSERT_EQ(FT_Set_Pixel_Sizes(face_, 0, width * scale), 0);
        for (const Mode& mode : modes) {
          // Without the flag FreeType may take the strike at the size it was made for; with it the
          // outline is drawn there too.
          for (const FT_Int32 bitmaps : {FT_Int32{0}, FT_Int32{FT_LOAD_NO_BITMAP}}) {
            SCOPED_TRACE(std::to_string(width) + " dots, " + std::to_string(scale) + "x, " +
                         mode.what + (bitmaps ? ", outlines only" : "") +
                         (strike ? "" : ", no strike"));
            for (const char32_t c : chars) {
              SCOPED_TRACE(static_cast<uint32_t>(c));
              EXPECT_EQ(Drawn(face_, c, width, scale, mode.flags | bitmaps),
                        Picture(font, GlyphNumberOf(*jis_, c)));
              // Advances are in 64ths of a pixel: 16 dots at 2x give 32 * 64 = 2048.
              EXPECT_EQ(face_->glyph->advance.x, width * scale * 64);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace mojikit::test
