// How a fuzzer's bytes become one glyph image for mojikit-font's reader: the
// first byte is the grey threshold, the rest the file. Shared by the fuzz
// target and the regression test, so that a saved input replays exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "fonttool/glyph_images.h"

namespace mojikit::fuzz {

// The first rule the reader's answer breaks, if any.
inline std::optional<std::string> RunGlyphImageInput(const uint8_t* data, size_t size) {
  if (size == 0) return std::nullopt;
  const std::span<const uint8_t> file(data + 1, size - 1);
  const Expected<InkImage> image = ReadInkImage(file, data[0], "3021.png");
  if (!image.ok()) {
    if (image.error().find("3021.png") == std::string::npos) return "a refusal that names no file";
    return std::nullopt;
  }
  const InkImage& ink = image.value();
  if (ink.width == 0 || ink.height == 0) return "an image without pixels";
  if (ink.ink.size() != size_t{ink.width} * ink.height) return "ink that is not one bit a pixel";
  return std::nullopt;
}

}  // namespace mojikit::fuzz
