/*
 * Reads a source font and draws its glyphs into a blank font of the tool's format. RunImport opens
 * the source, makes a font with the source's box size and hands both to ImportGlyphs, which walks
 * the layout's cells and draws each glyph found there. A glyph that loses ink gets two more tries,
 * first unhinted and then raised. The counts gathered on the way decide whether a file is written
 * and become the report, which is printed after the write has succeeded.
 */
#include "fonttool/import.h"

#include <algorithm>
#include <cstdio>

#include "fonttool/glyph_codes.h"
#include "fonttool/jis_unicode.h"

namespace mojikit {
namespace {

// Limits the list of lacking characters too, not just the clipped one.
constexpr size_t kClippedCodesShown = 10;

// Unlike LackedLine this gives a line for a count of 0 as well. With 12 clipped glyphs it shows
// ten codes and ends in ", ...".
std::string ClippedLine(const ImportCounts& c) {
  std::string line = "  " + std::to_string(c.clipped) + " glyphs clipped to fit the box";
  const size_t shown = std::min(c.clippedCodes.size(), kClippedCodesShown);
  for (size_t i = 0; i < shown; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "%04X", c.clippedCodes[i]);
    line += (i == 0 ? ": JIS " : ", ") + std::string(code);
  }
  if (c.clipped > shown) line += ", ...";
  return line + "\n";
}

// Empty when nothing lacks. ImportGlyphs lists a code here after finding a character for it in the
// table, so Utf8 is not handed a 0.
std::string LackedLine(const ImportCounts& c, const JisUnicode& jis) {
  if (c.lackedCodes.empty()) return {};
  const size_t n = c.lackedCodes.size();
  std::string line = "  " + std::to_string(n) + (n == 1 ? " character" : " characters") +
                     " of JIS X 0208 not in the source";
  for (size_t i = 0; i < std::min(n, kClippedCodesShown); ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "%04X", c.lackedCodes[i]);
    line += (i == 0 ? ": JIS " : ", JIS ") + std::string(code) + " " +
            Utf8(jis.ToUnicode(c.lackedCodes[i]));
  }
  if (n > kClippedCodesShown) line += ", ...";
  return line + "\n";
}

// So that an export can carry them on (--copyright, --license).
std::string RightsLines(const SourceRights& rights) {
  std::string lines;
  if (!rights.copyright.empty()) lines += "  copyright: " + rights.copyright + "\n";
  if (!rights.license.empty()) lines += "  licence: " + rights.license + "\n";
  if (!rights.licenseUrl.empty()) lines += "  licence URL: " + rights.licenseUrl + "\n";
  return lines;
}

// The subtraction cannot wrap, since found goes up at most once for each cell.
std::string Report(const Invocation& call, const SourceFont& source, const ImportCounts& c) {
  const std::string box = std::to_string(source.box());
  std::string text = call.output + ": " + box + " x " + box + " dots, " +
                     (call.fullLayout ? "full" : "compact") + " layout, from '" + call.operands[0] +
                     "' (" + source.Describe() + ")\n";
  if (const std::string placement = source.Placement(); !placement.empty()) {
    text += "  " + placement + "\n";
  }
  text += "  " + std::to_string(c.found) + " of " + std::to_string(c.cells) + " cells found, " +
          std::to_string(c.cells - c.found) + " left as paper\n";
  if (c.notTaken > 0) {
    text += "  " + std::to_string(c.notTaken) +
            " glyphs of the source have JIS codes outside the layout and were not taken\n";
  }
  if (c.movedUp > 0) {
    text += "  " + std::to_string(c.movedUp) +
            (c.movedUp == 1 ? " glyph reached" : " glyphs reached") +
            " below the box and moved up\n";
  }
  return text + LackedLine(c, source.jisUnicode()) + ClippedLine(c) + RightsLines(source.Rights());
}

// Hinting may push an edge that lies on the em box a dot or two past it; the
// outline as drawn then fits. True when it did and took the glyph's place.
bool PlaceUnhinted(SourceFont& source, uint16_t jis, const GlyphGeometry& g, uint8_t* glyph) {
  // Without an outline there is no second form of the glyph to try.
  if (!source.scalable()) return false;
  const std::optional<SourceGlyph> unhinted = source.Load(jis, false);
  // Drawn into a buffer of its own, so that a failed try leaves the clipped hinted glyph standing
  // in the font.
  std::vector<uint8_t> dots(g.bytesPerGlyph, kPaperByte);
  // PlaceGlyph answers true for lost ink, so true means failure here.
  if (!unhinted || PlaceGlyph(*unhinted, source.baseline(), g, dots.data())) return false;
  std::copy(dots.begin(), dots.end(), glyph);
  return true;
}

// A glyph that reaches below the box is raised where it has paper above.
// True when that took its place, whether or not it then fits.
bool PlaceMovedUp(SourceFont& source, uint16_t jis, const GlyphGeometry& g, uint8_t* glyph,
                  bool& clipped) {
  const std::optional<SourceGlyph> hinted = source.Load(jis);
  if (!hinted) return false;
  const int up = RowsToMoveUp(*hinted, source.baseline(), g);
  if (up == 0) return false;
  // PlaceGlyph adds ink and never takes it away: without this fill the first, lower drawing would
  // show through the raised one.
  std::fill(glyph, glyph + g.bytesPerGlyph, kPaperByte);
  // The baseline counts rows down from the top of the box, so a smaller number raises the glyph.
  clipped = PlaceGlyph(*hinted, source.baseline() - up, g, glyph);
  return true;
}

}  // namespace

