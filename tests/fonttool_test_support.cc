/*
 * Helpers that build small fonts, run the font binary and check what it leaves behind. A glyph is
 * rows of bits, where a set bit is paper and a cleared bit is ink: fonts start all paper, SetDot
 * clears bits, and DotIsInk reads them back for Picture. ExpectFailsCleanly lists the folder
 * before and after a run to detect changed names.
 */
#include "tests/fonttool_test_support.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "fonttool/glyph_codes.h"

namespace mojikit::test {
bool Readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

Outcome RunFontTool(const TempFolder& folder, const std::vector<std::string>& args) {
  return RunProgram(folder, MOJIKIT_FONT_BINARY, args);
}

std::vector<std::string> FolderEntries(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order, so two listings compare equal only once sorted.
  std::sort(names.begin(), names.end());
  return names;
}

FontImage MakeFontImage(uint16_t width, bool fullLayout, uint32_t glyphs) {
  FontImage font = BlankFont(width, fullLayout);
  font.glyphData.assign(size_t{glyphs} * font.BytesPerGlyph(), 0xFF);
  return font;
}

void SetDot(FontImage& font, uint32_t glyph, int row, int column) {
  // The leftmost dot is the high bit. In a 16-dot font, row 2, column 11 is byte 2 * 2 + 1 = 5,
  // and 0x80 >> 3 = 0x10 is cleared.
  font.Glyph(glyph)[row * (font.Width() / 8) + column / 8] &=
      static_cast<uint8_t>(~(0x80 >> (column % 8)));
}

bool DotIsInk(const FontImage& font, uint32_t glyph, int row, int column) {
  return !(font.Glyph(glyph)[row * (font.Width() / 8) + column / 8] & (0x80 >> (column % 8)));
}

std::vector<std::string> Picture(const FontImage& font, uint32_t glyph) {
  std::vector<std::string> rows(font.Width(), std::string(font.Width(), '.'));
  for (int r = 0; r < font.Width(); ++r) {
    for (int c = 0; c < font.Width(); ++c) {
      if (DotIsInk(font, glyph, r, c)) rows[r][c] = '#';
    }
  }
  return rows;
}

FontImage FontIn(const TempFolder& folder, const std::string& name) {
  Expected<FontImage> font = ReadFontImage(folder.Path(name));
  EXPECT_TRUE(font.ok()) << font.error();
  // EXPECT_TRUE lets the test go on, so a failed read still needs a font to return.
  return font.ok() ? std::move(font).value() : FontImage{};
}

uint32_t GlyphOfJis(const FontImage& font, uint16_t jis) {
  // The code must have a glyph in this font's layout, as the result is dereferenced unchecked.
  return *GlyphNumberOfJis(font.FullLayout(), jis);
}

void ExpectFailsCleanly(const TempFolder& folder, const FailingCall& c) {
  const std::vector<std::string> before = FolderEntries(folder);
  const Outcome o = RunFontTool(folder, c.args);
  EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
  // Searching backwards from position 0 matches only at the very start.
  EXPECT_EQ(o.err.rfind("mojikit-font: ", 0), 0u) << o.err;
  EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(FolderEntries(folder), before);
}

std::vector<uint8_t> Gzip(std::string_view bytes) {
  z_stream z{};
  // Adding 16 to the window bits selects the gzip wrapper instead of zlib's.
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  // The bound covers the worst case, so one Z_FINISH call can complete the stream.
  std::vector<uint8_t> out(deflateBound(&z, bytes.size()));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace mojikit::test
