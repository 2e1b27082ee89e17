/*
 * Turns the bytes of a font into single glyph bitmaps asked for by JIS code, and tells how they
 * sit in a box of dots. Open reads the file, takes off gzip layers, has FreeType open the face,
 * then picks the character map and after it the size, an order that matters because choosing a
 * strike may already load kanji to find the baseline. Load then turns a JIS code into a glyph
 * through that map. The methods share one FreeType face, whose glyph slot and scratch bitmap are
 * overwritten by the next Load. ReadFontNames stands apart, with a face of its own that it closes
 * again.
 */
#include "fonttool/source_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_BDF_H
#include FT_BITMAP_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "font/font_header.h"
#include "fonttool/font_file.h"

namespace mojikit {
namespace {

// Rounded half away from zero, as lround does; written out so that the
// command does not load the maths library for two roundings.
long Rounded(double v) { return static_cast<long>(v < 0 ? v - 0.5 : v + 0.5); }

constexpr uint8_t kGzipMagic[] = {0x1F, 0x8B};
// Also the least limit Gunzip works with, so that a tiny file which packs well is not refused by
// the ratio alone.
constexpr size_t kInflateChunk = 1 << 20;
// A gzip file may inflate to this many times its size, and never past the
// cap: more is a damaged file or a bomb, not a font.
constexpr size_t kInflateRatio = 64;
constexpr size_t kInflateCap = kMaxSourceFontBytes;

// Setting bit 0x20 folds ASCII letters to lower case and leaves digits as they are. A text shorter
// than the prefix fails at its ending zero, so nothing past that is read.
bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    if (*text == '\0' || (*text | 0x20) != (*prefix | 0x20)) return false;
  }
  return true;
}

// A strike's size is its pixel size (the em); its height, ascent + descent,
// may be taller, as in fonts converted from outlines, whose line holds the
// whole design.
int StrikePixels(const FT_Bitmap_Size& strike) {
  // y_ppem is in 64ths of a pixel, and adding 32 rounds to the nearest: 1024 gives 1056 >> 6 = 16.
  // A strike that gives no pixel size falls back to its height.
  const int pixels = static_cast<int>((strike.y_ppem + 32) >> 6);
  return pixels > 0 ? pixels : strike.height;
}

