/*
 * Works out what an exported font is called and encodes it. DefaultNames reads the header's name
 * area as two-byte JIS codes up to a maker's mark and settles a style and an ASCII family, with
 * the file name as fallback. NameTable turns the resulting SfntNames into Windows name records
 * over UTF-16 strings. FontRevision works apart from both, converting a version text to fixed
 * point.
 */
#include "fonttool/sfnt_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

#include "fonttool/sfnt_tables.h"

namespace mojikit {
namespace {

constexpr uint16_t kWindowsPlatform = 3;
constexpr uint16_t kWindowsBmp = 1;
constexpr uint16_t kEnglishUs = 0x409;
constexpr uint16_t kJapanese = 0x411;
constexpr size_t kMarkOffset = 4;      // the third name character
constexpr size_t kStampedMakerAt = 8;  // where stamping puts the maker's mark
constexpr size_t kMaxPostScriptName = 63;
constexpr std::array<std::string_view, 2> kMakerMarks = {"K.Tanuki", "Kumo"};

enum NameId : uint16_t {
  kCopyright = 0,
  kFamily = 1,
  kSubfamily = 2,
  kUniqueId = 3,
  kFullName = 4,
  kVersion = 5,
  kPostScriptName = 6,
  kLicense = 13,
  kLicenseUrl = 14,
  kTypographicFamily = 16,
  kTypographicSubfamily = 17,
};

struct StyleMark {
  uint16_t jis;
  const char* style;
};
// The operation marks a transforming run writes, and what they make of a font.
constexpr std::array<StyleMark, 6> kStyleMarks = {{
    {0x483F, "Negative"},
    {0x323C, "Upside Down"},
    {0x4F48, "Outline"},
    {0x3146, "Shadow"},
    {0x3B30, "3D"},
    {0x3273, "Turned"},
}};

bool MakerMarkAt(const FontHeader& header, size_t offset) {
  for (const std::string_view mark : kMakerMarks) {
    // The bounds test comes first, so a mark that would run past the end of the name area is not
    // compared at all.
    if (offset + mark.size() <= kNameAreaBytes &&
        std::memcmp(header.data() + offset, mark.data(), mark.size()) == 0) {
      return true;
    }
  }
  return false;
}

const char* StyleOf(uint16_t mark) {
  for (const StyleMark& m : kStyleMarks) {
    if (m.jis == mark) return m.style;
  }
  return nullptr;
}

// The path fonts/kanji16.v2.fnt gives kanji16; a file name that starts with a dot gives an empty
// stem, which DefaultNames replaces.
std::string FileStem(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  return base.substr(0, base.find('.'));
}

// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::u32string Decode(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of bytes still to come, and -1 stands for a byte
    // that cannot lead. A sequence cut off by the end of the text is replaced too, and reading
    // resumes at the very next byte.
    const int more = b < 0x80 ? 0 : b >> 5 == 6 ? 1 : b >> 4 == 14 ? 2 : b >> 3 == 30 ? 3 : -1;
    if (more < 0 || (more > 0 && i + static_cast<size_t>(more) >= text.size())) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits when one, two or three bytes follow,
    // each adding six more.
    char32_t c = more == 0 ? b : b & (0x3F >> more);
    for (int k = 1; k <= more; ++k) c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out += c;
    i += static_cast<size_t>(more) + 1;
  }
  return out;
}

void PutUtf16(SfntBytes& t, std::string_view text) {
  for (char32_t c : Decode(text)) {
    if (c >= 0x10000) {
      // Codes beyond the BMP need a surrogate pair: U+20000 leaves 0x10000 here and is written as
      // D840 DC00.
      c -= 0x10000;
      t.U16(0xD800 | c >> 10).U16(0xDC00 | (c & 0x3FF));
    } else {
      t.U16(c);
    }
  }
}

std::string PostScriptName(const std::string& text) {
  std::string name;
  for (const char c : text) {
    // Drops spaces, controls, non-ASCII bytes and the delimiters PostScript reserves. Testing the
    // range first also keeps a NUL from matching the terminator in strchr.
    const bool allowed = c > 32 && c < 127 && std::strchr("[](){}<>/%", c) == nullptr;
    if (allowed && name.size() < kMaxPostScriptName) name += c;
  }
  return name.empty() ? "MojiKit" : name;
}

struct NameRecord {
  uint16_t language;
  uint16_t id;
  std::string text;
};

}  // namespace

