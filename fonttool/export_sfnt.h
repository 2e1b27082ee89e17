// `export` to the sfnt formats: OTB (bitmap strikes only), TrueType with
// square-dot outlines and the strikes inside, and WOFF2 of that TrueType.
// Several fonts of one typeface in different boxes make one file, a strike
// per box and the outlines from the largest.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fonttool/font_file.h"
#include "fonttool/jis_unicode.h"
#include "fonttool/outcome.h"
#include "fonttool/sfnt_names.h"
#include "fonttool/sfnt_tables.h"
#include "fonttool/windows_codes.h"

namespace mojikit {

enum class SfntFormat { Otb, Ttf, Woff2 };

// Font units to a dot of the largest box: every metric and every outline
// point falls on a pixel at that box's size and its multiples.
inline constexpr int kSfntUnitsPerDot = 64;

// Names given on the command line; what is not given comes from the font.
struct SfntNameChoices {
  std::optional<std::string> family;
  std::optional<std::string> style;
  std::optional<std::string> version;
  std::optional<std::string> copyright;
  std::optional<std::string> license;
  std::optional<std::string> licenseUrl;
  std::optional<std::string> vendor;
};

struct SfntRequest {
  std::vector<std::string> fonts;  // one or more, each of another box
  std::string output;
  SfntFormat format = SfntFormat::Ttf;
  bool strike = true;  // TrueType and WOFF2: the bitmap strikes beside the outlines
  SfntNameChoices names;
};

// Writes the font file, or says why not and leaves nothing; a summary goes
// to `report`. The dates in head are SOURCE_DATE_EPOCH when it is set, else
// the time of the largest font's file.
Outcome ExportSfnt(const SfntRequest& request, std::ostream& report);

struct SfntCounts {
  uint32_t glyphs = 0;         // with a character, .notdef not counted
  uint32_t leftOut = 0;        // glyphs with ink that have no Unicode character
  uint32_t paperCells = 0;     // characters left out because their glyph is paper
  uint32_t verticalForms = 0;  // glyphs made for vertical writing
};

struct SfntSettings {
  bool outlines = true;
  bool strike = true;
  SfntNames names;
  int64_t time = 0;                       // seconds since 1970
  std::vector<WindowsCode> windowsCodes;  // mapped to the glyphs of their JIS codes too
};

struct SfntBuild {
  SfntCounts counts;
  SfntFile file;
};

// The font made from `fonts` (each of another box), its tables in memory.
SfntBuild BuildSfnt(const std::vector<const FontImage*>& fonts, const JisUnicode& jis,
                    const SfntSettings& settings);

}  // namespace mojikit