// Half of value rounded down for negatives too, where plain division would round toward zero: -3
// gives -((1 + 3) / 2) = -2, not -1. Lines taller than the box give such negative differences, and
// they must round the same way as positive ones.
int FloorHalf(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

// Packs four letters in the order a big-endian table stores them, so that the result compares
// directly with TableReader::U32: "hani" becomes 0x68616E69. The array of 5 is four letters and
// the ending zero, so a literal of another length does not compile.
constexpr uint32_t Tag(const char (&t)[5]) {
  return uint32_t{static_cast<uint8_t>(t[0])} << 24 | uint32_t{static_cast<uint8_t>(t[1])} << 16 |
         uint32_t{static_cast<uint8_t>(t[2])} << 8 | static_cast<uint8_t>(t[3]);
}

// Big-endian fields of a font table; reading past its end gives 0 and marks it bad.
struct TableReader {
  std::span<const uint8_t> bytes;
  // Once false it stays false. Callers can therefore read several fields in a row and check once,
  // but must check before trusting a 0 as a real value.
  bool ok = true;

  uint16_t U16(size_t at) {
    if (at + 2 > bytes.size()) {
      ok = false;
      return 0;
    }
    return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
  }
  // A field that is half inside the table still marks it bad, since each half is checked on its
  // own.
  uint32_t U32(size_t at) { return uint32_t{U16(at)} << 16 | U16(at + 2); }
};

// The indexes are positions in the tag list, and the same positions select the coordinates in each
// script's values. -1 means the tag is not listed.
struct BaselineTags {
  int ideo = -1;  // index of the ideographic em box bottom
  int idtp = -1;  // and of its top, when given
  uint16_t count = 0;
};

BaselineTags FindBaselineTags(TableReader& r, size_t tagList) {
  BaselineTags tags;
  tags.count = r.U16(tagList);
  // The count comes from the font, so the loop also stops at the first read past the end instead
  // of running through up to 65535 missing tags.
  for (int i = 0; i < tags.count && r.ok; ++i) {
    const uint32_t tag = r.U32(tagList + 2 + 4 * size_t(i));
    if (tag == Tag("ideo")) tags.ideo = i;
    if (tag == Tag("idtp")) tags.idtp = i;
  }
  return tags;
}

// The em box one BaseScript table gives.
std::optional<EmBox> EmBoxOfScript(TableReader& r, size_t script, const BaselineTags& tags,
                                   int unitsPerEm) {
  // Offset 0 means that the script gives no baseline values. The caller must have found the ideo
  // tag, as its index is used below without a check.
  const uint16_t valuesOffset = r.U16(script);
  if (valuesOffset == 0) return std::nullopt;
  const size_t values = script + valuesOffset;
  // The values are matched to the tags by position alone, so a different count would make the
  // indexes point at the wrong baselines.
  if (r.U16(values + 2) != tags.count) return std::nullopt;
  auto coordinate = [&](int index) -> std::optional<int> {
    const uint16_t offset = r.U16(values + 4 + 2 * size_t(index));
    if (offset == 0) return std::nullopt;
    // Coordinates are signed: the bottom of the em box usually lies below the baseline, and
    // without the cast -120 would read as 65416.
    return static_cast<int16_t>(r.U16(values + offset + 2));  // after the format word
  };
  const std::optional<int> bottom = coordinate(tags.ideo);
  // Without an idtp tag the box is taken to be one em high: a bottom of -120 with 1000 units to
  // the em gives a top of 880. When the tag is listed but this script has no coordinate for it,
  // the script gives no box.
  const std::optional<int> top = tags.idtp >= 0 ? coordinate(tags.idtp)
                                 : bottom       ? std::optional(*bottom + unitsPerEm)
                                                : std::nullopt;
  if (!r.ok || !bottom || !top || *top <= *bottom) return std::nullopt;
  return EmBox{double(*bottom), double(*top), EmBox::From::BaseTable};
}

// Text from a font for a report line: controls (a font could hold terminal
// escapes) and runs of blanks become one space, and the ends are trimmed.
std::string Printable(const std::u32string& text) {
  std::string out;
  bool blank = false;
  for (const char32_t c : text) {
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
    if (control || c == ' ') {
      // A blank is only remembered here and written before the next visible character. Leading
      // ones are dropped because out is still empty, and trailing ones because nothing follows: "
      // A \n B " becomes "A B".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += Utf8(c);
  }
  return out;
}

constexpr FT_UShort kNameCopyright = 0;
constexpr FT_UShort kNameLicense = 13;
constexpr FT_UShort kNameLicenseUrl = 14;
constexpr FT_UShort kNameFamily = 1;
constexpr FT_UShort kNameStyle = 2;
// Read before ids 1 and 2, which split a large family into groups of at most four styles and so
// may carry part of the style in the family name.
constexpr FT_UShort kNameTypographicFamily = 16;
constexpr FT_UShort kNameTypographicStyle = 17;
constexpr FT_UShort kLanguageEnglishUs = 0x409;

// How much a name record is preferred: Windows English first, then any
// Unicode record, then Macintosh Roman; 0 when it cannot be read.
int NameRank(const FT_SfntName& name) {
  if (name.platform_id == TT_PLATFORM_MICROSOFT &&
      (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4)) {
    return name.language_id == kLanguageEnglishUs ? 4 : 3;
  }
  if (name.platform_id == TT_PLATFORM_APPLE_UNICODE) return 2;
  if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN) return 1;
  return 0;
}

// Expects a record that NameRank accepted: one byte to a character for Macintosh, big-endian
// UTF-16 for the rest. An odd last byte is ignored.
std::u32string DecodeName(const FT_SfntName& name) {
  std::u32string text;
  if (name.platform_id == TT_PLATFORM_MACINTOSH) {
    // Only its ASCII part: the rest of Mac Roman is rare in these records.
    for (FT_UInt i = 0; i < name.string_len; ++i) {
      text += name.string[i] < 0x80 ? char32_t{name.string[i]} : U'?';
    }
    return text;
  }
  for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
    const char32_t unit = char32_t{name.string[i]} << 8 | name.string[i + 1];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < name.string_len) {
      const char32_t low = char32_t{name.string[i + 2]} << 8 | name.string[i + 3];
      if (low >= 0xDC00 && low < 0xE000) {
        // A surrogate pair joined into one character: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. The extra step of i passes over the low half; a surrogate without its
        // partner becomes a question mark below.
        text += 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
        continue;
      }
    }
    text += unit >= 0xD800 && unit < 0xE000 ? U'?' : unit;
  }
  return text;
}

