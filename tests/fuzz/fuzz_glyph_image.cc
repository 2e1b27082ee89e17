// mojikit-font's glyph image reader on any bytes: PNG of every kind, PBM and
// PGM, plain and raw.
#include "tests/fuzz/fuzz_glyph_image.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (auto fault = mojikit::fuzz::RunGlyphImageInput(data, size)) {
    std::fprintf(stderr, "glyph image reader: %s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
