#include "font/jis_char.h"

#include "font/layout_table.h"

namespace mojikit {
namespace {

constexpr uint8_t kEucHighBit = 0x80;
constexpr uint32_t kCellsPerCodeRow = 94;
constexpr uint32_t kCodeRows = 94;
constexpr uint16_t kFirstCode = 0x2121;

// The full-layout number of compact glyph n: the holes of the layout table
// are skipped.
std::optional<uint32_t> FullNumber(uint32_t compact) {
  uint32_t before = 0;
  uint32_t full = 0;
  for (const LayoutRun& run : kLayoutTable) {
    if (compact <= before + run.copy) return full + (compact - before);
    before += run.copy;
    full += run.copy + run.hole;
  }
  return std::nullopt;
}

}  // namespace

std::optional<uint16_t> JisOfGlyph(bool fullLayout, uint32_t n) {
  if (n == 0) return std::nullopt;
  const std::optional<uint32_t> full = fullLayout ? std::optional<uint32_t>(n) : FullNumber(n);
  if (!full || *full > kCodeRows * kCellsPerCodeRow) return std::nullopt;
  const uint32_t row = (*full - 1) / kCellsPerCodeRow;
  const uint32_t cell = (*full - 1) % kCellsPerCodeRow;
  return static_cast<uint16_t>(kFirstCode + 0x100 * row + cell);
}

JisCharConverter::JisCharConverter() : cd_(iconv_open("UTF-32LE", "EUC-JP")) {}

JisCharConverter::~JisCharConverter() {
  if (ok()) iconv_close(cd_);
}

char32_t JisCharConverter::Convert(uint16_t jis) {
  if (!ok()) return 0;
  char in[2] = {static_cast<char>((jis >> 8) | kEucHighBit),
                static_cast<char>((jis & 0xFF) | kEucHighBit)};
  unsigned char out[8] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = sizeof in;
  size_t outLeft = sizeof out;
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // forget any earlier failure
  if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
  if (inLeft != 0 || sizeof out - outLeft != 4) return 0;  // not exactly one code point
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

}  // namespace mojikit
