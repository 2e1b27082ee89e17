// A font as a bitmap-only OpenType font (OTB): one strike in EBDT/EBLC, a
// Unicode cmap, and the tables that fontconfig, FreeType and HarfBuzz read.
//
// Every glyph is a full box: the advance is the box, the baseline sits as in
// the BDF export, and the font units are 64 to a dot so that every metric
// is a whole number of pixels at the strike's size (kSfntUnitsPerDot).
// export_sfnt writes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fonttool/export_sfnt.h"

namespace mojikit {

struct OtbFont {
  std::vector<uint8_t> bytes;
  uint32_t glyphs = 0;      // written, .notdef not counted
  uint32_t leftOut = 0;     // glyphs with ink that have no Unicode character
  uint32_t paperCells = 0;  // characters left out because their glyph is paper
  uint32_t verticalForms = 0;
};

// `family` names the font (letters, digits and '_' kept); no dates.
OtbFont MakeOtb(const FontImage& font, const JisUnicode& jis, const std::string& family);

}  // namespace mojikit
