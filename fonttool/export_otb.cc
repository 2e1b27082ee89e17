/*
 * Builds an OpenType file from a dot-matrix font: it picks the glyphs that have a Unicode
 * character, turns them and the box size into tables, and hands out the bytes. ChooseGlyphs runs
 * first, and its order fixes the glyph ids on which the cmap and the bitmap data must agree. The
 * OtbWriter constructor builds the tables in memory, sorts them by tag and then has Directory
 * compute offsets and checksums, so a table's bytes must not change after that. Write and size pad
 * the tables alike, and MakeOtb joins the pieces into one buffer.
 */
#include "fonttool/export_otb.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "fonttool/export_bdf.h"
#include "fonttool/glyph_codes.h"
#include "fonttool/glyph_lookup.h"

namespace mojikit {
namespace {

constexpr char32_t kIdeographicSpace = 0x3000;
constexpr uint32_t kBmpEnd = 0xFFFF;
constexpr uint32_t kHeadMagic = 0x5F0F3CF5;
constexpr uint32_t kChecksumBase = 0xB1B0AFBA;
// The adjustment follows the version and the revision, four bytes each. Head writes it as 0 and
// Directory fills it in.
constexpr size_t kHeadAdjustmentOffset = 8;
constexpr uint16_t kWindowsPlatform = 3;
constexpr uint16_t kWindowsBmp = 1;
constexpr uint16_t kWindowsFull = 10;
constexpr uint16_t kEnglishUs = 0x409;
constexpr uint32_t kJapanCodePage = 1u << 17;  // code page 932 in ulCodePageRange1

// Big-endian fields appended one after the other.
class Bytes {
 public:
  // The other appenders end up here, and only the low eight bits are kept. That is what makes
  // negative values come out in two's complement: I16(-128) appends FF 80.
  Bytes& U8(uint32_t v) {
    b_.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Bytes& U16(uint32_t v) { return U8(v >> 8).U8(v); }
  Bytes& U32(uint32_t v) { return U16(v >> 16).U16(v); }
  Bytes& I8(int v) { return U8(static_cast<uint8_t>(v)); }
  Bytes& I16(int v) { return U16(static_cast<uint16_t>(v)); }
  Bytes& Tag(std::string_view t) {
    for (const char c : t) U8(static_cast<uint8_t>(c));
    return *this;
  }
  Bytes& Append(const std::vector<uint8_t>& more) {
    b_.insert(b_.end(), more.begin(), more.end());
    return *this;
  }
  // Overwrites four bytes that are already there; it does not grow the buffer, so `at` + 4 must
  // not pass size().
  void Put32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b_[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  }
  size_t size() const { return b_.size(); }
  std::vector<uint8_t>& data() { return b_; }

 private:
  std::vector<uint8_t> b_;
};

struct Mapped {
  char32_t unicode;
  uint32_t number;  // in the font; 0 for .notdef
};

// The glyphs by code point, glyph id = index + 1 (.notdef is glyph 0).
std::vector<Mapped> ChooseGlyphs(const FontImage& font, const JisUnicode& jis, OtbFont& counts) {
  std::vector<Mapped> glyphs;
  for (uint32_t n = 1; n <= font.GlyphCount(); ++n) {
    const std::optional<uint16_t> code = JisOfGlyphNumber(font.FullLayout(), n);
    const char32_t c = code ? jis.ToUnicode(*code) : 0;
    const bool paper = IsPaper(font, n);
    // 0 stands for no character. Such a glyph is counted only if it has ink; a blank one is
    // skipped without a trace.
    if (c == 0) {
      if (!paper) ++counts.leftOut;
      continue;
    }
    // A blank glyph would hide the character from the fonts a program falls back to.
    if (paper && c != kIdeographicSpace) {
      ++counts.paperCells;
      continue;
    }
    glyphs.push_back({c, n});
  }
  // Stable, so that of several glyphs with one code point the lowest glyph number stays first and
  // is the one std::unique keeps. The dropped ones are in none of the counts.
  std::stable_sort(glyphs.begin(), glyphs.end(),
                   [](const Mapped& a, const Mapped& b) { return a.unicode < b.unicode; });
  glyphs.erase(std::unique(glyphs.begin(), glyphs.end(),
                           [](const Mapped& a, const Mapped& b) { return a.unicode == b.unicode; }),
               glyphs.end());
  return glyphs;
}

struct Metrics {
  uint16_t width;    // dots
  uint16_t ascent;   // dots above the baseline
  uint16_t descent;  // dots below it
  // A 16-dot box is 16 * 64 = 1024 units wide, and that width is also the em.
  int Units(int dots) const { return dots * kOtbUnitsPerDot; }
};

// Works byte by byte: "My Font" becomes "My_Font", and a character of three UTF-8 bytes becomes
// three underscores. The result also serves as name 6, the PostScript name, which may hold no
// spaces.
std::string CleanFamily(const std::string& family) {
  std::string clean;
  for (const char c : family) clean += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return clean.empty() ? "MojiKit" : clean;
}

// Runs of code points that map to consecutive glyph ids.
struct Run {
  uint32_t first;
  uint32_t last;
  uint16_t glyph;  // of `first`
};

// Needs the glyphs sorted by code point without duplicates. `below` is exclusive. Code points
// 0x3041, 0x3042 and 0x3044 at the start of the list give two runs: 0x3041 to 0x3042 from glyph 1,
// and 0x3044 alone as glyph 3.
std::vector<Run> Runs(const std::vector<Mapped>& glyphs, uint32_t below) {
  std::vector<Run> runs;
  for (size_t i = 0; i < glyphs.size() && glyphs[i].unicode < below; ++i) {
    // Ids are 16 bits wide, so the list may hold at most 65535 glyphs beside .notdef.
    const uint16_t id = static_cast<uint16_t>(i + 1);
    if (!runs.empty() && runs.back().last + 1 == glyphs[i].unicode &&
        runs.back().glyph + (runs.back().last - runs.back().first) + 1 == id) {
      runs.back().last = glyphs[i].unicode;
    } else {
      runs.push_back({glyphs[i].unicode, glyphs[i].unicode, id});
    }
  }
  return runs;
}

// The format has 16-bit code points and must end with a segment for 0xFFFF, so the runs stop
// before that value and the closing segment is added by hand.
std::vector<uint8_t> CmapFormat4(const std::vector<Mapped>& glyphs) {
  std::vector<Run> runs = Runs(glyphs, kBmpEnd);
  runs.push_back({kBmpEnd, kBmpEnd, 0});  // the closing segment, to .notdef
  const uint16_t segments = static_cast<uint16_t>(runs.size());
  uint16_t power = 1;
  uint16_t log2 = 0;
  // The largest power of two within the segment count, for the binary search fields: 5 segments
  // give power 4 and log2 2, written as 8, 2 and 2.
  while (power * 2 <= segments) {
    power *= 2;
    ++log2;
  }
  Bytes t;
  // 16 bytes of fixed fields, the pad between the two code arrays included, and four 16-bit arrays
  // with one entry per segment.
  t.U16(4).U16(16 + 8 * segments).U16(0);
  t.U16(2 * segments).U16(2 * power).U16(log2).U16(2 * (segments - power));
  for (const Run& r : runs) t.U16(r.last);
  t.U16(0);
  for (const Run& r : runs) t.U16(r.first);
  // A reader adds this delta to the code point. Glyph 1 at 0x3000 gives 0xD001, and 0x3000 +
  // 0xD001 = 0x10001, which is 1 in 16 bits. The closing segment gets 1, which takes 0xFFFF to
  // glyph 0.
  for (const Run& r : runs) t.U16((r.glyph - r.first) & 0xFFFF);  // modulo 65536
  // A range offset of 0 says that the delta alone gives the glyph, so no glyph id array follows.
  for (size_t i = 0; i < runs.size(); ++i) t.U16(0);
  return std::move(t.data());
}

std::vector<uint8_t> CmapFormat12(const std::vector<Mapped>& glyphs) {
  const std::vector<Run> runs = Runs(glyphs, UINT32_MAX);
  Bytes t;
  t.U16(12).U16(0).U32(16 + 12 * static_cast<uint32_t>(runs.size())).U32(0);
  t.U32(static_cast<uint32_t>(runs.size()));
  for (const Run& r : runs) t.U32(r.first).U32(r.last).U32(r.glyph);
  return std::move(t.data());
}

std::vector<uint8_t> Cmap(const std::vector<Mapped>& glyphs) {
  const std::vector<uint8_t> bmp = CmapFormat4(glyphs);
  const std::vector<uint8_t> full = CmapFormat12(glyphs);
  // Where the first subtable starts: a 4-byte header and two 8-byte records. The records must stay
  // sorted by platform and encoding.
  const uint32_t first = 4 + 2 * 8;
  Bytes t;
  t.U16(0).U16(2);
  t.U16(kWindowsPlatform).U16(kWindowsBmp).U32(first);
  t.U16(kWindowsPlatform).U16(kWindowsFull).U32(first + static_cast<uint32_t>(bmp.size()));
  t.Append(bmp).Append(full);
  return std::move(t.data());
}

std::vector<uint8_t> Head(const Metrics& m) {
  Bytes t;
  // The third field is the checksum adjustment. It has to be 0 until Directory has summed the
  // tables.
  t.U32(0x00010000).U32(0x00010000).U32(0).U32(kHeadMagic);
  t.U16(0x000B);  // baseline at y 0, left sidebearing at x 0, whole pixel sizes
  t.U16(m.Units(m.width));
  t.U32(0).U32(0).U32(0).U32(0);  // created, modified: none, so the output is reproducible
  t.I16(0).I16(-m.Units(m.descent)).I16(m.Units(m.width)).I16(m.Units(m.ascent));
  t.U16(0);        // macStyle: regular
  t.U16(m.width);  // lowestRecPPEM
  t.I16(2).I16(0).I16(0);
  return std::move(t.data());
}

std::vector<uint8_t> Hhea(const Metrics& m) {
  Bytes t;
  t.U32(0x00010000).I16(m.Units(m.ascent)).I16(-m.Units(m.descent)).I16(0);
  t.U16(m.Units(m.width)).I16(0).I16(0).I16(m.Units(m.width));
  t.I16(1).I16(0).I16(0);  // an upright caret
  for (int i = 0; i < 4; ++i) t.I16(0);
  t.I16(0).U16(1);  // one advance for every glyph
  return std::move(t.data());
}

// Only glyph 0 has an advance here, and it holds for the rest; they add a left bearing of 0 each.
// This has to match the count of 1 at the end of Hhea, and makes 4 + 2 * (glyphCount - 1) bytes.
std::vector<uint8_t> Hmtx(const Metrics& m, uint32_t glyphCount) {
  Bytes t;
  t.U16(m.Units(m.width)).I16(0);
  for (uint32_t i = 1; i < glyphCount; ++i) t.I16(0);
  return std::move(t.data());
}

std::vector<uint8_t> Maxp(uint32_t glyphCount) {
  Bytes t;
  t.U32(0x00010000).U16(glyphCount);
  for (int i = 0; i < 13; ++i) t.U16(i == 4 ? 2 : 0);  // maxZones 2, nothing else
  return std::move(t.data());
}

struct UnicodeBlock {
  char32_t first;
  char32_t last;
  int bit;
};
constexpr std::array<UnicodeBlock, 18> kBlocks = {{
    {0x0000, 0x007F, 0},
    {0x0080, 0x00FF, 1},
    {0x0370, 0x03FF, 7},
    {0x0400, 0x04FF, 9},
    {0x2000, 0x206F, 31},
    {0x2100, 0x214F, 35},
    {0x2150, 0x218F, 36},
    {0x2190, 0x21FF, 37},
    {0x2200, 0x22FF, 38},
    {0x2300, 0x23FF, 39},
    {0x2500, 0x257F, 43},
    {0x25A0, 0x25FF, 45},
    {0x2600, 0x26FF, 46},
    {0x3000, 0x303F, 48},
    {0x3040, 0x309F, 49},
    {0x30A0, 0x30FF, 50},
    {0x4E00, 0x9FFF, 59},
    {0xFF00, 0xFFEF, 68},
}};

std::vector<uint8_t> Os2(const Metrics& m, const std::vector<Mapped>& glyphs) {
  std::array<uint32_t, 4> ranges{};
  for (const Mapped& g : glyphs) {
    for (const UnicodeBlock& b : kBlocks) {
      // The bits run on over four words: bit 49 for 0x3040 to 0x309F is bit 17 of ranges[1]. A
      // character outside the listed blocks sets nothing.
      if (g.unicode >= b.first && g.unicode <= b.last) ranges[b.bit / 32] |= 1u << (b.bit % 32);
    }
  }
  const int em = m.Units(m.width);
  Bytes t;
  t.U16(4).I16(em).U16(400).U16(5).U16(0);  // regular, normal width, installable
  t.I16(em / 2).I16(em / 2).I16(0).I16(em / 8);
  t.I16(em / 2).I16(em / 2).I16(0).I16(em / 3);
  // The strikeout is at least one dot thick, and its position is half the box measured from the
  // baseline: a 16-dot box with 2 dots below the baseline gives 8 - 2 = 6 dots, or 384 units.
  t.I16(std::max<int>(kOtbUnitsPerDot, em / 16)).I16(m.Units(m.width / 2 - m.descent));
  t.I16(0);
  for (int i = 0; i < 10; ++i) t.U8(0);
  for (const uint32_t r : ranges) t.U32(r);
  t.Tag("MOJI");
  t.U16(0x40 | 0x80);  // regular, and the typo metrics are the line
  const uint32_t firstChar = glyphs.empty() ? 0 : glyphs.front().unicode;
  const uint32_t lastChar = glyphs.empty() ? 0 : glyphs.back().unicode;
  // These fields are 16 bits wide, so a character above the BMP is recorded as 0xFFFF.
  t.U16(std::min(firstChar, kBmpEnd)).U16(std::min(lastChar, kBmpEnd));
  t.I16(m.Units(m.ascent)).I16(-m.Units(m.descent)).I16(0);
  // The Windows descent is a positive distance, unlike the typographic descender just above.
  t.U16(m.Units(m.ascent)).U16(m.Units(m.descent));
  t.U32(kJapanCodePage).U32(0);
  t.I16(em / 2).I16(m.Units(m.ascent));  // x-height and cap height, rough
  t.U16(0).U16(kIdeographicSpace).U16(1);
  return std::move(t.data());
}

std::vector<uint8_t> Name(const std::string& family, uint16_t width) {
  const std::string size = std::to_string(width);
  const std::array<std::pair<uint16_t, std::string>, 6> names = {{
      {1, family},
      {2, "Regular"},
      {3, "MojiKit: " + family + " " + size},
      {4, family},
      {5, "Version 1.0"},
      {6, family},
  }};
  Bytes records;
  Bytes strings;
  for (const auto& [id, text] : names) {
    records.U16(kWindowsPlatform).U16(kWindowsBmp).U16(kEnglishUs).U16(id);
    // Lengths and offsets are in bytes of UTF-16, two per character. The offset is taken before
    // the text is appended, so it points at the start of this string.
    records.U16(2 * text.size()).U16(strings.size());
    for (const char c : text) strings.U16(static_cast<unsigned char>(c));  // ASCII only
  }
  Bytes t;
  // The strings start after the 6-byte header and the six 12-byte records, at 78.
  t.U16(0).U16(names.size()).U16(6 + records.size());
  t.Append(records.data()).Append(strings.data());
  return std::move(t.data());
}

std::vector<uint8_t> Post(const Metrics& m) {
  Bytes t;
  t.U32(0x00030000).U32(0);
  // The underline lies half the descent below the baseline and is one dot thick.
  t.I16(-m.Units(m.descent) / 2).I16(kOtbUnitsPerDot);
  t.U32(1).U32(0).U32(0).U32(0).U32(0);  // fixed pitch
  return std::move(t.data());
}

// .notdef: the outline of the box, one dot in from its edges.
std::vector<uint8_t> NotdefImage(uint16_t width) {
  const GlyphGeometry g = GlyphGeometry::ForWidth(width);
  std::vector<uint8_t> bits(size_t{g.bytesPerRow} * width, 0);
  // The leftmost dot is the top bit: column 14 is bit 0x02 of the row's second byte. Ink is 1 here
  // already, so Ebdt appends this image without inverting it.
  const auto set = [&](int r, int c) { bits[r * g.bytesPerRow + c / 8] |= 0x80 >> (c % 8); };
  for (int i = 1; i < width - 1; ++i) {
    set(1, i);
    set(width - 2, i);
    set(i, 1);
    set(i, width - 2);
  }
  return bits;
}

// Image format 5: the rows bit-aligned with no padding; a box a multiple of 8
// wide makes that whole bytes, ink 1.
// The glyphs are read in the font's order, and each put in its place by code
// point, so that the font is read straight through.
std::vector<uint8_t> Ebdt(const FontImage& font, const std::vector<Mapped>& glyphs) {
  Bytes t;
  t.U32(0x00020000).Append(NotdefImage(font.Width()));
  const size_t start = t.size();
  const uint32_t size = font.BytesPerGlyph();
  std::vector<uint8_t>& table = t.data();
  table.resize(start + glyphs.size() * size);
  std::vector<uint32_t> order(glyphs.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&glyphs](uint32_t a, uint32_t b) { return glyphs[a].number < glyphs[b].number; });
  // The image at index i belongs to glyph id i + 1, behind .notdef. With a streamed font the
  // pointer is good only until the next call of Glyph, so each image is copied out at once.
  for (const uint32_t i : order) {
    const uint8_t* bytes = font.Glyph(glyphs[i].number);
    uint8_t* into = table.data() + start + size_t{i} * size;
    // The font stores ink as 0 and the table wants it as 1.
    for (uint32_t k = 0; k < size; ++k) into[k] = static_cast<uint8_t>(~bytes[k]);
  }
  return std::move(table);
}

// Writes the 12 bytes of line metrics that the strike record holds twice, once for horizontal and
// once for vertical text.
void LineMetrics(Bytes& t, int ascender, int descender, const Metrics& m) {
  t.I8(ascender).I8(descender).U8(m.width);
  t.I8(1).I8(0).I8(0);  // caret slope and offset
  t.I8(0).I8(0).I8(ascender).I8(descender).U16(0);
}

// One strike, one index subtable of format 2 (every glyph the same size and
// metrics) over glyphs 0 to the last.
std::vector<uint8_t> Eblc(const Metrics& m, uint32_t glyphCount) {
  // The 8-byte table header and the one 48-byte strike record come before the subtable array.
  const uint32_t arrayOffset = 8 + 48;
  // The subtable header, the image size and the big glyph metrics. With the 8-byte array entry
  // that makes the 28 bytes given as the size of the index data.
  const uint32_t subtableSize = 8 + 4 + 8;
  Bytes t;
  t.U32(0x00020000).U32(1);
  t.U32(arrayOffset).U32(8 + subtableSize).U32(1).U32(0);
  LineMetrics(t, m.ascent, -static_cast<int>(m.descent), m);
  LineMetrics(t, m.width / 2, -(m.width / 2), m);
  t.U16(0).U16(glyphCount - 1).U8(m.width).U8(m.width).U8(1).I8(1);
  t.U16(0).U16(glyphCount - 1).U32(8);  // the array: one subtable, just after it
  t.U16(2).U16(5).U32(4);               // index format 2, image format 5, data after the version
  // Must equal the stride Ebdt uses, since a reader finds a glyph by multiplying: at 16 dots an
  // image is 32 bytes, and glyph 3 starts at 4 + 3 * 32 = 100.
  t.U32(uint32_t{m.width} * m.width / 8);
  t.U8(m.width).U8(m.width).I8(0).I8(m.ascent).U8(m.width);  // horizontal
  t.I8(-(m.width / 2)).I8(0).U8(m.width);                    // vertical
  return std::move(t.data());
}

uint32_t Checksum(const std::vector<uint8_t>& table) {
  uint32_t sum = 0;
  for (size_t i = 0; i < table.size(); i += 4) {
    uint32_t word = 0;
    // Bytes past the end count as 0: 01 02 03 04 05 sums as 0x01020304 + 0x05000000 = 0x06020304.
    // The sum wraps at 32 bits, as the format defines it.
    for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < table.size() ? table[i + k] : 0);
    sum += word;
  }
  return sum;
}

// The table directory of tables in tag order, each on four bytes; the head
// table gets the adjustment that makes the font's checksum come out.
std::vector<uint8_t> Directory(std::vector<OtbTable>& tables) {
  const uint16_t count = static_cast<uint16_t>(tables.size());
  uint16_t power = 1;
  uint16_t log2 = 0;
  // As in the cmap, fields for a binary search: ten tables give power 8 and log2 3, written as
  // 128, 3 and 32.
  while (power * 2 <= count) {
    power *= 2;
    ++log2;
  }
  Bytes f;
  f.U32(0x00010000).U16(count).U16(16 * power).U16(log2).U16(16 * (count - power));
  uint32_t offset = 12 + 16 * uint32_t{count};
  uint32_t sum = 0;
  for (const OtbTable& t : tables) {
    const uint32_t checksum = Checksum(t.bytes);
    f.Tag(t.tag).U32(checksum).U32(offset).U32(static_cast<uint32_t>(t.bytes.size()));
    // The entry holds the true length, but the next table starts at a multiple of four: a table of
    // 5 bytes takes up 8.
    offset += (static_cast<uint32_t>(t.bytes.size()) + 3) & ~3u;
    sum += checksum;  // a table padded with zeros to four bytes sums the same
  }
  // The directory is part of the file's checksum, so it is added once its last entry is written.
  sum += Checksum(f.data());
  for (OtbTable& t : tables) {
    if (t.tag != "head") continue;
    Bytes head;
    head.data() = std::move(t.bytes);
    // The directory keeps the checksum that head had with a 0 here, which is what the format asks
    // for. The patch leaves the table's length, and so the offsets, as they were.
    head.Put32(kHeadAdjustmentOffset, kChecksumBase - sum);
    t.bytes = std::move(head.data());
  }
  return std::move(f.data());
}

}  // namespace

