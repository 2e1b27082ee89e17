// Bytes the terminal renderer sends while the editor steps from glyph to glyph:
//   render_bytes [FONT] [STEPS]
// Each step draws the grid again with the next glyph on it, as the editor does
// at PgDn, and updates the terminal. Glyphs come from FONT, or are made up
// (48 x 48 strokes) without one. Prints the bytes per changed cell and per
// update, with Unicode characters and with the narrow forms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "font/font_header.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/text_screen.h"

namespace {

using namespace mojikit;

constexpr uint8_t kDot = 0xB2;
// Room for a 48-dot glyph, one character cell to a dot, with the status line under it.
constexpr uint16_t kRows = 50;
constexpr uint16_t kColumns = 80;

using Bitmap = std::vector<bool>;  // width x width, true for ink

struct Glyphs {
  uint16_t width = 48;
  std::vector<Bitmap> list;
};

// Reads the bits row after row with no padding between rows, highest bit first, and takes a clear
// bit as ink. At width 48 the dot in row 1, column 2 is i = 50: byte 6, mask 0x20.
Bitmap FromFont(const std::vector<uint8_t>& bytes, size_t offset, uint16_t width) {
  Bitmap ink(size_t{width} * width);
  for (size_t i = 0; i < ink.size(); ++i) {
    ink[i] = (bytes[offset + i / 8] & (0x80 >> (i % 8))) == 0;
  }
  return ink;
}

bool ReadFont(const char* name, size_t steps, Glyphs& glyphs) {
  std::ifstream in(name, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // A file that did not open reads as empty and is turned away here too.
  if (bytes.size() < kHeaderBytes) return false;
  FontHeader header;
  std::copy_n(bytes.begin(), kHeaderBytes, header.begin());
  // The loop below bounds each glyph by size, while FromFont reads width * width bits, so the two
  // header words must agree before either is used.
  if (CheckGeometry(header) != GeometryFault::None) return false;
  glyphs.width = HeaderWord(header, kWidthOffset);
  const size_t size = HeaderWord(header, kBytesPerGlyphOffset);
  // An incomplete glyph at the end of the file is left out.
  for (size_t at = kHeaderBytes; at + size <= bytes.size() && glyphs.list.size() < steps;
       at += size) {
    glyphs.list.push_back(FromFont(bytes, at, glyphs.width));
  }
  return !glyphs.list.empty();
}

// A few strokes of random place and length, like a kanji's.
Bitmap MadeUp(uint16_t width, std::mt19937& random) {
  Bitmap ink(size_t{width} * width);
  for (int stroke = 0; stroke < 7; ++stroke) {
    // Each draw has its own statement, which fixes their order, so one seed gives the same glyphs
    // again. At width 48, at is 2 to 45, from is 2 to 25 and to is from to 45; when to equals from
    // the stroke is empty.
    unsigned kind = random() % 3;
    unsigned at = 2 + random() % (width - 4);
    unsigned from = 2 + random() % (width / 2);
    unsigned to = from + random() % (width - 2 - from);
    for (unsigned i = from; i < to; ++i) {
      for (unsigned thick = 0; thick < 2; ++thick) {
        unsigned a = std::min<unsigned>(at + thick, width - 1);
        // Kind 0 runs across, kind 1 down, and the last along the main diagonal, where at plays no
        // part. Kind 0 with at 10, from 5 and to 8 inks columns 5 to 7 of rows 10 and 11.
        size_t cell = kind == 0   ? a * width + i
                      : kind == 1 ? i * width + a
                                  : i * width + (i + thick);
        ink[std::min(cell, ink.size() - 1)] = true;
      }
    }
  }
  return ink;
}

void Write(TextScreen& screen, uint16_t row, const std::string& cp437) {
  screen.SetCursor({row, 0});
  for (char c : cp437) screen.Put(static_cast<uint8_t>(c));
}

// The whole grid is written before the ink, which wipes the dots of the previous glyph without
// clearing the screen. The status goes to row width, so the screen needs width + 1 rows.
void DrawGlyph(TextScreen& screen, const Bitmap& ink, uint16_t width, unsigned number) {
  for (uint16_t r = 0; r < width; ++r) {
    std::string line;
    for (uint16_t p = 0; p < width; ++p) {
      // The first and last row and column of each 8 x 8 block are lines. In row 3, column 0 gets
      // 0xB3, column 2 a dot and column 3 a backquote.
      bool frame = r % 8 == 0 || r % 8 == 7;
      bool edge = p % 8 == 0 || p % 8 == 7;
      if (frame) {
        line += p == 0 ? '\xC3' : edge ? '\xC5' : '\xC4';
      } else {
        line += edge ? '\xB3' : (p % 8 == 3 || p % 8 == 4) ? '`' : '.';
      }
    }
    Write(screen, r, line);
  }
  for (uint16_t r = 0; r < width; ++r) {
    for (uint16_t c = 0; c < width; ++c) {
      if (!ink[size_t{r} * width + c]) continue;
      screen.SetCursor({r, c});
      screen.WriteCell(kDot, 0x07);
    }
  }
  char status[16];
  // The remainder keeps the number to five digits, so the text is 7 characters each time and
  // covers the one before.
  std::snprintf(status, sizeof status, "%5u r", number % 100000);
  Write(screen, width, status);
  screen.SetCursor({0, 0});
}

// Both screens must have the same size, as the loops take theirs from after.
size_t ChangedCells(const TextScreen& before, const TextScreen& after) {
  size_t changed = 0;
  for (uint16_t r = 0; r < after.rows(); ++r) {
    for (uint16_t c = 0; c < after.columns(); ++c) changed += !(before.At(r, c) == after.At(r, c));
  }
  return changed;
}

// Screen and renderer are new for each call, so both forms start from the same state. The list
// needs two glyphs or more, since the averages divide by its size less one.
void Measure(const Glyphs& glyphs, bool narrow) {
  TextScreen screen(kRows, kColumns);
  TerminalScreen renderer;
  renderer.SetSize(kRows, kColumns);
  renderer.SetNarrow(narrow);
  const std::string status = LockStatusText(0);
  DrawGlyph(screen, glyphs.list[0], glyphs.width, 1);
  renderer.Update(screen, status);  // the first full drawing is not counted

  size_t cells = 0;
  size_t bytes = 0;
  std::chrono::nanoseconds spent{};
  for (size_t i = 1; i < glyphs.list.size(); ++i) {
    // DrawGlyph writes unchanged cells again as well, so the count comes from comparing the
    // finished screens, not from the writes.
    TextScreen before = screen;
    DrawGlyph(screen, glyphs.list[i], glyphs.width, static_cast<unsigned>(i + 1));
    cells += ChangedCells(before, screen);
    // Only Update is timed; drawing, copying and comparing stay outside.
    auto start = std::chrono::steady_clock::now();
    bytes += renderer.Update(screen, status).size();
    spent += std::chrono::steady_clock::now() - start;
  }
  const size_t updates = glyphs.list.size() - 1;
  std::printf(
      "%-8s %zu updates, %zu changed cells, %zu bytes: %.2f bytes per changed cell, "
      "%.1f bytes and %.1f us per update\n",
      narrow ? "narrow:" : "unicode:", updates, cells, bytes,
      cells ? static_cast<double>(bytes) / static_cast<double>(cells) : 0.0,
      static_cast<double>(bytes) / static_cast<double>(updates),
      static_cast<double>(spent.count()) / 1000.0 / static_cast<double>(updates));
}

}  // namespace

int main(int argc, char** argv) {
  // An argument that atoi turns into 0 is taken as the font name, so 300 alone is a number of
  // steps for made-up glyphs.
  const bool fromFont = argc > 1 && std::atoi(argv[1]) == 0;
  const char* stepsArg = fromFont ? (argc > 2 ? argv[2] : nullptr) : (argc > 1 ? argv[1] : nullptr);
  const size_t steps = stepsArg ? std::strtoul(stepsArg, nullptr, 10) : 500;
  Glyphs glyphs;
  if (fromFont) {
    if (!ReadFont(argv[1], steps, glyphs)) {
      std::fprintf(stderr, "render_bytes: %s is not a font this tool can show\n", argv[1]);
      return 1;
    }
  } else {
    std::mt19937 random(1);
    for (size_t i = 0; i < steps; ++i) glyphs.list.push_back(MadeUp(glyphs.width, random));
  }
  // The added 1 is the status row: 49 dots still fit the 50 rows.
  if (glyphs.list.size() < 2 || glyphs.width + 1u > kRows) {
    std::fprintf(stderr, "render_bytes: needs two glyphs or more, at most %u dots wide\n",
                 kRows - 1u);
    return 1;
  }
  std::printf("%zu glyphs of %u x %u dots on a %u x %u terminal\n", glyphs.list.size(),
              glyphs.width, glyphs.width, kColumns, kRows);
  Measure(glyphs, false);
  Measure(glyphs, true);
  return 0;
}
