/*
 * Compares two fonts glyph by glyph, reports the ones that differ and can draw them as a PNG.
 * RunDiff opens both fonts and insists on equal boxes, then CompareFonts pairs the glyphs and
 * lists the differing ones; that list feeds both the text report and the picture. The picture can
 * be built whole in memory or drawn a line at a time, and both ways take positions from
 * DiffPanelOrigin and colours from PanelColour so that they agree. Reading a glyph gives no error
 * of its own: ReadError has to be asked after the glyphs were used.
 */
#include "fonttool/diff.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "fonttool/export_formats.h"
#include "fonttool/glyph_codes.h"
#include "fonttool/glyph_lookup.h"
#include "fonttool/png_writer.h"

namespace mojikit {
namespace {

// 33,554,432 pixels, which at three bytes each is 96 MiB for a sheet held in memory.
constexpr uint64_t kMaxSheetPixels = uint64_t{1} << 25;

// Glyph numbers start at 1. With equal layouts the shorter font sets the end; otherwise the
// compact font is walked and each number translated to the full layout.
std::vector<std::pair<uint32_t, uint32_t>> Pairs(const FontImage& a, const FontImage& b) {
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  if (a.FullLayout() == b.FullLayout()) {
    for (uint32_t n = 1; n <= std::min(a.GlyphCount(), b.GlyphCount()); ++n)
      pairs.emplace_back(n, n);
    return pairs;
  }
  const bool aCompact = !a.FullLayout();
  const FontImage& compact = aCompact ? a : b;
  const FontImage& full = aCompact ? b : a;
  for (uint32_t n = 1; n <= compact.GlyphCount(); ++n) {
    const std::optional<uint32_t> m = CompactToFull(n);
    // The first compact glyph without a place in the full font ends the pairing; CompareFonts then
    // counts it and those after it as being in one font only.
    if (!m || *m > full.GlyphCount()) break;
    // Whichever font is the compact one, the number in A comes first.
    pairs.emplace_back(aCompact ? n : *m, aCompact ? *m : n);
  }
  return pairs;
}

// The XOR leaves a 1 for each dot that differs: 0xF0 ^ 0xFC is 0x0C, so 2 dots. The cast is needed
// because ^ yields an int, and std::popcount takes unsigned types only.
uint32_t DotsApart(const uint8_t* a, const uint8_t* b, uint32_t bytes) {
  uint32_t dots = 0;
  for (uint32_t i = 0; i < bytes; ++i) dots += std::popcount(static_cast<uint8_t>(a[i] ^ b[i]));
  return dots;
}

// These differences are only mentioned in the report. FontDifference::Equal does not look at them,
// so fonts with different names can still be equal.
std::string HeaderNote(const FontImage& a, const FontImage& b) {
  std::string parts;
  auto add = [&](bool differs, const char* what) {
    if (differs) parts += (parts.empty() ? "" : ", ") + std::string(what);
  };
  add(!std::equal(a.header.begin(), a.header.begin() + kNameAreaBytes, b.header.begin()), "name");
  add(a.FullLayout() != b.FullLayout(), "layout");
  add(HeaderWord(a.header, kGapHorizontalOffset) != HeaderWord(b.header, kGapHorizontalOffset) ||
          HeaderWord(a.header, kGapVerticalOffset) != HeaderWord(b.header, kGapVerticalOffset),
      "gaps");
  return parts.empty() ? "" : "headers differ in: " + parts + "\n";
}

// A cleared bit is ink, and the leftmost dot is the high bit: column 10 is in byte 1 under mask
// 0x20. Rows and columns count from 0, glyphs from 1.
bool Ink(const FontImage& font, uint32_t n, uint32_t row, uint32_t column) {
  const uint8_t* glyph = font.Glyph(n);
  return (glyph[row * font.Geometry().bytesPerRow + column / 8] & (0x80 >> (column % 8))) == 0;
}

Rgb PanelColour(DiffPanel panel, bool inA, bool inB) {
  switch (panel) {
    case DiffPanel::A:
      return inA ? kDiffInk : kDiffPaper;
    case DiffPanel::B:
      return inB ? kDiffInk : kDiffPaper;
    case DiffPanel::Both:
      break;
  }
  if (inA && inB) return kDiffInk;
  return inA ? kDiffOnlyA : inB ? kDiffOnlyB : kDiffPaper;
}

// Each dot becomes a square of `scale` by `scale` pixels. The width of A bounds the loops for both
// fonts, so the boxes must be equal.
void DrawPanel(DiffSheet& s, const FontImage& a, const FontImage& b, const GlyphDifference& d,
               DiffPoint at, uint16_t scale, DiffPanel panel) {
  const uint32_t width = a.Width();
  for (uint32_t r = 0; r < width; ++r) {
    for (uint32_t c = 0; c < width; ++c) {
      const Rgb colour = PanelColour(panel, Ink(a, d.numberA, r, c), Ink(b, d.numberB, r, c));
      for (uint32_t y = 0; y < scale; ++y) {
        Rgb* line = s.pixels.data() + size_t{at.y + r * scale + y} * s.width + at.x + c * scale;
        std::fill_n(line, scale, colour);
      }
    }
  }
}

}  // namespace

DiffPoint DiffPanelOrigin(uint16_t width, uint16_t scale, size_t index, DiffPanel panel) {
  const uint32_t cell = uint32_t{width} * scale;
  const uint32_t glyph = 3 * cell + 2 * kDiffPanelGap;
  const auto column = static_cast<uint32_t>(index % kDiffPerLine);
  const auto line = static_cast<uint32_t>(index / kDiffPerLine);
  return {kDiffGap + column * (glyph + kDiffGap) +
              static_cast<uint32_t>(panel) * (cell + kDiffPanelGap),
          kDiffGap + line * (cell + kDiffGap)};
}

namespace {

struct DiffSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// Nine glyphs of 16 dots at scale 2 take 8 columns and 2 lines: 8 + 8 * 108 = 872 by 8 + 2 * 40 =
// 88 pixels.
Expected<DiffSize> SizeOfDiffSheet(uint16_t box, size_t glyphs, uint16_t scale) {
  const uint32_t cell = uint32_t{box} * scale;
  const uint64_t columns = std::min<uint64_t>(glyphs, kDiffPerLine);
  const uint64_t lines = (glyphs + kDiffPerLine - 1) / kDiffPerLine;
  const uint64_t width = kDiffGap + columns * (3 * cell + 2 * kDiffPanelGap + kDiffGap);
  const uint64_t height = kDiffGap + lines * (cell + kDiffGap);
  if (width * height > kMaxSheetPixels) {
    return Expected<DiffSize>::Failure(
        "the picture of " + std::to_string(glyphs) + " glyphs would be " + std::to_string(width) +
        " x " + std::to_string(height) + " pixels, too large: try a smaller --scale");
  }
  // Both sides are at least kDiffGap, so a product within the limit means that each fits in 32
  // bits.
  return DiffSize{static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
}

PngFormat RgbFormat(uint32_t width, uint32_t height) { return {width, height, 8, true, false}; }

// A line of pixels as the bytes of an RGB PNG row.
const uint8_t* RgbBytes(const Rgb* pixels) {
  // The pixels are handed over as they lie in memory, so padding inside Rgb would shift the
  // colours along the row.
  static_assert(sizeof(Rgb) == 3);
  return reinterpret_cast<const uint8_t*>(pixels);
}

// Line `y` of the sheet BuildDiffSheet draws, drawn alone.
void DrawDiffLine(Rgb* line, uint32_t width, const FontImage& a, const FontImage& b,
                  const std::vector<GlyphDifference>& glyphs, uint16_t scale, uint32_t y) {
  std::fill_n(line, width, kDiffBackground);
  const uint32_t box = a.Width();
  const uint32_t cell = box * scale;
  // This has to come before the subtraction below, which is unsigned and would wrap in the top
  // margin.
  if (y < kDiffGap) return;
  const uint32_t within = (y - kDiffGap) % (cell + kDiffGap);
  // The line falls in the gap under a row of glyphs and stays background.
  if (within >= cell) return;
  const size_t first = size_t{(y - kDiffGap) / (cell + kDiffGap)} * kDiffPerLine;
  const uint32_t r = within / scale;
  for (size_t i = first; i < std::min(glyphs.size(), first + kDiffPerLine); ++i) {
    for (const DiffPanel panel : {DiffPanel::A, DiffPanel::B, DiffPanel::Both}) {
      Rgb* at = line + DiffPanelOrigin(a.Width(), scale, i, panel).x;
      for (uint32_t c = 0; c < box; ++c) {
        const Rgb colour =
            PanelColour(panel, Ink(a, glyphs[i].numberA, r, c), Ink(b, glyphs[i].numberB, r, c));
        std::fill_n(at + c * scale, scale, colour);
      }
    }
  }
}

}  // namespace

Expected<DiffSheet> BuildDiffSheet(const FontImage& a, const FontImage& b,
                                   const std::vector<GlyphDifference>& glyphs, uint16_t scale) {
  const Expected<DiffSize> size = SizeOfDiffSheet(a.Width(), glyphs.size(), scale);
  if (!size.ok()) return Expected<DiffSheet>::Failure(size.error());
  const uint64_t width = size.value().width;
  const uint64_t height = size.value().height;
  DiffSheet s{static_cast<uint32_t>(width), static_cast<uint32_t>(height), {}};
  // Margins, gaps and the unused places of a short last line are never drawn, so they keep this
  // colour.
  s.pixels.assign(width * height, kDiffBackground);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    for (const DiffPanel panel : {DiffPanel::A, DiffPanel::B, DiffPanel::Both}) {
      DrawPanel(s, a, b, glyphs[i], DiffPanelOrigin(a.Width(), scale, i, panel), scale, panel);
    }
  }
  return s;
}

Status WriteDiffPng(const std::string& path, const DiffSheet& sheet) {
  return WritePngFile(
      path, RgbFormat(sheet.width, sheet.height),
      [&sheet](uint32_t y) { return RgbBytes(sheet.pixels.data() + size_t{y} * sheet.width); },
      [] { return Status(); });
}

Status RenderDiffPng(const std::string& path, const FontImage& a, const FontImage& b,
                     const std::vector<GlyphDifference>& glyphs, uint16_t scale) {
  const Expected<DiffSize> size = SizeOfDiffSheet(a.Width(), glyphs.size(), scale);
  if (!size.ok()) return size.error();
  // One buffer serves all rows, so the pointer given out for a row holds its pixels only until the
  // next row is drawn.
  std::vector<Rgb> line(size.value().width);
  return WritePngFile(
      path, RgbFormat(size.value().width, size.value().height),
      [&](uint32_t y) {
        DrawDiffLine(line.data(), size.value().width, a, b, glyphs, scale, y);
        return RgbBytes(line.data());
      },
      [&] {
        // Glyphs are read while the rows are drawn, so errors can only be asked for here, after
        // them. An empty status means success.
        const Status why = a.ReadError();
        return why.empty() ? b.ReadError() : why;
      });
}

// Both glyphs are read over the byte count of A, so the caller must have checked that the boxes
// are equal.
FontDifference CompareFonts(const FontImage& a, const FontImage& b) {
  FontDifference d;
  for (const auto& [na, nb] : Pairs(a, b)) {
    const uint32_t dots = DotsApart(a.Glyph(na), b.Glyph(nb), a.BytesPerGlyph());
    if (dots > 0) d.glyphs.push_back({na, nb, dots});
    ++d.compared;
  }
  // With 100 and 120 glyphs in one layout, 100 are compared, onlyInA is 0 and onlyInB is 20.
  d.onlyInA = a.GlyphCount() - d.compared;
  d.onlyInB = b.GlyphCount() - d.compared;
  return d;
}

namespace {

// As cmp and diff: 0 equal, 1 different, 2 trouble.
Outcome Trouble(std::string why) { return {kExitDiffTrouble, std::move(why)}; }

}  // namespace

Outcome RunDiff(const Invocation& call, std::ostream& out) {
  const std::string& pathA = call.operands[0];
  const std::string& pathB = call.operands[1];
  // Checked before anything is opened, because the picture is written while both fonts are still
  // being read.
  if (!call.png.empty() && (SameFile(call.png, pathA) || SameFile(call.png, pathB))) {
    return Trouble("the picture '" + call.png + "' would be written over a font compared");
  }
  const Expected<FontImage> a = OpenFont(pathA);
  if (!a.ok()) return Trouble(a.error());
  const Expected<FontImage> b = OpenFont(pathB);
  if (!b.ok()) return Trouble(b.error());
  if (a.value().Width() != b.value().Width()) {
    return Trouble("the boxes differ (" + std::to_string(a.value().Width()) + " and " +
                   std::to_string(b.value().Width()) +
                   " dots): only fonts of the same box can be compared");
  }
  const FontDifference d = CompareFonts(a.value(), b.value());
  // CompareFonts cannot report a failed read, so its result counts only once both fonts are found
  // free of errors.
  for (const FontImage* font : {&a.value(), &b.value()}) {
    if (Status why = font->ReadError(); !why.empty()) return Trouble(why);
  }
  // Drawn before the first line of the report, so that a failure here leaves no partial report
  // behind.
  if (!call.png.empty() && !d.glyphs.empty()) {
    if (Status why = RenderDiffPng(call.png, a.value(), b.value(), d.glyphs, call.scale);
        !why.empty()) {
      return Trouble(why);
    }
  }
  for (const GlyphDifference& g : d.glyphs) {
    out << DescribeGlyph(a.value(), g.numberA);
    // The numbers part only when the layouts differ.
    if (g.numberB != g.numberA) out << " (glyph " << g.numberB << " of B)";
    out << ": " << g.dots << (g.dots == 1 ? " dot differs\n" : " dots differ\n");
  }
  if (d.onlyInA > 0) out << d.onlyInA << " glyphs only in " << pathA << "\n";
  if (d.onlyInB > 0) out << d.onlyInB << " glyphs only in " << pathB << "\n";
  out << HeaderNote(a.value(), b.value());
  if (!call.png.empty() && d.glyphs.empty()) out << "no glyph differs: nothing drawn\n";
  if (d.Equal()) {
    out << "the glyph data is equal (" << d.compared << " glyphs)\n";
    return Outcome::Done();
  }
  out << d.glyphs.size() << " of " << d.compared << " glyphs compared differ\n";
  if (!call.png.empty() && !d.glyphs.empty()) out << "drawn in " << call.png << "\n";
  // Differences are a result and not trouble, so the message stays empty and the exit code alone
  // tells of them.
  return {kExitFailed, {}};
}

}  // namespace mojikit