// The box is square, so the width stands for its height. In a box of 24 with baseline 20 and
// source.top 18, ink in rows 0 to 25 has 2 free rows above and reaches 4 below: it goes up 2, and
// the last 2 rows are still lost.
int RowsToMoveUp(const SourceGlyph& source, int baseline, const GlyphGeometry& g) {
  int first = -1;
  int last = -1;
  // Relies on the ink being visited from the top row down: the first row seen is taken as the
  // highest, the latest as the lowest.
  source.ForEachInk([&](uint32_t r, uint32_t) {
    if (first < 0) first = static_cast<int>(r);
    last = static_cast<int>(r);
  });
  // A glyph without ink, such as a space, has nothing to raise.
  if (first < 0) return 0;
  const int top = baseline - source.top + first;
  const int below = baseline - source.top + last - (g.width - 1);
  return below > 0 && top > 0 ? std::min(below, top) : 0;
}

bool PlaceGlyph(const SourceGlyph& source, int baseline, const GlyphGeometry& g, uint8_t* glyph) {
  const int width = g.width;
  // An advance of 20 in a box of 24 puts the origin at column 2.
  const int originX = (width - source.advance) / 2;
  bool clipped = false;
  source.ForEachInk([&](uint32_t r, uint32_t c) {
    const int y = baseline - source.top + static_cast<int>(r);
    const int x = originX + source.left + static_cast<int>(c);
    // Must come before the write below: a dot outside would land in a neighbouring row or beyond
    // the glyph.
    if (x < 0 || y < 0 || x >= width || y >= width) {
      clipped = true;
      return;
    }
    // Ink is a cleared bit, and the leftmost dot of a byte is its highest bit. Column 10 clears
    // 0x20 in byte 1 of the row.
    glyph[y * g.bytesPerRow + x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
  });
  return clipped;
}

// Two numberings meet here, both from 1: n is the glyph's number in this font, cells[n - 1] the
// number of its cell in the full layout. The JIS code comes from the second, the place to draw
// from the first.
ImportCounts ImportGlyphs(SourceFont& source, FontImage& font) {
  const std::vector<uint32_t> cells = LayoutCells(font.FullLayout());
  const GlyphGeometry g = font.Geometry();
  ImportCounts counts;
  counts.cells = static_cast<uint32_t>(cells.size());
  // One flag for each cell of the whole grid, so that the cells a layout leaves out stay false for
  // the count at the end.
  std::vector<bool> wanted(uint32_t{kGridRows} * kCellsPerRow, false);
  for (uint32_t n = 1; n <= cells.size(); ++n) {
    wanted[cells[n - 1] - 1] = true;
    const uint16_t jis = JisOfCell(*CellOfFullNumber(cells[n - 1]));
    const std::optional<SourceGlyph> glyph = source.Load(jis);
    if (!glyph) {
      // A cell to which the table gives no character is left as paper without being reported.
      if (source.jisUnicode().ToUnicode(jis) != 0) counts.lackedCodes.push_back(jis);
      continue;
    }
    ++counts.found;
    uint8_t* dots = font.Glyph(n);
    // The unhinted try runs only when the hinted glyph was clipped; either success ends the work
    // on this cell.
    if (!PlaceGlyph(*glyph, source.baseline(), g, dots) || PlaceUnhinted(source, jis, g, dots)) {
      continue;
    }
    // Starts true because PlaceMovedUp leaves it alone when it does not raise the glyph, which is
    // then still clipped. A glyph raised but still too large counts under both movedUp and
    // clipped.
    bool clipped = true;
    if (PlaceMovedUp(source, jis, g, dots, clipped)) ++counts.movedUp;
    if (clipped) {
      ++counts.clipped;
      counts.clippedCodes.push_back(jis);
    }
  }
  counts.notTaken = source.CountJisGlyphsNotIn(wanted);
  return counts;
}

Outcome RunImport(const Invocation& call, std::ostream& report) {
  const Expected<JisUnicode> jis = JisUnicode::Load();
  if (!jis.ok()) return Outcome::Failed(jis.error());
  const SourceOptions options{call.size, call.face, call.baselineShift};
  Expected<SourceFont> source = SourceFont::Open(call.operands[0], options, jis.value());
  if (!source.ok()) return Outcome::Failed(source.error());
  FontImage font = BlankFont(source.value().box(), call.fullLayout);
  if (!call.name.empty()) {
    // The codes after the end of the name stay 0.
    NameCodes codes{};
    std::copy(call.name.begin(), call.name.end(), codes.begin());
    ReplaceName(font.header, codes);
  }
  const ImportCounts counts = ImportGlyphs(source.value(), font);
  // Tested before the write, so a source with nothing to give leaves an existing output file as it
  // is.
  if (counts.found == 0) {
    return Outcome::Failed("'" + call.operands[0] + "' has no glyph for any cell of the " +
                           (call.fullLayout ? "full" : "compact") + " layout; nothing written");
  }
  const std::vector<uint8_t> bytes = FontBytes(font);
  const Status why =
      WriteFileAtomically(call.output, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (!why.empty()) return Outcome::Failed(why);
  report << Report(call, source.value(), counts);
  return Outcome::Done();
}

}  // namespace mojikit
