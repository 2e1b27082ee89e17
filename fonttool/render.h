// `render`: a PNG contact sheet of a font, one code row of 94 cells to a line.
//
// Geometry, for a box of W dots at scale S: a cell is C = W * S pixels square;
// cells and the label column are separated and surrounded by kSheetGap pixels
// of grid. The label column is 17 * K pixels wide, K = max(1, C / 8), and holds
// the JIS code of the line's first cell in 3 x 5 digits scaled by K. So a sheet
// of R lines is 17K + G + 94 (C + G) pixels wide and G + R (C + G) high.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "fonttool/command_line.h"
#include "fonttool/font_file.h"
#include "fonttool/outcome.h"

namespace mojikit {

inline constexpr uint32_t kSheetGap = 2;
inline constexpr uint8_t kSheetInk = 0;
inline constexpr uint8_t kSheetPaper = 255;
inline constexpr uint8_t kSheetEmptyCell = 170;  // a cell the font lacks or the range leaves out
inline constexpr uint8_t kSheetGrid = 85;

// A grey image of the four levels above, one byte a pixel, rows top to bottom.
struct Sheet {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t firstRow = 0;  // the code row of the first line
  std::vector<uint8_t> pixels;

  uint8_t At(uint32_t x, uint32_t y) const { return pixels[size_t{y} * width + x]; }
};

// Top left pixel of the cell of a code row and cell in a sheet of that scale.
struct SheetPoint {
  uint32_t x = 0;
  uint32_t y = 0;
};
SheetPoint CellOrigin(const Sheet& sheet, uint16_t width, uint16_t scale, uint16_t row,
                      uint16_t cell);

// Glyphs `first` to `last` (glyph numbers) on the lines of their code rows.
Expected<Sheet> BuildSheet(const FontImage& font, uint32_t first, uint32_t last, uint16_t scale);

Status WritePng(const std::string& path, const Sheet& sheet);

struct SheetSize {
  uint32_t width = 0;
  uint32_t height = 0;
};
// The sheet of BuildSheet written as a PNG a code row at a time, never held whole.
Expected<SheetSize> RenderSheetPng(const std::string& path, const FontImage& font, uint32_t first,
                                   uint32_t last, uint16_t scale);

Outcome RunRender(const Invocation& call, std::ostream& report);

}  // namespace mojikit
