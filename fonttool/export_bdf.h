// `export`: a font as BDF 2.1, encoded by JIS code or by Unicode.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "fonttool/command_line.h"
#include "fonttool/font_file.h"
#include "fonttool/jis_unicode.h"
#include "fonttool/outcome.h"

namespace mojikit {

struct BdfFont {
  std::string text;
  uint32_t glyphs = 0;   // written
  uint32_t leftOut = 0;  // glyphs with ink that have no code in the chosen encoding
};

// The baseline sits `width / 8` rows above the bottom of the box.
uint16_t BdfDescent(uint16_t width);

// `family` names the font in its XLFD name (letters, digits and '_' kept).
BdfFont MakeBdf(const FontImage& font, const JisUnicode& jis, bool unicode,
                const std::string& family);

Outcome RunExport(const Invocation& call, std::ostream& report);

}  // namespace mojikit
