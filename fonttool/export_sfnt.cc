/*
 * Turns one or more bitmap fonts of different sizes into a single sfnt font with embedded bitmaps,
 * square-dot outlines or both. The largest font picks the characters, and their code point order
 * fixes the glyph ids that strikes, outlines, metrics and cmap share. BuildSfnt works in memory:
 * it gathers the images, adds the vertical forms, then derives the tables from them. ExportSfnt
 * wraps it with the input checks, the names and time, the read-error check and the writing of the
 * output, which begins only once the font is built.
 */
#include "fonttool/export_sfnt.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "fonttool/export_bdf.h"
#include "fonttool/glyph_lookup.h"
#include "fonttool/sfnt_glyf.h"
#include "fonttool/sfnt_strike.h"
#include "fonttool/sfnt_vertical.h"
#include "fonttool/vertical_forms.h"
#include "fonttool/woff2.h"

namespace mojikit {
namespace {

constexpr char32_t kIdeographicSpace = 0x3000;
// Both the last code of the Basic Multilingual Plane and the code that the closing segment of cmap
// format 4 must hold.
constexpr uint32_t kBmpEnd = 0xFFFF;
constexpr uint32_t kVersion1 = 0x00010000;
constexpr uint32_t kHeadMagic = 0x5F0F3CF5;
constexpr uint16_t kWindowsPlatform = 3;
constexpr uint16_t kWindowsBmp = 1;
constexpr uint16_t kWindowsFull = 10;
constexpr uint32_t kJapanCodePage = 1u << 17;  // code page 932 in ulCodePageRange1
// 66 years with 17 leap days are 24107 days of 86400 seconds. sfnt dates count from 1904, Unix
// time from 1970.
constexpr int64_t kSecondsFrom1904To1970 = 2082844800;
constexpr uint16_t kGaspGridFit = 0x0001;
constexpr uint16_t kGaspSymmetricGridFit = 0x0004;
// The control value program: dropout control at every size, so that thin
// strokes of a size between the multiples of the box keep their dots.
constexpr std::array<uint8_t, 7> kPrep = {
    0xB8, 0x01, 0xFF,  // PUSHW 511: up to 255 pixels per em, always
    0x85,              // SCANCTRL
    0xB0, 0x04,        // PUSHB 4: smart dropout control, stubs included
    0x8D,              // SCANTYPE
};
// kPrep pushes one value at a time and the next instruction pops it, so the stack is never deeper
// than one. Maxp declares this depth; raise it if kPrep ever pushes more.
constexpr uint16_t kPrepStack = 1;

// Shared by all the metric tables. ascent + descent equals em, so a glyph's box fills the em
// exactly.
struct Metrics {
  int em;       // units per em: the largest box
  int ascent;   // units above the baseline
  int descent;  // units below it
  // Box width in dots, not units, of the smallest font. Post divides by it, so it must not be 0.
  uint16_t lowestSize;
};

struct CmapEntry {
  char32_t unicode;
  uint32_t glyph;
};

// The glyphs of the font, glyph id = index + 1 (.notdef is glyph 0).
struct Chosen {
  char32_t unicode;
  // Kept because a glyph number holds only within one font's layout; Images finds the same
  // character in the other fonts by this code.
  uint16_t jis;
};

// Walks the font by glyph number and returns its characters sorted by code point without
// duplicates. What is dropped for lack of a character or of ink is tallied in counts; dropped
// duplicates are not.
std::vector<Chosen> ChooseGlyphs(const FontImage& font, const JisUnicode& jis, SfntCounts& counts) {
  std::vector<Chosen> glyphs;
  for (uint32_t n = 1; n <= font.GlyphCount(); ++n) {
    const std::optional<uint16_t> code = JisOfGlyphNumber(font.FullLayout(), n);
    const char32_t c = code ? jis.ToUnicode(*code) : 0;
    const bool paper = IsPaper(font, n);
    if (c == 0) {
      if (!paper) ++counts.leftOut;
      continue;
    }
    // A blank glyph would hide the character from the fonts a program falls back to.
    if (paper && c != kIdeographicSpace) {
      ++counts.paperCells;
      continue;
    }
    glyphs.push_back({c, *code});
  }
  // The stable sort keeps glyphs of one character in font order, so unique, which keeps the first
  // of equals, retains the lowest glyph number. GlyphOf and Runs both rely on this order.
  std::stable_sort(glyphs.begin(), glyphs.end(),
                   [](const Chosen& a, const Chosen& b) { return a.unicode < b.unicode; });
  glyphs.erase(std::unique(glyphs.begin(), glyphs.end(),
                           [](const Chosen& a, const Chosen& b) { return a.unicode == b.unicode; }),
               glyphs.end());
  return glyphs;
}

// The images of the chosen glyphs in one font, read in the font's order so
// that a streamed font is read straight through.
StrikeImages Images(const FontImage& font, const std::vector<Chosen>& glyphs) {
  StrikeImages s;
  s.width = font.Width();
  s.descent = BdfDescent(s.width);
  const uint32_t size = s.BytesPerGlyph();
  s.ink = NotdefImage(s.width);
  // The .notdef image already fills the first glyph's place, and resize leaves it there. The other
  // glyphs start as zeros, which is blank, and stay so when this font lacks the character.
  s.ink.resize(size_t{size} * (glyphs.size() + 1), 0);
  std::vector<std::pair<uint32_t, uint32_t>> order;  // glyph number, glyph id
  for (uint32_t i = 0; i < glyphs.size(); ++i) {
    const std::optional<uint32_t> n = GlyphNumberOfJis(font.FullLayout(), glyphs[i].jis);
    // A smaller font may have a shorter layout or fewer glyphs than the one that chose the
    // characters. Such a glyph keeps its id, since all strikes must number their glyphs alike.
    if (n && *n <= font.GlyphCount()) order.emplace_back(*n, i + 1);
  }
  std::sort(order.begin(), order.end());
  for (const auto& [n, id] : order) {
    const uint8_t* bytes = font.Glyph(n);
    uint8_t* into = s.Glyph(id);
    // The font stores ink as 0 bits and the strike as 1 bits, so a row byte 0xE7 becomes 0x18.
    for (uint32_t k = 0; k < size; ++k) into[k] = static_cast<uint8_t>(~bytes[k]);
  }
  return s;
}

// Glyph id of a character of the font, 0 for none.
uint32_t GlyphOf(const std::vector<char32_t>& chars, char32_t c) {
  const auto at = std::lower_bound(chars.begin() + 1, chars.end(), c);
  return at != chars.end() && *at == c ? static_cast<uint32_t>(at - chars.begin()) : 0;
}

// Every character to its glyph, then CP932's code points and the vertical
// presentation forms, in code point order.
std::vector<CmapEntry> CmapEntries(const std::vector<char32_t>& chars,
                                   const std::vector<VerticalForm>& forms, const JisUnicode& jis,
                                   const std::vector<WindowsCode>& windows) {
  std::vector<CmapEntry> entries;
  for (uint32_t id = 1; id < chars.size(); ++id) entries.push_back({chars[id], id});
  for (const WindowsCode& w : windows) {
    const uint32_t id = GlyphOf(chars, jis.ToUnicode(w.jis));
    // An alias needs a target that has a glyph, and it never replaces a character that the font
    // draws itself.
    if (id != 0 && GlyphOf(chars, w.unicode) == 0) entries.push_back({w.unicode, id});
  }
  for (const PresentationForm& p : VerticalPresentationForms()) {
    const uint32_t id = PresentationGlyph(p.form, chars, forms);
    if (id != 0 && GlyphOf(chars, p.form) == 0) entries.push_back({p.form, id});
  }
  // Where a Windows code and a presentation form claim the same code point, the stable sort keeps
  // the Windows one first, because it was added first, and unique drops the other.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const CmapEntry& a, const CmapEntry& b) { return a.unicode < b.unicode; });
  entries.erase(
      std::unique(entries.begin(), entries.end(),
                  [](const CmapEntry& a, const CmapEntry& b) { return a.unicode == b.unicode; }),
      entries.end());
  return entries;
}

// Runs of code points that map to consecutive glyph ids.
struct Run {
  uint32_t first;
  uint32_t last;
  uint32_t glyph;  // of `first`
};

// Needs entries sorted by code point without duplicates, and stops before `below`. For example
// 0x41, 0x42 and 0x44 with glyphs 1, 2 and 3 give two runs: 0x41 to 0x42 from glyph 1, and 0x44
// alone at glyph 3.
std::vector<Run> Runs(const std::vector<CmapEntry>& entries, uint32_t below) {
  std::vector<Run> runs;
  for (const CmapEntry& e : entries) {
    if (e.unicode >= below) break;
    if (!runs.empty() && runs.back().last + 1 == e.unicode &&
        runs.back().glyph + (runs.back().last - runs.back().first) + 1 == e.glyph) {
      runs.back().last = e.unicode;
    } else {
      runs.push_back({e.unicode, e.unicode, e.glyph});
    }
  }
  return runs;
}

// The 16-bit subtable. Characters beyond the Basic Multilingual Plane are left to format 12, and
// U+FFFF itself is kept for the closing segment, which the format requires.
std::vector<uint8_t> CmapFormat4(const std::vector<CmapEntry>& entries) {
  std::vector<Run> runs = Runs(entries, kBmpEnd);
  runs.push_back({kBmpEnd, kBmpEnd, 0});  // the closing segment, to .notdef
  const uint16_t segments = static_cast<uint16_t>(runs.size());
  const SearchRange range = SearchRangeOf(segments);
  SfntBytes t;
  // The length is 16 bytes of fixed fields, the padding word between the arrays included, plus
  // four 2-byte arrays with one element a segment.
  t.U16(4).U16(16 + 8 * segments).U16(0);
  // Fields for a reader's binary search, in bytes: 5 segments give 10, 8, 2 and 2, as 4 is the
  // largest power of two within 5.
  t.U16(2 * segments).U16(2 * range.power).U16(range.log2).U16(2 * (segments - range.power));
  for (const Run& r : runs) t.U16(r.last);
  t.U16(0);
  for (const Run& r : runs) t.U16(r.first);
  // A reader adds this delta to the code. U+3042 (12354) with glyph 100 stores 53282, and 12354 +
  // 53282 - 65536 is 100 again. The closing segment stores 1, which takes 0xFFFF to glyph 0.
  for (const Run& r : runs) t.U16((r.glyph - r.first) & 0xFFFF);  // modulo 65536
  // A zero range offset tells the reader that the delta alone gives the glyph, so no glyph id
  // array follows.
  for (size_t i = 0; i < runs.size(); ++i) t.U16(0);
  return t.Take();
}

// Covers all characters, those of format 4 included, since a reader that picks this subtable does
// not consult the other. The header takes 16 bytes and each group 12.
std::vector<uint8_t> CmapFormat12(const std::vector<CmapEntry>& entries) {
  const std::vector<Run> runs = Runs(entries, UINT32_MAX);
  SfntBytes t;
  t.U16(12).U16(0).U32(16 + 12 * static_cast<uint32_t>(runs.size())).U32(0);
  t.U32(static_cast<uint32_t>(runs.size()));
  for (const Run& r : runs) t.U32(r.first).U32(r.last).U32(r.glyph);
  return t.Take();
}

std::vector<uint8_t> Cmap(const std::vector<CmapEntry>& entries) {
  const std::vector<uint8_t> bmp = CmapFormat4(entries);
  const std::vector<uint8_t> full = CmapFormat12(entries);
  // Offsets count from the start of the cmap table: a 4-byte header and two 8-byte records put the
  // first subtable at 20. The records must stay sorted by platform and encoding, 1 before 10.
  const uint32_t first = 4 + 2 * 8;
  SfntBytes t;
  t.U16(0).U16(2);
  t.U16(kWindowsPlatform).U16(kWindowsBmp).U32(first);
  t.U16(kWindowsPlatform).U16(kWindowsFull).U32(first + static_cast<uint32_t>(bmp.size()));
  t.Append(bmp).Append(full);
  return t.Take();
}

// Stands in for the glyph bounds in head when there are no outlines to measure.
GlyphBox EmBox(const Metrics& m) { return {0, -m.descent, m.em, m.ascent, false}; }

std::vector<uint8_t> Head(const Metrics& m, const SfntSettings& s, const GlyphBox& box) {
  const int64_t time = s.time + kSecondsFrom1904To1970;
  SfntBytes t;
  // The third field is the checksum adjustment. It depends on the whole file, so it can only be
  // zero at this point.
  t.U32(kVersion1).U32(FontRevision(s.names.version)).U32(0).U32(kHeadMagic);
  t.U16(0x000B);  // baseline at y 0, left sidebearing at x 0, whole pixel sizes
  t.U16(m.em);
  // Created and modified get the same 64-bit time, high word first, so equal settings give equal
  // bytes here.
  for (int i = 0; i < 2; ++i) t.U32(static_cast<uint32_t>(time >> 32)).U32(uint32_t(time));
  t.I16(box.xMin).I16(box.yMin).I16(box.xMax).I16(box.yMax);
  t.U16(0);  // macStyle: regular
  t.U16(m.lowestSize);
  t.I16(2).I16(s.outlines ? 1 : 0).I16(0);  // long loca offsets with outlines
  return t.Take();
}

struct SideBearings {
  int minFirst = 0;   // left or top
  int minSecond = 0;  // right or bottom
  int maxExtent = 0;
};

// Left bearings and the extents over every glyph with outlines.
SideBearings Horizontal(const Metrics& m, const std::vector<GlyphBox>& boxes) {
  // The minimums start at the em and can only shrink, while the extent starts at 0 and can only
  // grow.
  SideBearings b{m.em, m.em, 0};
  for (const GlyphBox& g : boxes) {
    if (g.empty) continue;
    b.minFirst = std::min(b.minFirst, g.xMin);
    // Every advance is one em, so the right bearing is what remains of the em after xMax.
    b.minSecond = std::min(b.minSecond, m.em - g.xMax);
    b.maxExtent = std::max(b.maxExtent, g.xMax);
  }
  // An extent still at 0 means that no glyph had an outline to measure, as in a bitmap-only font.
  // The full em is then declared, with no bearings.
  if (b.maxExtent == 0) b = {0, 0, m.em};
  return b;
}

std::vector<uint8_t> Hhea(const Metrics& m, const SideBearings& b) {
  SfntBytes t;
  t.U32(kVersion1).I16(m.ascent).I16(-m.descent).I16(0);
  t.U16(m.em).I16(b.minFirst).I16(b.minSecond).I16(b.maxExtent);
  t.I16(1).I16(0).I16(0);  // an upright caret
  for (int i = 0; i < 4; ++i) t.I16(0);
  // This count of advances must match what Metric writes; a reader uses it to find where the bare
  // bearings begin.
  t.I16(0).U16(1);  // one advance for every glyph
  return t.Take();
}

// One advance, then a bearing per glyph: the glyph's left edge (or top edge
// below the em's top), 0 in a font without outlines.
std::vector<uint8_t> Metric(const Metrics& m, uint32_t glyphs, const std::vector<GlyphBox>& boxes,
                            bool vertical) {
  SfntBytes t;
  for (uint32_t i = 0; i < glyphs; ++i) {
    int bearing = 0;
    if (i < boxes.size()) {
      const GlyphBox& g = boxes[i];
      // A glyph without outlines counts as having its edge at 0, which in the vertical case makes
      // its bearing the ascent.
      bearing = vertical ? m.ascent - (g.empty ? 0 : g.yMax) : (g.empty ? 0 : g.xMin);
    }
    // Only the first glyph carries an advance, and a reader applies it to all later ones. Three
    // glyphs take 4 + 2 + 2 = 8 bytes.
    if (i == 0) t.U16(m.em);
    t.I16(bearing);
  }
  return t.Take();
}

// The same measure taken downwards from the em's top. With em 1024 and ascent 896, a glyph from y
// -64 to 832 has top 64, bottom 1024 - 64 - 896 = 64 and extent 960.
SideBearings Vertical(const Metrics& m, const std::vector<GlyphBox>& boxes) {
  SideBearings b{m.em, m.em, 0};
  for (const GlyphBox& g : boxes) {
    if (g.empty) continue;
    const int top = m.ascent - g.yMax;
    b.minFirst = std::min(b.minFirst, top);
    b.minSecond = std::min(b.minSecond, m.em - top - (g.yMax - g.yMin));
    b.maxExtent = std::max(b.maxExtent, top + g.yMax - g.yMin);
  }
  if (b.maxExtent == 0) b = {0, 0, m.em};
  return b;
}

// Vertical lines are set with the em centred on them, one em apart.
std::vector<uint8_t> Vhea(const Metrics& m, const SideBearings& b) {
  SfntBytes t;
  t.U32(0x00011000).I16(m.em / 2).I16(-(m.em / 2)).I16(0);
  t.U16(m.em).I16(b.minFirst).I16(b.minSecond).I16(b.maxExtent);
  t.I16(0).I16(1).I16(0);  // caret across the line
  for (int i = 0; i < 4; ++i) t.I16(0);
  t.I16(0).U16(1);
  return t.Take();
}

// A null glyf means a font without outlines: its point, contour and stack limits are 0. The
// composite and component limits are 0 in both cases.
std::vector<uint8_t> Maxp(uint32_t glyphs, const GlyfTables* glyf) {
  SfntBytes t;
  t.U32(kVersion1).U16(glyphs);
  t.U16(glyf ? glyf->maxPoints : 0).U16(glyf ? glyf->maxContours : 0).U16(0).U16(0);
  t.U16(2);  // maxZones
  for (int i = 0; i < 4; ++i) t.U16(0);
  t.U16(glyf ? kPrepStack : 0);
  for (int i = 0; i < 3; ++i) t.U16(0);
  return t.Take();
}

struct UnicodeBlock {
  char32_t first;
  char32_t last;
  int bit;
};
// Bits of the OS/2 Unicode ranges field. A character outside these blocks sets no bit, and the two
// vertical form blocks share bit 65.
constexpr std::array<UnicodeBlock, 20> kBlocks = {{
    {0x0000, 0x007F, 0},  {0x0080, 0x00FF, 1},  {0x0370, 0x03FF, 7},  {0x0400, 0x04FF, 9},
    {0x2000, 0x206F, 31}, {0x2100, 0x214F, 35}, {0x2150, 0x218F, 36}, {0x2190, 0x21FF, 37},
    {0x2200, 0x22FF, 38}, {0x2300, 0x23FF, 39}, {0x2500, 0x257F, 43}, {0x25A0, 0x25FF, 45},
    {0x2600, 0x26FF, 46}, {0x3000, 0x303F, 48}, {0x3040, 0x309F, 49}, {0x30A0, 0x30FF, 50},
    {0x4E00, 0x9FFF, 59}, {0xFE10, 0xFE1F, 65}, {0xFE30, 0xFE4F, 65}, {0xFF00, 0xFFEF, 68},
}};

std::vector<uint8_t> Os2(const Metrics& m, const std::vector<CmapEntry>& entries,
                         const std::string& vendor) {
  std::array<uint32_t, 4> ranges{};
  for (const CmapEntry& e : entries) {
    for (const UnicodeBlock& b : kBlocks) {
      // The 128 bits lie in four words, lowest first: bit 59, the kanji, is bit 27 of ranges[1].
      if (e.unicode >= b.first && e.unicode <= b.last) ranges[b.bit / 32] |= 1u << (b.bit % 32);
    }
  }
  const int em = m.em;
  SfntBytes t;
  t.U16(4).I16(em).U16(400).U16(5).U16(0);  // regular, normal width, installable
  t.I16(em / 2).I16(em / 2).I16(0).I16(em / 8);
  t.I16(em / 2).I16(em / 2).I16(0).I16(em / 3);
  // The strikeout is at least one dot thick, two for a 32-dot box, and sits at the middle of the
  // em: with em 1024 and descent 128 that is y 384.
  t.I16(std::max(kSfntUnitsPerDot, em / 16)).I16(em / 2 - m.descent);
  t.I16(0);
  for (int i = 0; i < 10; ++i) t.U8(0);
  for (const uint32_t r : ranges) t.U32(r);
  // The vendor tag is exactly four bytes, so a longer one is cut and a shorter one filled with
  // blanks.
  std::string id = vendor.substr(0, 4);
  id.resize(4, ' ');
  t.Tag(id);
  t.U16(0x40 | 0x80);  // regular, and the typo metrics are the line
  const uint32_t firstChar = entries.empty() ? 0 : entries.front().unicode;
  const uint32_t lastChar = entries.empty() ? 0 : entries.back().unicode;
  // Entries are sorted, so the ends are the lowest and highest character. The fields have 16 bits,
  // and anything above is given as 0xFFFF.
  t.U16(std::min(firstChar, kBmpEnd)).U16(std::min(lastChar, kBmpEnd));
  t.I16(m.ascent).I16(-m.descent).I16(0);
  // Here the descent is positive, unlike the typo descent just above, which is measured upwards
  // from the baseline.
  t.U16(m.ascent).U16(m.descent);
  t.U32(kJapanCodePage).U32(0);
  t.I16(em / 2).I16(m.ascent);  // x-height and cap height, rough
  t.U16(0).U16(kIdeographicSpace).U16(1);
  return t.Take();
}

std::vector<uint8_t> Post(const Metrics& m) {
  SfntBytes t;
  t.U32(0x00030000).U32(0);
  t.I16(-m.descent / 2).I16(m.em / m.lowestSize);
  t.U32(1).U32(0).U32(0).U32(0).U32(0);  // fixed pitch
  return t.Take();
}

// Rendering hints for every size: fitted to the grid, without smoothing, as
// the dots of the strike are.
std::vector<uint8_t> Gasp() {
  SfntBytes t;
  t.U16(1).U16(1).U16(0xFFFF).U16(kGaspGridFit | kGaspSymmetricGridFit);
  return t.Take();
}

}  // namespace

// Needs at least one font, and the fonts must stay alive during the call. It reports no errors
// itself: callers ask each font for its ReadError afterwards.
SfntBuild BuildSfnt(const std::vector<const FontImage*>& fonts, const JisUnicode& jis,
                    const SfntSettings& settings) {
  SfntBuild build;
  // Sorted smallest first, so back() is the largest everywhere below, and strikes and sizes follow
  // the same order.
  std::vector<const FontImage*> bySize = fonts;
  std::stable_sort(bySize.begin(), bySize.end(),
                   [](const FontImage* a, const FontImage* b) { return a->Width() < b->Width(); });
  const FontImage& largest = *bySize.back();
  // Only the largest font is asked, so a character found only in a smaller one is not exported.
  const std::vector<Chosen> chosen = ChooseGlyphs(largest, jis, build.counts);
  build.counts.glyphs = static_cast<uint32_t>(chosen.size());
  std::vector<StrikeImages> strikes;
  for (const FontImage* f : bySize) strikes.push_back(Images(*f, chosen));
  std::vector<char32_t> chars = {0};  // by glyph id
  for (const Chosen& c : chosen) chars.push_back(c.unicode);
  // Must run before the cmap is built, which looks up its forms, and before the glyph count is
  // read from the strikes.
  const std::vector<VerticalForm> forms = AddVerticalForms(strikes, chars);
  build.counts.verticalForms = static_cast<uint32_t>(forms.size());
  const std::vector<CmapEntry> entries = CmapEntries(chars, forms, jis, settings.windowsCodes);

  const uint32_t glyphs = strikes.back().Glyphs();
  const int em = largest.Width() * kSfntUnitsPerDot;
  const int descent = strikes.back().descent * kSfntUnitsPerDot;
  const Metrics m{em, em - descent, descent, bySize.front()->Width()};
  std::vector<SfntTable> tables;
  std::optional<GlyfTables> glyf;
  if (settings.outlines) glyf = MakeGlyfTables(strikes.back(), kSfntUnitsPerDot);
  const std::vector<GlyphBox> boxes = glyf ? glyf->boxes : std::vector<GlyphBox>{};
  // Without outlines the strike is the only source of glyph images, so it is written whatever
  // settings.strike says.
  if (!settings.outlines || settings.strike) {
    StrikeTables strike = MakeStrikeTables(strikes);
    tables.push_back({"EBDT", std::move(strike.ebdt)});
    tables.push_back({"EBLC", std::move(strike.eblc)});
  }
  std::vector<uint16_t> sizes;
  for (const FontImage* f : bySize) sizes.push_back(f->Width());
  tables.push_back({"OS/2", Os2(m, entries, settings.names.vendor)});
  tables.push_back({"cmap", Cmap(entries)});
  tables.push_back({"head", Head(m, settings, glyf ? glyf->all : EmBox(m))});
  tables.push_back({"hhea", Hhea(m, Horizontal(m, boxes))});
  tables.push_back({"hmtx", Metric(m, glyphs, boxes, false)});
  tables.push_back({"maxp", Maxp(glyphs, glyf ? &*glyf : nullptr)});
  tables.push_back({"name", NameTable(settings.names, sizes)});
  tables.push_back({"post", Post(m)});
  tables.push_back({"vhea", Vhea(m, Vertical(m, boxes))});
  if (std::vector<uint8_t> gsub = VerticalGsub(forms); !gsub.empty()) {
    tables.push_back({"GSUB", std::move(gsub)});
  }
  tables.push_back({"vmtx", Metric(m, glyphs, boxes, true)});
  // glyf and loca are moved out last, since head and maxp above still read from the same
  // structure.
  if (glyf) {
    tables.push_back({"gasp", Gasp()});
    tables.push_back({"prep", std::vector<uint8_t>(kPrep.begin(), kPrep.end())});
    tables.push_back({"glyf", std::move(glyf->glyf)});
    tables.push_back({"loca", std::move(glyf->loca)});
  }
  build.file = SfntFile(std::move(tables));
  return build;
}

namespace {

// SOURCE_DATE_EPOCH when it is a number, else the file's time of change.
int64_t FontTime(const std::string& path) {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != 0) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(epoch, &end, 10);
    // The whole text must be a number in range and not negative. "12x" stops at the x and falls
    // through to the file's time.
    if (errno == 0 && *end == 0 && value >= 0) return value;
  }
  struct stat st {};
  // A file that cannot be examined gives 0, the start of 1970, rather than an error.
  return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

SfntNames ChooseNames(const FontImage& font, const JisUnicode& jis, const std::string& path,
                      const SfntNameChoices& given) {
  SfntNames names = DefaultNames(font, jis, path);
  if (given.family) {
    names.family = *given.family;
    // The default local name belongs to the default family and would contradict the one given.
    names.localFamily.clear();
  }
  if (given.style) names.style = *given.style;
  if (given.version) names.version = *given.version;
  if (given.copyright) names.copyright = *given.copyright;
  if (given.license) names.license = *given.license;
  if (given.licenseUrl) names.licenseUrl = *given.licenseUrl;
  if (given.vendor) names.vendor = *given.vendor;
  return names;
}

const char* FormatName(SfntFormat format) {
  return format == SfntFormat::Otb ? "OTB" : format == SfntFormat::Ttf ? "TrueType" : "WOFF2";
}

}  // namespace

