// Glyphs out to one image file each and back in: the way to edit a glyph in an
// image editor. Images are named by JIS code in hex (3021.png) and are the size
// of the box; on the way out ink is black and paper white, one bit a pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fonttool/command_line.h"
#include "fonttool/font_file.h"
#include "fonttool/outcome.h"

namespace mojikit {

// An image as ink and paper, row by row.
struct InkImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<bool> ink;
};

std::vector<uint8_t> GlyphPng(const FontImage& font, uint32_t n);
std::vector<uint8_t> GlyphPbm(const FontImage& font, uint32_t n);

// The size an image's header gives, read without decoding a pixel.
struct ImageSize {
  uint32_t width = 0;
  uint32_t height = 0;
};
Expected<ImageSize> ReadImageSize(std::span<const uint8_t> bytes, const std::string& name);

// A PNG of any kind, or a PBM or PGM (plain or raw); a grey below `threshold`
// is ink, a transparent pixel paper. `name` is for the messages.
Expected<InkImage> ReadInkImage(std::span<const uint8_t> bytes, uint8_t threshold,
                                const std::string& name);

// The JIS code of "3021.png" and the like, with the name's suffix after the dot.
struct ImageName {
  uint16_t jis = 0;
  std::string suffix;
};
std::optional<ImageName> ParseImageName(std::string_view name);

// `export --format png|pbm`: the images go into the folder of -o.
Outcome RunExportImages(const Invocation& call, std::ostream& report);
// `import-glyphs`: the images back into the font.
Outcome RunImportGlyphs(const Invocation& call, std::ostream& report);

}  // namespace mojikit