std::string SfntName(FT_Face face, FT_UShort id) {
  int bestRank = 0;
  std::u32string best;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != id) continue;
    const int rank = NameRank(name);
    // Strictly greater, so the first of equally ranked records is kept and one of rank 0 is never
    // decoded. With no readable record the result is empty.
    if (rank > bestRank) bestRank = rank, best = DecodeName(name);
  }
  return Printable(best);
}

// A BDF or PCF property's text, as Latin-1.
std::string BdfProperty(FT_Face face, const char* property) {
  BDF_PropertyRec value;
  // The union holds a string only for the atom type; for integer properties the pointer would be
  // meaningless.
  if (FT_Get_BDF_Property(face, property, &value) != 0 || value.type != BDF_PROPERTY_TYPE_ATOM ||
      value.u.atom == nullptr) {
    return {};
  }
  std::u32string text;
  for (const char* c = value.u.atom; *c != '\0'; ++c) text += static_cast<unsigned char>(*c);
  return Printable(text);
}

}  // namespace

// Offsets in this table count from the start of the structure that holds them: the axis from the
// table, the tag and script lists from the axis, each script from the script list. An offset of 0
// means the part is absent. Nothing is returned when the table is cut short before a box is found,
// and the caller then goes on to other metrics.
std::optional<EmBox> EmBoxOfBaseTable(std::span<const uint8_t> base, int unitsPerEm) {
  TableReader r{base};
  const uint16_t axisOffset = r.U16(4);  // the horizontal axis
  if (!r.ok || axisOffset == 0) return std::nullopt;
  const size_t axis = axisOffset;
  const uint16_t tagListOffset = r.U16(axis);
  const uint16_t scriptListOffset = r.U16(axis + 2);
  if (!r.ok || tagListOffset == 0 || scriptListOffset == 0) return std::nullopt;
  const BaselineTags tags = FindBaselineTags(r, axis + tagListOffset);
  if (!r.ok || tags.ideo < 0) return std::nullopt;
  const size_t scriptList = axis + scriptListOffset;
  const uint16_t scripts = r.U16(scriptList);
  // The Han script first: it is the one the em box is drawn for.
  for (const bool hanOnly : {true, false}) {
    // The first pass takes only Han records and the second takes any script. A read past the end
    // in the first pass also ends the second at once, because r.ok stays false.
    for (size_t i = 0; i < scripts && r.ok; ++i) {
      const size_t record = scriptList + 2 + 6 * i;
      if (hanOnly && r.U32(record) != Tag("hani")) continue;
      const std::optional<EmBox> box =
          EmBoxOfScript(r, scriptList + r.U16(record + 4), tags, unitsPerEm);
      if (box) return box;
    }
  }
  return std::nullopt;
}

// Kept behind a unique_ptr so that moving a SourceFont leaves the bytes, the face and the bitmap
// at their addresses.
struct SourceFont::Handles {
  std::vector<uint8_t> data;  // the face reads its bytes from here
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Bitmap converted;

