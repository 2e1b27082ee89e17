// WOFF2, the compressed sfnt of the web, made by Google's woff2 library.
#pragma once

#include <cstdint>
#include <vector>

#include "fonttool/outcome.h"

namespace mojikit {

Expected<std::vector<uint8_t>> Woff2Of(const std::vector<uint8_t>& sfnt);

}  // namespace mojikit
