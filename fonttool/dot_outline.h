// A glyph's dots as outline contours along the dot edges, for fonts whose
// outlines draw the same dots as the bitmap.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mojikit {

// A corner between dots: x dots from the box's left edge, y dots down from
// its top edge.
struct DotCorner {
  int16_t x;
  int16_t y;
  bool operator==(const DotCorner&) const = default;
};

// One closed contour, corners only (no point on a straight edge between two
// others). Ink lies on the right of the way round as the glyph is seen:
// clockwise around ink, counter-clockwise around a hole, as TrueType wants.
using DotContour = std::vector<DotCorner>;

// The contours of a square glyph `width` dots wide, rows of width / 8 bytes,
// ink 1, the leftmost dot in the high bit. Dots that touch only at a corner
// go in separate contours, so that no contour crosses itself.
std::vector<DotContour> TraceDots(std::span<const uint8_t> ink, uint16_t width);

}  // namespace mojikit
