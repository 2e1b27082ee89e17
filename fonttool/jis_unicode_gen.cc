// Writes the source of the JIS X 0208 to Unicode table (jis_unicode_table.h)
// from this system's iconv, once, at build time.
//   jis_unicode_gen OUTPUT.cc
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "font/jis_char.h"
#include "font/jis_grid.h"
#include "fonttool/jis_unicode_table.h"

namespace {

using namespace mojikit;

bool WriteTable(const char* path, const std::vector<char32_t>& byCell,
                const std::vector<UnicodeJis>& byUnicode) {
  std::ofstream out(path);
  out << "// Made by jis_unicode_gen from iconv's EUC-JP converter: do not edit.\n"
         "#include \"fonttool/jis_unicode_table.h\"\n\n"
         "namespace mojikit {\n\n"
         "const char32_t kUnicodeOfCell[kJisTableCells] = {\n";
  char text[32];
  for (size_t i = 0; i < byCell.size(); ++i) {
    std::snprintf(text, sizeof text, "0x%X,%c", static_cast<unsigned>(byCell[i]),
                  i % 8 == 7 ? '\n' : ' ');
    out << text;
  }
  out << "};\n\nconst UnicodeJis kJisOfUnicode[] = {\n";
  for (const UnicodeJis& e : byUnicode) {
    std::snprintf(text, sizeof text, "{0x%X, 0x%X},\n", static_cast<unsigned>(e.unicode),
                  static_cast<unsigned>(e.jis));
    out << text;
  }
  out << "};\n\nconst size_t kJisOfUnicodeCount = " << byUnicode.size() << ";\n\n"
      << "}  // namespace mojikit\n";
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: jis_unicode_gen OUTPUT.cc\n");
    return 2;
  }
  JisCharConverter converter;
  if (!converter.ok()) {
    std::fprintf(stderr, "jis_unicode_gen: iconv cannot convert EUC-JP\n");
    return 1;
  }
  std::vector<char32_t> byCell(kJisTableCells);
  std::vector<UnicodeJis> byUnicode;
  for (uint32_t n = 1; n <= kJisTableCells; ++n) {
    const uint16_t jis = JisOfCell(*CellOfFullNumber(n));
    byCell[n - 1] = converter.Convert(jis);
    if (byCell[n - 1] != 0) byUnicode.push_back({byCell[n - 1], jis});
  }
  // Stable, so that a character two cells share keeps the first of them.
  std::stable_sort(byUnicode.begin(), byUnicode.end(),
                   [](const UnicodeJis& a, const UnicodeJis& b) { return a.unicode < b.unicode; });
  byUnicode.erase(
      std::unique(byUnicode.begin(), byUnicode.end(),
                  [](const UnicodeJis& a, const UnicodeJis& b) { return a.unicode == b.unicode; }),
      byUnicode.end());
  if (byUnicode.empty()) {
    std::fprintf(stderr, "jis_unicode_gen: iconv gave no character for JIS X 0208\n");
    return 1;
  }
  // Written beside the output and renamed, so a failed run leaves no table.
  const std::string part = std::string(argv[1]) + ".part";
  if (!WriteTable(part.c_str(), byCell, byUnicode) || std::rename(part.c_str(), argv[1]) != 0) {
    std::fprintf(stderr, "jis_unicode_gen: cannot write %s\n", argv[1]);
    std::remove(part.c_str());
    return 1;
  }
  return 0;
}