  Handles() { FT_Bitmap_Init(&converted); }
  ~Handles() {
    // The order counts: freeing the bitmap needs the library, and the face must go before the
    // library that made it. The font bytes are a member, so they are freed after this body, when
    // no face reads them any more.
    if (library != nullptr) FT_Bitmap_Done(library, &converted);
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

bool IsGzip(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 2 && std::memcmp(bytes.data(), kGzipMagic, 2) == 0;
}

// One gzip layer inflated, to at most `limit` bytes.
Expected<std::vector<uint8_t>> GunzipLayer(const std::vector<uint8_t>& bytes, size_t limit) {
  using Result = Expected<std::vector<uint8_t>>;
  z_stream z{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
  // format, and check the trailer's checksum.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return Result::Failure("zlib cannot start");
  std::vector<uint8_t> out;
  z.next_in = const_cast<uint8_t*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  int status = Z_OK;
  while (status == Z_OK) {
    const size_t done = out.size();
    if (done >= limit) {
      inflateEnd(&z);
      return Result::Failure("its gzip data inflate to more than " + std::to_string(limit) +
                             " bytes: refused");
    }
    out.resize(done + kInflateChunk);
    z.next_out = out.data() + done;
    z.avail_out = static_cast<uInt>(kInflateChunk);
    status = inflate(&z, Z_NO_FLUSH);
    // Cuts off the part of the chunk that inflate did not fill, so that the size of out is always
    // the count of bytes produced and the next round goes on from there.
    out.resize(out.size() - z.avail_out);
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;  // the data ends too soon
  }
  inflateEnd(&z);
  // Anything but the proper end of the stream is a failure, so a file cut short gives an error and
  // not the part that did inflate.
  if (status != Z_STREAM_END) return Result::Failure("its gzip data are damaged");
  return out;
}

// Every gzip layer taken off here, not by FreeType, so that a gzip inside a
// gzip counts against the same limit as the outer one.
Expected<std::vector<uint8_t>> Gunzip(std::vector<uint8_t> bytes) {
  // Worked out once, from the size of the outermost file. 10,000 bytes would allow 640,000, which
  // is raised to the 1,048,576 of one chunk; 100,000 bytes allow 6,400,000, unless the cap is
  // lower.
  const size_t limit = std::min(std::max(kInflateRatio * bytes.size(), kInflateChunk), kInflateCap);
  while (IsGzip(bytes)) {
    Expected<std::vector<uint8_t>> inner = GunzipLayer(bytes, limit);
    if (!inner.ok()) return inner;
    bytes = std::move(inner).value();
  }
  return bytes;
}

std::optional<FontNames> ReadFontNames(const std::vector<uint8_t>& bytes) {
  // Looked at before inflating, since the suffix must tell whether the file itself is compressed.
  const bool gzipped = bytes.size() >= 2 && std::memcmp(bytes.data(), kGzipMagic, 2) == 0;
  Expected<std::vector<uint8_t>> plain = Gunzip(bytes);
  if (!plain.ok()) return std::nullopt;
  // Declared before h is used and after plain, so h is destroyed first and the face is closed
  // while its bytes still exist.
  struct Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
      if (face != nullptr) FT_Done_Face(face);
      if (library != nullptr) FT_Done_FreeType(library);
    }
  } h;
  const std::vector<uint8_t>& data = plain.value();
  if (FT_Init_FreeType(&h.library) != 0 ||
      FT_New_Memory_Face(h.library, data.data(), static_cast<FT_Long>(data.size()), 0, &h.face) !=
          0) {
    h.face = nullptr;
    return std::nullopt;
  }
  FontNames names;
  names.scalable = FT_IS_SCALABLE(h.face);
  const std::string format = FT_Get_Font_Format(h.face);
  if (format == "TrueType") {
    // An sfnt font without outlines holds only bitmaps, hence the separate suffix.
    names.suffix = names.scalable ? ".ttf" : ".otb";
  } else if (format == "CFF" && FT_IS_SFNT(h.face)) {
    names.suffix = ".otf";
  } else if (format == "PCF") {
    names.suffix = gzipped ? ".pcf.gz" : ".pcf";
  } else if (format == "BDF" && !gzipped) {
    names.suffix = ".bdf";
  } else {
    // Formats not named above are refused, among them bare CFF without an sfnt wrapper and gzipped
    // BDF.
    return std::nullopt;
  }
  if (FT_IS_SFNT(h.face)) {
    names.family = SfntName(h.face, kNameTypographicFamily);
    if (names.family.empty()) names.family = SfntName(h.face, kNameFamily);
    names.style = SfntName(h.face, kNameTypographicStyle);
    if (names.style.empty()) names.style = SfntName(h.face, kNameStyle);
  }
  auto printable = [](const char* text) {
    std::u32string wide;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
      wide += static_cast<unsigned char>(*c);
    }
    return Printable(wide);
  };
  // Fonts without a usable name table, such as PCF and BDF, get the names FreeType gives. Either
  // pointer may be null, which the lambda turns into an empty text; a missing family refuses the
  // font, a missing style does not.
  if (names.family.empty()) names.family = printable(h.face->family_name);
  if (names.style.empty()) names.style = printable(h.face->style_name);
  if (names.family.empty()) return std::nullopt;
  return names;
}