// Every step that can fail returns a message at once. request.fonts must not be empty, as its
// largest member supplies the names and the time.
Outcome ExportSfnt(const SfntRequest& request, std::ostream& report) {
  if (Status why = RefuseOutputOverInputs(request.output, request.fonts); !why.empty()) {
    return Outcome::Failed(why);
  }
  std::vector<FontImage> fonts;
  for (const std::string& path : request.fonts) {
    Expected<FontImage> font = OpenFont(path);
    if (!font.ok()) return Outcome::Failed(font.error());
    for (size_t i = 0; i < fonts.size(); ++i) {
      if (fonts[i].Width() == font.value().Width()) {
        // fonts and request.fonts run in parallel, since each opened font is appended in request
        // order, so index i names the earlier file.
        return Outcome::Failed("'" + request.fonts[i] + "' and '" + path + "' have the same box (" +
                               std::to_string(fonts[i].Width()) +
                               " dots): one font per size goes into a file");
      }
    }
    fonts.push_back(std::move(font.value()));
  }
  const Expected<JisUnicode> jis = JisUnicode::Load();
  if (!jis.ok()) return Outcome::Failed(jis.error());
  size_t largest = 0;
  // Pointers are taken only now that fonts has its final size; an append could move the elements
  // and leave them dangling.
  std::vector<const FontImage*> pointers;
  for (size_t i = 0; i < fonts.size(); ++i) {
    pointers.push_back(&fonts[i]);
    if (fonts[i].Width() > fonts[largest].Width()) largest = i;
  }
  SfntSettings settings;
  settings.outlines = request.format != SfntFormat::Otb;
  settings.strike = request.strike;
  settings.names = ChooseNames(fonts[largest], jis.value(), request.fonts[largest], request.names);
  settings.time = FontTime(request.fonts[largest]);
  Expected<std::vector<WindowsCode>> windows = LoadWindowsCodes(jis.value());
  if (!windows.ok()) return Outcome::Failed(windows.error());
  settings.windowsCodes = std::move(windows).value();
  const SfntBuild build = BuildSfnt(pointers, jis.value(), settings);
  // Glyph returns bytes without a status, so failed reads show up only here, after BuildSfnt has
  // read everything and before the output is created.
  for (const FontImage& f : fonts) {
    if (Status why = f.ReadError(); !why.empty()) return Outcome::Failed(why);
  }
  if (build.counts.glyphs == 0) {
    return Outcome::Failed("'" + request.fonts[largest] + "' has no glyph to export");
  }
  Expected<AtomicFile> file = AtomicFile::Create(request.output);
  if (!file.ok()) return Outcome::Failed(file.error());
  int writeError = 0;
  const auto put = [&](std::span<const uint8_t> piece) {
    // Keeps the first error and skips the pieces after it, because the callback has no way to stop
    // the writer.
    if (writeError == 0 &&
        std::fwrite(piece.data(), 1, piece.size(), file.value().stream()) != piece.size()) {
      writeError = errno;
    }
  };
  // WOFF2 is made from the complete file, so the bytes are assembled in memory first; the other
  // formats are passed on in pieces.
  if (request.format == SfntFormat::Woff2) {
    const Expected<std::vector<uint8_t>> woff2 = Woff2Of(build.file.Bytes());
    if (!woff2.ok()) return Outcome::Failed(woff2.error());
    put(woff2.value());
  } else {
    build.file.Write(put);
  }
  if (writeError != 0) {
    return Outcome::Failed("cannot write '" + request.output + "': " + std::strerror(writeError));
  }
  // Commit comes after the write check, so a file with a failed write is not committed.
  if (Status why = file.value().Commit(); !why.empty()) return Outcome::Failed(why);
  std::vector<uint16_t> widths;
  for (const FontImage& f : fonts) widths.push_back(f.Width());
  // The fonts are in request order; sorting makes the report read "16, 24" whichever was named
  // first.
  std::sort(widths.begin(), widths.end());
  std::string sizes;
  for (const uint16_t w : widths) sizes += (sizes.empty() ? "" : ", ") + std::to_string(w);
  // Matches the condition under which BuildSfnt writes the strike tables; change both together.
  const bool strikes = request.format == SfntFormat::Otb || request.strike;
  report << request.output << ": " << FormatName(request.format) << ", " << build.counts.glyphs
         << " glyphs, Unicode codes, family \"" << settings.names.family << "\" style \""
         << settings.names.style << "\"";
  if (request.format != SfntFormat::Otb) report << ", square-dot outlines";
  if (strikes) {
    report << (fonts.size() == 1 ? ", one " + sizes + "-pixel strike"
                                 : ", strikes of " + sizes + " pixels");
  }
  report << "\n";
  if (build.counts.verticalForms > 0) {
    report << "  " << build.counts.verticalForms << " glyphs made for vertical writing\n";
  }
  if (build.counts.leftOut > 0) {
    report << "  " << build.counts.leftOut
           << " glyphs with ink have no Unicode character: left out\n";
  }
  if (build.counts.paperCells > 0) {
    report << "  " << build.counts.paperCells
           << " characters have a glyph of paper only: left out, for other fonts to fill\n";
  }
  return Outcome::Done();
}

}  // namespace mojikit
