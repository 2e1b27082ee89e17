// Writes a font of made-up glyphs for demonstrations and benchmarks:
//   make_bench_font OUT WIDTH GLYPHS [full|compact]
// Each glyph has a frame, a diagonal stroke and a bar that moves from glyph
// to glyph, so every transformation has something to show.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "font/font_header.h"

namespace {

using namespace mojikit;

// A cleared bit is ink, and the top bit of a byte is its leftmost dot. With width 16, row 2 and
// column 10 clear mask 0x20 in byte 2 * 2 + 1 = 5.
void SetInk(std::vector<uint8_t>& glyph, unsigned width, unsigned row, unsigned column) {
  glyph[row * (width / 8) + column / 8] &= static_cast<uint8_t>(~(0x80u >> (column % 8)));
}

// Starts from all ones, a blank square, and draws by clearing bits. Strokes may cross, since
// clearing a bit twice changes nothing.
std::vector<uint8_t> MakeGlyph(unsigned width, unsigned n) {
  std::vector<uint8_t> glyph(width * width / 8, 0xFF);
  const unsigned margin = width / 8;
  const unsigned last = width - 1 - margin;
  for (unsigned i = margin; i <= last; ++i) {
    SetInk(glyph, width, margin, i);
    SetInk(glyph, width, last, i);
    SetInk(glyph, width, i, margin);
    SetInk(glyph, width, i, last);
    SetInk(glyph, width, i, i);
  }
  // The bar stays inside the frame. For width 16, margin is 2 and last is 13, so the bar runs
  // through rows 4 to 11 and repeats after 8 glyphs.
  const unsigned bar = margin + 2 + n % (last - margin - 3);
  for (unsigned i = margin; i <= last; ++i) SetInk(glyph, width, bar, i);
  return glyph;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_bench_font OUT WIDTH GLYPHS [full|compact]\n");
    return 2;
  }
  const unsigned width = static_cast<unsigned>(std::atoi(argv[2]));
  const unsigned glyphs = static_cast<unsigned>(std::atoi(argv[3]));
  const bool compact = argc > 4 && std::strcmp(argv[4], "compact") == 0;
  // Text that is no number gives 0 and a negative number wraps to a huge one, so both are refused
  // here.
  if (width < 16 || width > kMaxGlyphWidth || width % 8 != 0) {
    std::fprintf(stderr, "make_bench_font: WIDTH must be a multiple of 8 from 16 to 80\n");
    return 2;
  }
  FontHeader header{};
  SetHeaderWord(header, 0, 0x3F37);  // a one-character name
  SetHeaderWord(header, kWidthOffset, static_cast<uint16_t>(width));
  SetHeaderWord(header, kHeightOffset, static_cast<uint16_t>(width));
  SetHeaderWord(header, kBytesPerGlyphOffset, static_cast<uint16_t>(width * width / 8));
  header[kLayoutOffset] = compact ? 0 : kFullLayout;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fwrite(header.data(), 1, header.size(), out);
  for (unsigned n = 0; n < glyphs; ++n) {
    const std::vector<uint8_t> glyph = MakeGlyph(width, n);
    std::fwrite(glyph.data(), 1, glyph.size(), out);
  }
  // Buffered bytes may reach the file only at the close, so a failure there must show in the exit
  // code.
  return std::fclose(out) == 0 ? 0 : 1;
}