// These are defined here, where Handles is complete, because destroying the unique_ptr needs its
// destructor.
SourceFont::SourceFont(std::unique_ptr<Handles> handles) : h_(std::move(handles)) {}
SourceFont::SourceFont(SourceFont&&) noexcept = default;
SourceFont::~SourceFont() = default;

Expected<SourceFont> SourceFont::Open(const std::string& path, const SourceOptions& options,
                                      const JisUnicode& jis) {
  using Result = Expected<SourceFont>;
  Expected<std::vector<uint8_t>> read = ReadFileBytes(path, kMaxSourceFontBytes);
  if (!read.ok()) return Result::Failure(read.error());
  Expected<std::vector<uint8_t>> bytes = Gunzip(std::move(read).value());
  if (!bytes.ok()) return Result::Failure("'" + path + "': " + bytes.error());

  auto h = std::make_unique<Handles>();
  h->data = std::move(bytes).value();
  if (FT_Init_FreeType(&h->library) != 0) return Result::Failure("FreeType cannot start");
  const auto size = static_cast<FT_Long>(h->data.size());
  if (FT_New_Memory_Face(h->library, h->data.data(), size, options.face, &h->face) != 0) {
    h->face = nullptr;
    FT_Face first = nullptr;
    // Face 0 is tried to tell a wrong face number from an unreadable file. If it opens, the
    // message can give the range: a collection of 4 faces takes 0 to 3.
    if (options.face == 0 || FT_New_Memory_Face(h->library, h->data.data(), size, 0, &first) != 0) {
      return Result::Failure("'" + path + "' is not a font that FreeType can read");
    }
    const long faces = first->num_faces;
    FT_Done_Face(first);
    return Result::Failure("'" + path + "' has " + std::to_string(faces) +
                           (faces == 1 ? " face: --face takes only 0"
                                       : " faces: --face takes 0 to " + std::to_string(faces - 1)));
  }
  SourceFont font(std::move(h));
  // Only the address is kept, so the JisUnicode must outlive the font. It and the shift are set
  // before the choices below, which use them.
  font.jis_ = &jis;
  font.baselineShift_ = options.baselineShift;
  // An empty Status means success. The encoding comes first because ChooseSize may call Load
  // through KanjiInkMiddle, and Load needs the map and the flags set here.
  Status why = font.ChooseEncoding();
  if (why.empty()) why = font.ChooseSize(options.size);
  if (!why.empty()) return Result::Failure("'" + path + "' " + why);
  return font;
}

Status SourceFont::ChooseEncoding() {
  FT_Face face = h_->face;
  const char* encoding = nullptr;
  const char* registry = nullptr;
  // The call fails for fonts without BDF properties, and the registry then stays null, so that
  // outline fonts go on to the Unicode map.
  if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) == 0 && registry != nullptr &&
      StartsWithNoCase(registry, "JISX0208")) {
    // The bitmap drivers keep the JIS codes as they are in their one character map.
    if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    jisEncoded_ = true;
    return {};
  }
  if (registry != nullptr && StartsWithNoCase(registry, "JISX0213")) {
    // Plane 1 holds the JIS X 0208 cells at their codes; plane 2 none of them.
    if (encoding == nullptr || std::strcmp(encoding, "1") != 0) {
      return "is JIS X 0213 plane " + std::string(encoding ? encoding : "?") +
             ": only plane 1 holds the cells of JIS X 0208";
    }
    if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    jisEncoded_ = true;
    // Plane 1 also has characters outside JIS X 0208; this flag makes Load and CountJisGlyphsNotIn
    // leave them out.
    jis0213_ = true;
    return {};
  }
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) return {};
  return "has neither JIS X 0208 codes nor a Unicode character map";
}