OtbWriter::OtbWriter(const FontImage& font, const JisUnicode& jis, const std::string& family) {
  const std::vector<Mapped> glyphs = ChooseGlyphs(font, jis, counts_);
  counts_.glyphs = static_cast<uint32_t>(glyphs.size());
  const uint16_t width = font.Width();
  // Ascent and descent add up to the box, so lines set without a gap touch but do not overlap.
  const Metrics m{width, static_cast<uint16_t>(width - BdfDescent(width)), BdfDescent(width)};
  const uint32_t glyphCount = counts_.glyphs + 1;
  const std::string name = CleanFamily(family);
  tables_.push_back({"EBDT", Ebdt(font, glyphs)});
  tables_.push_back({"EBLC", Eblc(m, glyphCount)});
  tables_.push_back({"OS/2", Os2(m, glyphs)});
  tables_.push_back({"cmap", Cmap(glyphs)});
  tables_.push_back({"head", Head(m)});
  tables_.push_back({"hhea", Hhea(m)});
  tables_.push_back({"hmtx", Hmtx(m, glyphCount)});
  tables_.push_back({"maxp", Maxp(glyphCount)});
  tables_.push_back({"name", Name(name, width)});
  tables_.push_back({"post", Post(m)});
  // The order is by byte, so capitals come before small letters: OS/2 stands before cmap.
  // Directory writes its entries in the order it finds, so the sort has to come first.
  std::sort(tables_.begin(), tables_.end(),
            [](const OtbTable& a, const OtbTable& b) { return a.tag < b.tag; });
  directory_ = Directory(tables_);
}

