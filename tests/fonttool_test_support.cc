#include "tests/fonttool_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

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
  std::sort(names.begin(), names.end());
  return names;
}

FontImage MakeFontImage(uint16_t width, bool fullLayout, uint32_t glyphs) {
  FontImage font = BlankFont(width, fullLayout);
  font.glyphData.assign(size_t{glyphs} * font.BytesPerGlyph(), 0xFF);
  return font;
}

void SetDot(FontImage& font, uint32_t glyph, int row, int column) {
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

}  // namespace mojikit::test
