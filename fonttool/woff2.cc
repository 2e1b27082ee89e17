#include "fonttool/woff2.h"

#include <woff2/encode.h>

namespace mojikit {
namespace {

// Brotli's best (11) takes ten times as long for a file some 15 % smaller;
// 9 keeps the export faster than the usual font tools' at a size close to it.
constexpr int kBrotliQuality = 9;

}  // namespace

Expected<std::vector<uint8_t>> Woff2Of(const std::vector<uint8_t>& sfnt) {
  std::vector<uint8_t> out(woff2::MaxWOFF2CompressedSize(sfnt.data(), sfnt.size()));
  size_t length = out.size();
  woff2::WOFF2Params params;
  params.brotli_quality = kBrotliQuality;
  if (!woff2::ConvertTTFToWOFF2(sfnt.data(), sfnt.size(), out.data(), &length, params)) {
    return Expected<std::vector<uint8_t>>::Failure("the WOFF2 library could not compress the font");
  }
  out.resize(length);
  return out;
}

}  // namespace mojikit
