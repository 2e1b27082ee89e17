/*
 * Copies a range of glyphs from one font file into another, which is changed in place. Full and
 * compact fonts number their glyphs differently, so both numbers go through a common place on the
 * full grid. RunCopy checks the files and boxes, turns the named glyphs into numbers and lets
 * CopyPairs work out all source and target pairs before the first byte of the target changes. Only
 * glyphs whose dots differ are then copied and handed to the writer.
 */
#include "fonttool/copy.h"

#include <algorithm>

#include "fonttool/export_formats.h"
#include "fonttool/glyph_codes.h"
#include "fonttool/glyph_lookup.h"
#include "fonttool/in_place.h"
#include "fonttool/jis_unicode.h"

namespace mojikit {
namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

// Where a glyph sits on the code grid counted as in the full layout; glyphs of
// a full font past the grid keep counting on.
std::optional<uint32_t> GridPlace(const FontImage& font, uint32_t n) {
  // A full font's number is its own place. A compact number is converted and may have no place,
  // which gives an empty result.
  return font.FullLayout() ? std::optional(n) : CompactToFull(n);
}

std::optional<uint32_t> GlyphAt(const FontImage& font, uint32_t place) {
  const std::optional<uint32_t> n = font.FullLayout() ? std::optional(place) : FullToCompact(place);
  // Glyph numbers start at 1 and end at the last whole glyph, so Glyph() is never asked for one
  // outside the font.
  if (!n || *n == 0 || *n > font.WholeGlyphs()) return std::nullopt;
  return n;
}

}  // namespace

// Without a target the glyphs keep their grid places. The result is all or nothing: one glyph
// without a counterpart fails the whole range.
Expected<Pairs> CopyPairs(const FontImage& src, const FontImage& dst, uint32_t first, uint32_t last,
                          std::optional<uint32_t> to) {
  if (first > last) return Expected<Pairs>::Failure("the range of glyphs ends before it starts");
  const std::optional<uint32_t> start = GridPlace(src, first);
  const std::optional<uint32_t> target = to ? GridPlace(dst, *to) : start;
  if (!start || !target)
    return Expected<Pairs>::Failure("the glyphs have no place in the code grid");
  Pairs pairs;
  for (uint32_t n = first; n <= last; ++n) {
    const std::optional<uint32_t> place = GridPlace(src, n);
    // The distance from the start is kept on the grid, not in glyph numbers. With start 10 and
    // target 20, the glyph at place 12 goes to place 22.
    const std::optional<uint32_t> m =
        place ? GlyphAt(dst, *place - *start + *target) : std::nullopt;
    if (!m) {
      return Expected<Pairs>::Failure(DescribeGlyph(src, n) +
                                      " has no place in the other font: it lacks that glyph"
                                      " or it is a hole of the compact layout");
    }
    pairs.emplace_back(n, *m);
  }
  return pairs;
}

Outcome RunCopy(const Invocation& call, std::ostream& report) {
  const std::string& srcPath = call.operands[0];
  const std::string& dstPath = call.operands[1];
  // Tested before either file is opened, since one font would otherwise be both read as the source
  // and changed as the target.
  if (SameFile(srcPath, dstPath)) {
    return Outcome::Failed("'" + srcPath + "' and '" + dstPath +
                           "' are the same file: copy takes glyphs from one font into another");
  }
  const Expected<FontImage> src = LoadFont(srcPath);
  if (!src.ok()) return Outcome::Failed(src.error());
  Expected<FontInPlace> opened = FontInPlace::Open(dstPath, BackupSuffixOfEnvironment());
  if (!opened.ok()) return Outcome::Failed(opened.error());
  // A reference into the opened font, so edits through it are what WriteGlyphs later saves; opened
  // must outlive it.
  FontImage& dst = opened.value().font();
  // Equal widths are what allow one byte count, taken from the target, to serve for the glyphs of
  // both fonts below.
  if (src.value().Width() != dst.Width()) {
    return Outcome::Failed("the boxes differ (" + std::to_string(src.value().Width()) + " and " +
                           std::to_string(dst.Width()) +
                           " dots): copy takes fonts of the same box; '" + dstPath +
                           "' is as it was");
  }
  const Expected<JisUnicode> jis = JisUnicode::Load();
  if (!jis.ok()) return Outcome::Failed(jis.error());
  // The range is resolved in the source font, but --to further down in the target, because the
  // same glyph can have different numbers in the two. The range is dereferenced unchecked, so the
  // caller must have set it.
  const Expected<uint32_t> first = ResolveGlyph(call.range->first, src.value(), jis.value());
  const Expected<uint32_t> last = ResolveGlyph(call.range->last, src.value(), jis.value());
  if (!first.ok() || !last.ok()) return Outcome::Failed(first.ok() ? last.error() : first.error());
  std::optional<uint32_t> to;
  if (call.to) {
    const Expected<uint32_t> resolved = ResolveGlyph(*call.to, dst, jis.value());
    if (!resolved.ok()) return Outcome::Failed(resolved.error());
    to = resolved.value();
  }
  const Expected<Pairs> pairs = CopyPairs(src.value(), dst, first.value(), last.value(), to);
  if (!pairs.ok()) return Outcome::Failed(pairs.error() + "; '" + dstPath + "' is as it was");
  const uint32_t bytes = dst.BytesPerGlyph();
  std::vector<uint32_t> changed;
  for (const auto& [from, into] : pairs.value()) {
    const uint8_t* glyph = src.value().Glyph(from);
    // Glyphs that are already the same stay out of the changed list. The report can therefore say
    // 94 copied and 3 of them changed.
    if (std::equal(glyph, glyph + bytes, dst.Glyph(into))) continue;
    std::copy(glyph, glyph + bytes, dst.Glyph(into));
    changed.push_back(into);
  }
  if (Status why = opened.value().WriteGlyphs(changed); !why.empty()) return Outcome::Failed(why);
  report << dstPath << ": " << pairs.value().size() << " glyphs copied from " << srcPath << ", "
         << changed.size() << " of them changed\n";
  return Outcome::Done();
}

}  // namespace mojikit
