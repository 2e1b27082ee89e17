#include "fonttool/diff.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <utility>

#include "fonttool/export_formats.h"
#include "fonttool/glyph_codes.h"
#include "fonttool/glyph_lookup.h"

namespace mojikit {
namespace {

constexpr size_t kNameAreaBytes = 40;
constexpr uint64_t kMaxSheetPixels = uint64_t{1} << 25;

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
    if (!m || *m > full.GlyphCount()) break;
    pairs.emplace_back(aCompact ? n : *m, aCompact ? *m : n);
  }
  return pairs;
}

uint32_t DotsApart(const uint8_t* a, const uint8_t* b, uint32_t bytes) {
  uint32_t dots = 0;
  for (uint32_t i = 0; i < bytes; ++i) dots += std::popcount(static_cast<uint8_t>(a[i] ^ b[i]));
  return dots;
}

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

Expected<DiffSheet> BuildDiffSheet(const FontImage& a, const FontImage& b,
                                   const std::vector<GlyphDifference>& glyphs, uint16_t scale) {
  const uint32_t cell = uint32_t{a.Width()} * scale;
  const uint64_t columns = std::min<uint64_t>(glyphs.size(), kDiffPerLine);
  const uint64_t lines = (glyphs.size() + kDiffPerLine - 1) / kDiffPerLine;
  const uint64_t width = kDiffGap + columns * (3 * cell + 2 * kDiffPanelGap + kDiffGap);
  const uint64_t height = kDiffGap + lines * (cell + kDiffGap);
  if (width * height > kMaxSheetPixels) {
    return Expected<DiffSheet>::Failure("the picture of " + std::to_string(glyphs.size()) +
                                        " glyphs would be " + std::to_string(width) + " x " +
                                        std::to_string(height) +
                                        " pixels, too large: try a smaller --scale");
  }
  DiffSheet s{static_cast<uint32_t>(width), static_cast<uint32_t>(height), {}};
  s.pixels.assign(width * height, kDiffBackground);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    for (const DiffPanel panel : {DiffPanel::A, DiffPanel::B, DiffPanel::Both}) {
      DrawPanel(s, a, b, glyphs[i], DiffPanelOrigin(a.Width(), scale, i, panel), scale, panel);
    }
  }
  return s;
}

Status WriteDiffPng(const std::string& path, const DiffSheet& sheet) {
  Expected<AtomicFile> file = AtomicFile::Create(path);
  if (!file.ok()) return file.error();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "cannot write the PNG image '" + path + "'";
  }
  png_init_io(png, file.value().stream());
  png_set_IHDR(png, info, sheet.width, sheet.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  static_assert(sizeof(Rgb) == 3);
  for (uint32_t y = 0; y < sheet.height; ++y) {
    const Rgb* row = sheet.pixels.data() + size_t{y} * sheet.width;
    png_write_row(png, reinterpret_cast<png_const_bytep>(row));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file.value().Commit();
}

FontDifference CompareFonts(const FontImage& a, const FontImage& b) {
  FontDifference d;
  for (const auto& [na, nb] : Pairs(a, b)) {
    const uint32_t dots = DotsApart(a.Glyph(na), b.Glyph(nb), a.BytesPerGlyph());
    if (dots > 0) d.glyphs.push_back({na, nb, dots});
    ++d.compared;
  }
  d.onlyInA = a.GlyphCount() - d.compared;
  d.onlyInB = b.GlyphCount() - d.compared;
  return d;
}

Outcome RunDiff(const Invocation& call, std::ostream& out) {
  const std::string& pathA = call.operands[0];
  const std::string& pathB = call.operands[1];
  if (!call.png.empty() && (SameFile(call.png, pathA) || SameFile(call.png, pathB))) {
    return Outcome::Failed("the picture '" + call.png + "' would be written over a font compared");
  }
  const Expected<FontImage> a = LoadFont(pathA);
  if (!a.ok()) return Outcome::Failed(a.error());
  const Expected<FontImage> b = LoadFont(pathB);
  if (!b.ok()) return Outcome::Failed(b.error());
  if (a.value().Width() != b.value().Width()) {
    return Outcome::Failed("the boxes differ (" + std::to_string(a.value().Width()) + " and " +
                           std::to_string(b.value().Width()) +
                           " dots): only fonts of the same box can be compared");
  }
  const FontDifference d = CompareFonts(a.value(), b.value());
  if (!call.png.empty() && !d.glyphs.empty()) {
    const Expected<DiffSheet> sheet = BuildDiffSheet(a.value(), b.value(), d.glyphs, call.scale);
    if (!sheet.ok()) return Outcome::Failed(sheet.error());
    if (Status why = WriteDiffPng(call.png, sheet.value()); !why.empty()) {
      return Outcome::Failed(why);
    }
  }
  for (const GlyphDifference& g : d.glyphs) {
    out << DescribeGlyph(a.value(), g.numberA);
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
  return {kExitFailed, {}};
}

}  // namespace mojikit
