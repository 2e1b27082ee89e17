// A font as a bitmap-only OpenType font (OTB): one strike in EBDT/EBLC, a
// Unicode cmap, and the tables that fontconfig, FreeType and HarfBuzz read.
//
// Every glyph is a full box: the advance is the box, the baseline sits as in
// the BDF export, and the font units are 64 to a dot so that every metric
// is a whole number of pixels at the strike's size.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fonttool/font_file.h"
#include "fonttool/jis_unicode.h"

namespace mojikit {

inline constexpr uint16_t kOtbUnitsPerDot = 64;

struct OtbFont {
  std::vector<uint8_t> bytes;
  uint32_t glyphs = 0;      // written, .notdef not counted
  uint32_t leftOut = 0;     // glyphs with ink that have no Unicode character
  uint32_t paperCells = 0;  // characters left out because their glyph is paper
};

struct OtbTable {
  std::string_view tag;
  std::vector<uint8_t> bytes;
};

// The tables of an OTB font made from the glyphs first, then its bytes handed
// out a table at a time, so that they are never held twice.
class OtbWriter {
 public:
  // `family` names the font (letters, digits and '_' kept).
  OtbWriter(const FontImage& font, const JisUnicode& jis, const std::string& family);

  const OtbFont& counts() const { return counts_; }  // with no bytes
  size_t size() const;
  void Write(const std::function<void(std::span<const uint8_t>)>& put) const;

 private:
  OtbFont counts_;
  std::vector<uint8_t> directory_;
  std::vector<OtbTable> tables_;  // in tag order
};

OtbFont MakeOtb(const FontImage& font, const JisUnicode& jis, const std::string& family);

}  // namespace mojikit
