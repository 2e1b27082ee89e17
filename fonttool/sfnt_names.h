// The names of an exported font: given on the command line, or else taken
// from the font's header (its name, and the operation mark of a transformed
// font for the style) and its file name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fonttool/font_file.h"
#include "fonttool/jis_unicode.h"

namespace mojikit {

struct SfntNames {
  std::string family;       // ASCII
  std::string localFamily;  // UTF-8, the header's name in Japanese; empty: none
  std::string style = "Regular";
  std::string version = "1.0";
  std::string copyright;
  std::string license;
  std::string licenseUrl;
  std::string vendor = "MOJI";  // OS/2 achVendID, up to 4 ASCII characters
};

// The family from the header's name (its full-width letters and digits as
// ASCII; a name with other characters gets the file name up to its first dot
// as its ASCII family), the style from the operation mark.
SfntNames DefaultNames(const FontImage& font, const JisUnicode& jis, const std::string& path);

// The name table; `sizes` (pixel sizes of the strikes) go into the unique name.
std::vector<uint8_t> NameTable(const SfntNames& names, const std::vector<uint16_t>& sizes);

// A version such as "1.2" as a 16.16 number for head; 1.0 when it is none.
uint32_t FontRevision(const std::string& version);

}  // namespace mojikit
