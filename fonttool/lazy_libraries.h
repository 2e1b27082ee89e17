// What a job meets when FreeType, libpng or zlib, which mojikit-font loads on
// their first use (lazy_libraries.cc), cannot be loaded.
#pragma once

#include <stdexcept>

namespace mojikit {

// Thrown, so that what the job was writing goes with the unwinding.
struct LibraryMissing : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace mojikit