Status SourceFont::ChooseSize(std::optional<uint16_t> size) {
  FT_Face face = h_->face;
  scalable_ = FT_IS_SCALABLE(face);
  if (scalable_) {
    if (!size) return "is an outline font: give the box in dots with --size";
    if (FT_Set_Pixel_Sizes(face, 0, *size) != 0)
      return "cannot be scaled to " + std::to_string(*size);
    box_ = *size;
    emBox_ = FindEmBox();
    const double perUnit = static_cast<double>(box_) / face->units_per_EM;
    // The rows from the top of the box down to the baseline: an em top of 880 in 1000 units and a
    // box of 16 give 14.08, so 14. A positive shift moves the glyphs down.
    baseline_ = static_cast<int>(Rounded(emBox_.top * perUnit)) + baselineShift_;
    return {};
  }
  // A strike fits a box of its pixel size (its em) or of its height (its line).
  auto fits = [&](const FT_Bitmap_Size& s) {
    return !size || StrikePixels(s) <= *size || s.height <= *size;
  };
  int best = -1;
  for (int i = 0; i < face->num_fixed_sizes; ++i) {
    const FT_Bitmap_Size& s = face->available_sizes[i];
    // The largest fitting strike wins, and the first of equal ones. A strike of 16 pixels with a
    // line of 18 still fits a box of 16, by its pixel size.
    if (fits(s) && (best < 0 || StrikePixels(s) > StrikePixels(face->available_sizes[best]))) {
      best = i;
    }
  }
  if (face->num_fixed_sizes == 0) return "has neither bitmaps nor outlines";
  if (best < 0) return "has no bitmaps as small as the box of " + std::to_string(*size) + " dots";
  if (FT_Select_Size(face, best) != 0) return "cannot give its bitmaps";
  const int strike = StrikePixels(face->available_sizes[best]);
  const int height = face->available_sizes[best].height;
  const bool strikeIsABox = CheckWidth(static_cast<uint16_t>(strike)) == GeometryFault::None;
  // With no size given, the pixel size is the box if it is an allowed width, otherwise the height:
  // 15-pixel glyphs on a 16-dot line get a box of 16.
  box_ = size.value_or(static_cast<uint16_t>(strikeIsABox ? strike : height));
  if (CheckWidth(box_) != GeometryFault::None) {
    return "has bitmaps of " + std::to_string(strike) +
           " dots: give a box with --size, a multiple of 8 from 8 to 80";
  }
  int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
  if (ascent + descent <= 0) ascent = strike, descent = 0;
  // Centres the line in the box: a box of 24 with ascent 14 and descent 2 leaves 8 dots, 4 of them
  // above, so the baseline is at 18. A line of 16 + 3 in a box of 16 gives -2 + 16 = 14.
  baseline_ = FloorHalf(box_ - (ascent + descent)) + ascent + baselineShift_;
  if (ascent + descent != strike) {
    // A line taller or shorter than the em says little of where the em lies
    // in it; the kanji fill the em, so their ink's middle goes on the box's.
    line_ = ascent + descent;
    if (const std::optional<int> middle = KanjiInkMiddle()) {
      // The middle is already doubled, so one halving serves both terms: box 16 with ink from 14
      // above to 2 below the baseline gives (16 + 12 + 1) / 2 = 14, and the ink fills rows 0 to
      // 15. The added 1 sends an odd half dot downward.
      baseline_ = FloorHalf(box_ + *middle + 1) + baselineShift_;
      byKanji_ = true;
    }
  }
  return {};
}

