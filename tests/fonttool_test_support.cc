#include "tests/fonttool_test_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace mojikit::testing {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

bool Readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

Outcome RunProgram(const TempFolder& folder, const std::string& program,
                   const std::vector<std::string>& args) {
  // Outside the folder, so that listing it shows only what the program wrote.
  const std::string outPath = folder.path() + ".stdout";
  const std::string errPath = folder.path() + ".stderr";
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (chdir(folder.path().c_str()) != 0) _exit(126);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Outcome o;
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.out = Slurp(outPath);
  o.err = Slurp(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return o;
}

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

}  // namespace mojikit::testing
