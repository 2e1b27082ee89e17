// Shared by the mojikit-font tests: the Debian fonts they read, running the
// built binaries, and small fonts made in the test.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fonttool/font_file.h"
#include "tests/e2e_support.h"

namespace mojikit::test {

inline constexpr const char* kShinonome16 = "/usr/share/fonts/X11/misc/shnmk16.pcf.gz";
inline constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
inline constexpr const char* kBdfToPcf = "/usr/bin/bdftopcf";

// Built with AddressSanitizer: tests that limit the address space skip.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

struct GreyPng {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;
  uint8_t At(uint32_t x, uint32_t y) const { return pixels[size_t{y} * width + x]; }
};

// Any PNG as 8-bit grey; empty when it cannot be read.
inline GreyPng ReadGreyPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  GreyPng png;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return png;
  image.format = PNG_FORMAT_GRAY;
  png.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, png.pixels.data(), 0, nullptr)) return {};
  png.width = image.width;
  png.height = image.height;
  return png;
}

// A call of the binary that must fail: its exit code and a part of its message.
struct FailingCall {
  const char* label;
  std::vector<std::string> args;
  int exitCode;
  std::string message;
};

inline void PrintTo(const FailingCall& c, std::ostream* os) { *os << c.label; }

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

// The font `name` in `folder`, read as mojikit-font reads it (empty, with a
// failure, when it cannot be).
FontImage FontIn(const TempFolder& folder, const std::string& name);
// The number of the glyph at JIS code `jis` in `font`.
uint32_t GlyphOfJis(const FontImage& font, uint16_t jis);

// Runs `c` in `folder`: it fails as it should, with its message after the
// program's name on standard error, nothing on standard output, and no file
// made or removed in the folder.
void ExpectFailsCleanly(const TempFolder& folder, const FailingCall& c);

// `bytes` in the gzip format, compressed as far as zlib goes.
std::vector<uint8_t> Gzip(std::string_view bytes);

// A font of `glyphs` paper glyphs in a box of `width` dots; dots are set one
// by one, glyphs counted from 1.
FontImage MakeFontImage(uint16_t width, bool fullLayout, uint32_t glyphs);
void SetDot(FontImage& font, uint32_t glyph, int row, int column);
bool DotIsInk(const FontImage& font, uint32_t glyph, int row, int column);

// Rows of '#' (ink) and '.' (paper).
std::vector<std::string> Picture(const FontImage& font, uint32_t glyph);

}  // namespace mojikit::test
