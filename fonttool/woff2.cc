#include "fonttool/woff2.h"

#include <woff2/encode.h>

namespace mojikit {

Expected<std::vector<uint8_t>> Woff2Of(const std::vector<uint8_t>& sfnt) {
  std::vector<uint8_t> out(woff2::MaxWOFF2CompressedSize(sfnt.data(), sfnt.size()));
  size_t length = out.size();
  if (!woff2::ConvertTTFToWOFF2(sfnt.data(), sfnt.size(), out.data(), &length)) {
    return Expected<std::vector<uint8_t>>::Failure("the WOFF2 library could not compress the font");
  }
  out.resize(length);
  return out;
}

}  // namespace mojikit
