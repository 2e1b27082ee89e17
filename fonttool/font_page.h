// `specimen`: a web page that shows a font as it is, drawn by the browser
// from the WOFF2 beside it: every size at 1x, 2x and 3x, a sample text
// across and down, the JIS X 0208 grid with the codes, and the names.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "fonttool/command_line.h"
#include "fonttool/outcome.h"

namespace mojikit {

struct SpecimenCell {
  uint16_t jis = 0;
  char32_t unicode = 0;
};

struct SpecimenPage {
  std::string family;  // as the font names itself: shown, never put into the CSS
  std::string style;
  std::string version;
  std::string copyright;
  std::string license;
  std::string licenseUrl;
  std::vector<uint16_t> boxes;      // the strikes' pixel sizes, smallest first
  std::string fontFile;             // the WOFF2, in the page's folder
  std::vector<SpecimenCell> cells;  // the glyphs the font has, in code order
};

// The sample text, of the characters the page's font has.
std::u32string SampleText(const SpecimenPage& page);

// The whole page: no script, and nothing from anywhere but its folder.
std::string SpecimenHtml(const SpecimenPage& page);

Outcome RunSpecimen(const Invocation& call, std::ostream& report);

}  // namespace mojikit
