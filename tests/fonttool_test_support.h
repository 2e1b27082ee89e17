// Shared by the mojikit-font tests: the Debian fonts they read, running the
// built binaries, and small fonts made in the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fonttool/font_file.h"
#include "tests/e2e_support.h"

namespace mojikit::test {

inline constexpr const char* kShinonome16 = "/usr/share/fonts/X11/misc/shnmk16.pcf.gz";
inline constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
inline constexpr const char* kBdfToPcf = "/usr/bin/bdftopcf";

bool Readable(const std::string& path);

// Skips the test unless `path` is there, naming the Debian package that has it.
#define SKIP_UNLESS_INSTALLED(path, package)                                        \
  do {                                                                              \
    if (!::mojikit::test::Readable(path)) {                                         \
      GTEST_SKIP() << (path) << " is missing: install the Debian package " package; \
    }                                                                               \
  } while (false)

// Runs mojikit-font in `folder`.
Outcome RunFontTool(const TempFolder& folder, const std::vector<std::string>& args);

// The names in `folder`, sorted, without "." and "..".
std::vector<std::string> FolderEntries(const TempFolder& folder);

// A font of `glyphs` paper glyphs in a box of `width` dots; dots are set one
// by one, glyphs counted from 1.
FontImage MakeFontImage(uint16_t width, bool fullLayout, uint32_t glyphs);
void SetDot(FontImage& font, uint32_t glyph, int row, int column);
bool DotIsInk(const FontImage& font, uint32_t glyph, int row, int column);

// Rows of '#' (ink) and '.' (paper).
std::vector<std::string> Picture(const FontImage& font, uint32_t glyph);

}  // namespace mojikit::test
