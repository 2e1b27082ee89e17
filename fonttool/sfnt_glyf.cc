/*
 * Turns the dot images of one strike into TrueType outlines. MakeGlyfTables walks the glyphs in id
 * order, takes the contours of each from TraceDots, scales them to font units and has SimpleGlyph
 * encode them for glyf, while loca records where each glyph starts. StepFlag and PutStep must
 * agree on each step, since the flag alone tells a reader how many coordinate bytes follow.
 */
#include "fonttool/sfnt_glyf.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "fonttool/dot_outline.h"
#include "fonttool/sfnt_tables.h"

namespace mojikit {
namespace {

constexpr uint8_t kOnCurve = 0x01;
constexpr uint8_t kXShort = 0x02;
constexpr uint8_t kYShort = 0x04;
constexpr uint8_t kRepeat = 0x08;
constexpr uint8_t kXSameOrPositive = 0x10;
constexpr uint8_t kYSameOrPositive = 0x20;

struct Point {
  int x;
  int y;
};

// The flag of one coordinate step, and the bytes it takes.
uint8_t StepFlag(int delta, uint8_t shortBit, uint8_t sameBit) {
  // A zero step costs no bytes; up to 255 takes one byte, with the sign in sameBit; beyond that
  // the flag is 0 and two signed bytes follow. For x, +64 gives 0x12 and -64 gives 0x02, both with
  // the byte 64.
  if (delta == 0) return sameBit;
  if (std::abs(delta) <= 0xFF) return static_cast<uint8_t>(shortBit | (delta > 0 ? sameBit : 0));
  return 0;
}

void PutStep(SfntBytes& t, int delta, uint8_t flag, uint8_t shortBit, uint8_t sameBit) {
  if (flag & shortBit) {
    t.U8(static_cast<uint32_t>(std::abs(delta)));
  } else if (!(flag & sameBit)) {
    t.I16(delta);
  }
}

std::vector<uint8_t> SimpleGlyph(const std::vector<std::vector<Point>>& contours,
                                 const GlyphBox& box) {
  SfntBytes t;
  t.I16(static_cast<int>(contours.size())).I16(box.xMin).I16(box.yMin).I16(box.xMax).I16(box.yMax);
  std::vector<Point> points;
  for (const std::vector<Point>& c : contours) {
    points.insert(points.end(), c.begin(), c.end());
    t.U16(static_cast<uint32_t>(points.size() - 1));
  }
  t.U16(0);  // no instructions: the font's prep and the dots' grid do the work
  std::vector<uint8_t> flags;
  Point at{0, 0};
  for (const Point& p : points) {
    flags.push_back(static_cast<uint8_t>(kOnCurve |
                                         StepFlag(p.x - at.x, kXShort, kXSameOrPositive) |
                                         StepFlag(p.y - at.y, kYShort, kYSameOrPositive)));
    at = p;
  }
  for (size_t i = 0; i < flags.size();) {
    size_t repeats = 0;
    // The count leaves out the flag itself and must fit a byte, so one run covers up to 256
    // points. The vector keeps its flags without kRepeat for the coordinate passes below.
    while (i + 1 + repeats < flags.size() && flags[i + 1 + repeats] == flags[i] && repeats < 0xFF) {
      ++repeats;
    }
    if (repeats > 0) {
      t.U8(flags[i] | kRepeat).U8(static_cast<uint32_t>(repeats));
    } else {
      t.U8(flags[i]);
    }
    i += 1 + repeats;
  }
  at = {0, 0};
  for (size_t i = 0; i < points.size(); ++i) {
    PutStep(t, points[i].x - at.x, flags[i], kXShort, kXSameOrPositive);
    at.x = points[i].x;
  }
  at = {0, 0};
  for (size_t i = 0; i < points.size(); ++i) {
    PutStep(t, points[i].y - at.y, flags[i], kYShort, kYSameOrPositive);
    at.y = points[i].y;
  }
  while (t.size() % 4 != 0) t.U8(0);
  return t.Take();
}

void Widen(GlyphBox& box, const GlyphBox& other) {
  // An empty box holds zeros, which would drag the bounds to the origin if merged.
  if (other.empty) return;
  if (box.empty) {
    box = other;
    return;
  }
  box.xMin = std::min(box.xMin, other.xMin);
  box.yMin = std::min(box.yMin, other.yMin);
  box.xMax = std::max(box.xMax, other.xMax);
  box.yMax = std::max(box.yMax, other.yMax);
}

}  // namespace

GlyfTables MakeGlyfTables(const StrikeImages& source, int unitsPerDot) {
  GlyfTables out;
  SfntBytes glyf;
  SfntBytes loca;
  const int ascent = source.width - source.descent;
  for (uint32_t id = 0; id < source.Glyphs(); ++id) {
    loca.U32(static_cast<uint32_t>(glyf.size()));
    const std::span<const uint8_t> ink(source.Glyph(id), source.BytesPerGlyph());
    std::vector<std::vector<Point>> contours;
    GlyphBox box;
    uint16_t points = 0;
    for (const DotContour& c : TraceDots(ink, source.width)) {
      std::vector<Point>& contour = contours.emplace_back();
      for (const DotCorner& k : c) {
        // Dot rows count down from the top, font units up from the baseline. With width 16,
        // descent 2 and 64 units a dot, edge 0 becomes 896 and edge 16 becomes -128.
        const Point p{k.x * unitsPerDot, (ascent - k.y) * unitsPerDot};
        contour.push_back(p);
        Widen(box, GlyphBox{p.x, p.y, p.x, p.y, false});
      }
      points = static_cast<uint16_t>(points + c.size());
    }
    out.boxes.push_back(box);
    Widen(out.all, box);
    // Its box is already stored, so boxes stays indexed by glyph id, and the next loca offset
    // repeats this one, which marks the glyph as empty.
    if (contours.empty()) continue;  // an empty glyph takes no bytes
    out.maxPoints = std::max(out.maxPoints, points);
    out.maxContours = std::max(out.maxContours, static_cast<uint16_t>(contours.size()));
    glyf.Append(SimpleGlyph(contours, box));
  }
  // One entry beyond the glyphs, so that the last glyph has an end offset too.
  loca.U32(static_cast<uint32_t>(glyf.size()));
  out.glyf = glyf.Take();
  out.loca = loca.Take();
  return out;
}

}  // namespace mojikit