SfntNames DefaultNames(const FontImage& font, const JisUnicode& jis, const std::string& path) {
  SfntNames names;
  const FontHeader& header = font.header;
  const bool stamped = MakerMarkAt(header, kStampedMakerAt);
  std::u32string local;
  for (size_t offset = 0; offset + 2 <= kNameAreaBytes && !MakerMarkAt(header, offset);
       offset += 2) {
    const uint16_t code = HeaderWord(header, offset);
    // With a maker's mark at byte 8, the third character is read as an operation mark and not as
    // part of the name; a code StyleOf does not know leaves the style at Regular.
    if (stamped && offset == kMarkOffset) {
      if (const char* style = StyleOf(code)) names.style = style;
      break;  // a stamped name keeps its first two characters
    }
    if (code == 0) break;
    const char32_t c = jis.ToUnicode(code);
    if (c != 0) local += c;
  }
  std::string ascii;
  bool allAscii = !local.empty();
  for (const char32_t c : local) {
    // Full-width forms lie 0xFEE0 above ASCII: U+FF21 becomes 0x41, the letter A.
    const char32_t plain = c >= 0xFF01 && c <= 0xFF5E ? c - 0xFEE0 : c == 0x3000 ? U' ' : c;
    if (plain > 0x20 && plain < 0x7F) {
      ascii += static_cast<char>(plain);
    } else if (plain == U' ') {
      ascii += ' ';
    } else {
      allAscii = false;
    }
  }
  // localFamily stays empty in this case, so NameTable writes no Japanese records.
  if (allAscii) {
    names.family = ascii;
  } else {
    for (const char32_t c : local) names.localFamily += Utf8(c);
    std::string stem = FileStem(path);
    for (char& c : stem) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    names.family = stem.empty() ? "MojiKit" : stem;
  }
  return names;
}

std::vector<uint8_t> NameTable(const SfntNames& names, const std::vector<uint16_t>& sizes) {
  std::string sizeText;
  for (const uint16_t s : sizes) sizeText += (sizeText.empty() ? "" : " ") + std::to_string(s);
  // The plain family and subfamily records hold only these four styles. For any other, Foo in
  // Outline becomes family "Foo Outline" with subfamily Regular, and the typographic records keep
  // Foo and Outline apart.
  const bool basicStyle = names.style == "Regular" || names.style == "Bold" ||
                          names.style == "Italic" || names.style == "Bold Italic";
  const std::string full = names.family + (names.style == "Regular" ? "" : " " + names.style);
  std::vector<NameRecord> records;
  const auto add = [&records](uint16_t language, uint16_t id, const std::string& text) {
    if (!text.empty()) records.push_back({language, id, text});
  };
  add(kEnglishUs, kCopyright, names.copyright);
  add(kEnglishUs, kFamily, basicStyle ? names.family : full);
  add(kEnglishUs, kSubfamily, basicStyle ? names.style : "Regular");
  add(kEnglishUs, kUniqueId, "MojiKit: " + full + " " + sizeText);
  add(kEnglishUs, kFullName, full);
  add(kEnglishUs, kVersion, "Version " + names.version);
  add(kEnglishUs, kPostScriptName, PostScriptName(names.family + "-" + names.style));
  add(kEnglishUs, kLicense, names.license);
  add(kEnglishUs, kLicenseUrl, names.licenseUrl);
  if (!basicStyle) {
    add(kEnglishUs, kTypographicFamily, names.family);
    add(kEnglishUs, kTypographicSubfamily, names.style);
  }
  if (!names.localFamily.empty()) {
    const std::string localFull =
        names.localFamily + (names.style == "Regular" ? "" : " " + names.style);
    add(kJapanese, kFamily, basicStyle ? names.localFamily : localFull);
    add(kJapanese, kFullName, localFull);
    if (!basicStyle) add(kJapanese, kTypographicFamily, names.localFamily);
  }
  // The format wants records ordered by platform, encoding, language and id; the first two are the
  // same for every record here.
  std::stable_sort(records.begin(), records.end(), [](const NameRecord& a, const NameRecord& b) {
    return a.language != b.language ? a.language < b.language : a.id < b.id;
  });
  SfntBytes head;
  SfntBytes strings;
  for (const NameRecord& r : records) {
    // Offsets count bytes from the start of the string storage, not of the table, so they do not
    // shift as records are added.
    const size_t start = strings.size();
    PutUtf16(strings, r.text);
    head.U16(kWindowsPlatform).U16(kWindowsBmp).U16(r.language).U16(r.id);
    head.U16(static_cast<uint32_t>(strings.size() - start)).U16(static_cast<uint32_t>(start));
  }
  SfntBytes t;
  // The storage begins after a 6-byte header and 12 bytes a record: at byte 126 for 10 records.
  t.U16(0).U16(static_cast<uint32_t>(records.size())).U16(6 + static_cast<uint32_t>(head.size()));
  t.Append(head.data()).Append(strings.data());
  return t.Take();
}

uint32_t FontRevision(const std::string& version) {
  unsigned major = 0;
  size_t i = 0;
  while (i < version.size() && std::isdigit(static_cast<unsigned char>(version[i])) &&
         major < 0x7FFF) {
    major = major * 10 + static_cast<unsigned>(version[i++] - '0');
  }
  if (i == 0) return 0x00010000;
  double fraction = 0;
  if (i < version.size() && version[i] == '.') {
    double place = 0.1;
    for (++i; i < version.size() && std::isdigit(static_cast<unsigned char>(version[i])); ++i) {
      fraction += (version[i] - '0') * place;
      place /= 10;
    }
  }
  // For 1.2 the fraction is 13107.2, rounded to 0x3333, which gives 0x00013333. The cap keeps a
  // fraction that rounds up to 65536 from spilling into the major bits.
  return major << 16 | std::min<uint32_t>(0xFFFF, static_cast<uint32_t>(fraction * 65536.0 + 0.5));
}

}  // namespace mojikit