EmBox SourceFont::FindEmBox() const {
  FT_Face face = h_->face;
  FT_ULong length = 0;
  // A first call with no buffer only asks for the length; the second one fills the buffer.
  if (FT_Load_Sfnt_Table(face, TTAG_BASE, 0, nullptr, &length) == 0 && length > 0) {
    std::vector<uint8_t> base(length);
    if (FT_Load_Sfnt_Table(face, TTAG_BASE, 0, base.data(), &length) == 0) {
      if (const std::optional<EmBox> box = EmBoxOfBaseTable(base, face->units_per_EM)) return *box;
    }
  }
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF. The typographic metrics are taken
  // only if they span exactly one em, as otherwise they describe a line and not the em box.
  if (os2 != nullptr && os2->version != 0xFFFF &&
      os2->sTypoAscender - os2->sTypoDescender == face->units_per_EM) {
    return {double(os2->sTypoDescender), double(os2->sTypoAscender), EmBox::From::TypoMetrics};
  }
  // Else an em centred on the line from descender to ascender.
  const double middle = (face->ascender + face->descender) / 2.0;
  // An ascender of 1050 and a descender of -250 have their middle at 400, so an em of 1000 runs
  // from -100 to 900.
  return {middle - face->units_per_EM / 2.0, middle + face->units_per_EM / 2.0, EmBox::From::Line};
}

