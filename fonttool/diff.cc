#include "fonttool/diff.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "fonttool/glyph_codes.h"
#include "fonttool/glyph_lookup.h"

namespace mojikit {
namespace {

constexpr size_t kNameAreaBytes = 40;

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

}  // namespace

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
  for (const GlyphDifference& g : d.glyphs) {
    out << DescribeGlyph(a.value(), g.numberA);
    if (g.numberB != g.numberA) out << " (glyph " << g.numberB << " of B)";
    out << ": " << g.dots << (g.dots == 1 ? " dot differs\n" : " dots differ\n");
  }
  if (d.onlyInA > 0) out << d.onlyInA << " glyphs only in " << pathA << "\n";
  if (d.onlyInB > 0) out << d.onlyInB << " glyphs only in " << pathB << "\n";
  out << HeaderNote(a.value(), b.value());
  if (d.Equal()) {
    out << "the glyph data is equal (" << d.compared << " glyphs)\n";
    return Outcome::Done();
  }
  out << d.glyphs.size() << " of " << d.compared << " glyphs compared differ\n";
  return {kExitFailed, {}};
}

}  // namespace mojikit
