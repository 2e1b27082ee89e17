// PNG images written a row at a time through libpng, into memory or into a
// file that is put in place only when it is whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fonttool/outcome.h"

namespace mojikit {

struct PngFormat {
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 8;
  bool rgb = false;  // else grey
  // Long flat runs of one value: fast run-length coding and no filter keep
  // such a file small and the writing fast.
  bool flatRuns = false;
};

// Row y of the image, its bytes as PNG packs them.
using PngRow = std::function<const uint8_t*(uint32_t y)>;

// The whole image in memory; empty when libpng fails.
std::vector<uint8_t> EncodePng(const PngFormat& format, const PngRow& row);

// Writes the image to `path`; it is put in place only when `ready()`, asked
// after the last row, says nothing against it.
Status WritePngFile(const std::string& path, const PngFormat& format, const PngRow& row,
                    const std::function<Status()>& ready);

}  // namespace mojikit