// Counts the same padding that Write puts out; the directory is a multiple of four bytes by
// itself.
size_t OtbWriter::size() const {
  size_t size = directory_.size();
  for (const OtbTable& t : tables_) size += (t.bytes.size() + 3) & ~size_t{3};
  return size;
}

void OtbWriter::Write(const std::function<void(std::span<const uint8_t>)>& put) const {
  static constexpr uint8_t kZeros[3] = {};
  put(directory_);
  for (const OtbTable& t : tables_) {
    put(t.bytes);
    // A table of 5 bytes is followed by 3 zeros. One that ends on four bytes gives an empty span,
    // which `put` has to accept.
    put({kZeros, (4 - t.bytes.size() % 4) % 4});
  }
}

// The tables and the joined bytes are both in memory until this returns; a caller that uses
// OtbWriter directly holds only the tables. Reserving the full size keeps the buffer from being
// moved as it grows.
OtbFont MakeOtb(const FontImage& font, const JisUnicode& jis, const std::string& family) {
  const OtbWriter writer(font, jis, family);
  OtbFont otb = writer.counts();
  otb.bytes.reserve(writer.size());
  writer.Write([&otb](std::span<const uint8_t> piece) {
    otb.bytes.insert(otb.bytes.end(), piece.begin(), piece.end());
  });
  return otb;
}

}  // namespace mojikit