// Twice the height above the baseline of the middle of the kanji's ink (the
// median top and bottom of the first level's), when the font has enough of them.
std::optional<int> SourceFont::KanjiInkMiddle() {
  constexpr uint16_t kFirstKanji = 0x3021;
  constexpr uint16_t kLastKanji = 0x4F53;
  constexpr size_t kEnough = 100;
  std::vector<int> tops;
  std::vector<int> bottoms;
  for (uint16_t jis = kFirstKanji; jis <= kLastKanji; ++jis) {
    // The range counts straight through, so it also meets codes whose low byte is outside the
    // grid, such as 0x307F; those have no cell.
    if (!CellOfJis(jis)) continue;
    const std::optional<SourceGlyph> glyph = Load(jis);
    if (!glyph) continue;
    int first = -1;
    int last = -1;
    glyph->ForEachInk([&](uint32_t r, uint32_t) {
      // The first and last rows visited are taken as the top and bottom of the ink, which needs
      // ForEachInk to go through the rows downward.
      if (first < 0) first = static_cast<int>(r);
      last = static_cast<int>(r);
    });
    if (first < 0) continue;
    tops.push_back(glyph->top - first);
    // The lower edge of the last ink row, hence the extra 1: a glyph with top 14 and ink in rows 0
    // to 15 has its top at 14 and its bottom at -2.
    bottoms.push_back(glyph->top - last - 1);
  }
  if (tops.size() < kEnough) return std::nullopt;
  auto median = [](std::vector<int>& v) {
    // Only the middle element has to be in place, so no full sort is needed. For an even count it
    // is the upper of the two middle ones. The vector must not be empty, which the check above
    // ensures.
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  return median(tops) + median(bottoms);
}

std::string SourceFont::Describe() const {
  const std::string kind = scalable_
                               ? "outlines at " + std::to_string(box_) + " dots"
                               : std::to_string(h_->face->size->metrics.y_ppem) + "-dot bitmaps";
  const char* codes = jis0213_      ? "JIS X 0213 plane 1 codes, its JIS X 0208 cells"
                      : jisEncoded_ ? "JIS X 0208 codes"
                                    : "Unicode through EUC-JP";
  return kind + ", " + codes;
}

std::string SourceFont::Placement() const {
  std::string line;
  if (scalable_) {
    auto units = [](double v) { return std::to_string(Rounded(v)); };
    const std::string span = units(emBox_.bottom) + " to " + units(emBox_.top) + " of " +
                             std::to_string(h_->face->units_per_EM) + " units";
    switch (emBox_.from) {
      case EmBox::From::BaseTable:
        line = "placed by the ideographic em box of the BASE table, " + span;
        break;
      case EmBox::From::TypoMetrics:
        line = "placed by the em box of the OS/2 typographic metrics, " + span;
        break;
      case EmBox::From::Line:
        line = "placed by an em box centred on the line, " + span;
        break;
    }
  }
  // Set only for bitmap fonts, so this never replaces the outline text above. With an ordinary
  // strike and no shift the whole line stays empty.
  if (line_ != 0) {
    line = "its line (ascent + descent) of " + std::to_string(line_) + " dots is not its " +
           std::to_string(h_->face->size->metrics.y_ppem) +
           "-dot pixel size: " + (byKanji_ ? "the ink of its kanji" : "the line") +
           " centred on the box";
  }
  if (baselineShift_ != 0) {
    const int dots = std::abs(baselineShift_);
    line += (line.empty() ? "" : ", ") + std::string("moved ") + std::to_string(dots) +
            (dots == 1 ? " dot " : " dots ") + (baselineShift_ > 0 ? "down" : "up");
  }
  return line;
}

SourceRights SourceFont::Rights() const {
  FT_Face face = h_->face;
  if (FT_IS_SFNT(face)) {
    return {SfntName(face, kNameCopyright), SfntName(face, kNameLicense),
            SfntName(face, kNameLicenseUrl)};
  }
  return {BdfProperty(face, "COPYRIGHT"), BdfProperty(face, "NOTICE"), {}};
}

// The result borrows its pixels from the glyph slot or the scratch bitmap, so it must be used
// before the next Load and while the font lives. A code without a character or glyph, or a glyph
// that fails to load, gives nothing.
std::optional<SourceGlyph> SourceFont::Load(uint16_t jis, bool hinted) {
  FT_Face face = h_->face;
  if (jis0213_ && jis_->ToUnicode(jis) == 0) return std::nullopt;  // not a JIS X 0208 cell
  const FT_ULong code = jisEncoded_ ? jis : jis_->ToUnicode(jis);
  if (code == 0) return std::nullopt;
  const FT_UInt index = FT_Get_Char_Index(face, code);
  const FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | (hinted ? 0 : FT_LOAD_NO_HINTING);
  if (index == 0 || FT_Load_Glyph(face, index, flags) != 0) {
    return std::nullopt;
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap* bitmap = &slot->bitmap;
  const bool mono = bitmap->pixel_mode == FT_PIXEL_MODE_MONO;
  if (!mono && bitmap->pixel_mode != FT_PIXEL_MODE_GRAY) {
    if (FT_Bitmap_Convert(h_->library, bitmap, &h_->converted, 1) != 0) return std::nullopt;
    // Conversion gives one byte to a pixel with few grey levels, which are spread here to plain
    // ink or paper at the half: of 4 levels, 2 and 3 become 255 and 0 and 1 become 0.
    for (uint32_t i = 0; i < h_->converted.rows * static_cast<uint32_t>(h_->converted.pitch); ++i) {
      h_->converted.buffer[i] = h_->converted.buffer[i] * 2 >= h_->converted.num_grays ? 255 : 0;
    }
    bitmap = &h_->converted;
  }
  SourceGlyph g;
  // A bitmap glyph may give a box but no bits at all: it has no ink.
  const bool bits = bitmap->buffer != nullptr;
  // Zero width and rows keep a reader of the glyph from touching the null buffer, while the
  // advance and position below are still given.
  g.width = bits ? bitmap->width : 0;
  g.rows = bits ? bitmap->rows : 0;
  g.pitch = bitmap->pitch;
  g.buffer = bitmap->buffer;
  g.mono = mono;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  return g;
}

// Counts character codes, not distinct glyphs, and is 0 for fonts reached through Unicode. The
// vector needs an entry for every cell, at its full number less one.
uint32_t SourceFont::CountJisGlyphsNotIn(const std::vector<bool>& wanted) const {
  if (!jisEncoded_) return 0;
  uint32_t count = 0;
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(h_->face, &index); index != 0;
       code = FT_Get_Next_Char(h_->face, code, &index)) {
    const std::optional<GridCell> cell =
        code <= 0xFFFF ? CellOfJis(static_cast<uint16_t>(code)) : std::nullopt;
    // A code with no grid cell counts as not taken, and so does a plane 1 character outside JIS X
    // 0208 even if its cell is wanted, since Load would not give it.
    const bool taken = cell && wanted[FullNumberOfCell(*cell) - 1] &&
                       (!jis0213_ || jis_->ToUnicode(static_cast<uint16_t>(code)) != 0);
    if (!taken) ++count;
  }
  return count;
}

}  // namespace mojikit
