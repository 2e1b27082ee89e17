#include "fonttool/dot_outline.h"

#include <array>

namespace mojikit {
namespace {

// Directions as seen: right, down, left, up; one more is a right turn.
constexpr std::array<int, 4> kDx = {1, 0, -1, 0};
constexpr std::array<int, 4> kDy = {0, 1, 0, -1};

class EdgeGrid {
 public:
  EdgeGrid(std::span<const uint8_t> ink, uint16_t width)
      : ink_(ink), width_(width), side_(width + 1), out_(static_cast<size_t>(side_) * side_, 0) {
    for (int y = 0; y < width_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (!Ink(x, y)) continue;
        if (!Ink(x, y - 1)) Add(x, y, 0);
        if (!Ink(x + 1, y)) Add(x + 1, y, 1);
        if (!Ink(x, y + 1)) Add(x + 1, y + 1, 2);
        if (!Ink(x - 1, y)) Add(x, y + 1, 3);
      }
    }
    all_ = out_;
  }

  std::vector<DotContour> Contours() {
    std::vector<DotContour> contours;
    for (int y = 0; y < side_; ++y) {
      for (int x = 0; x < side_; ++x) {
        while (out_[Index(x, y)] != 0) contours.push_back(Trace(x, y));
      }
    }
    return contours;
  }

 private:
  bool Ink(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= width_) return false;
    return ink_[size_t(y) * (width_ / 8) + size_t(x) / 8] & (0x80 >> (x % 8));
  }
  size_t Index(int x, int y) const { return size_t(y) * side_ + size_t(x); }
  void Add(int x, int y, int direction) { out_[Index(x, y)] |= uint8_t(1u << direction); }

  // The way out of a corner: a right turn before going straight on before a
  // left turn, so that the contour keeps to the dot it came along. Chosen
  // among all the corner's edges, so that every edge has one successor.
  int WayOut(int x, int y, int arrived) const {
    for (const int turn : {1, 0, 3}) {
      const int d = (arrived + turn) % 4;
      if (all_[Index(x, y)] & (1u << d)) return d;
    }
    return -1;  // cannot happen: every edge into a corner has one out of it
  }
  void Take(int x, int y, int d) { out_[Index(x, y)] &= uint8_t(~(1u << d)); }

  // The closed run of edges through the first edge left at (x, y).
  DotContour Trace(int startX, int startY) {
    DotContour corners;
    int x = startX;
    int y = startY;
    int d = 0;
    while ((out_[Index(x, y)] & (1u << d)) == 0) ++d;
    Take(x, y, d);
    corners.push_back({int16_t(x), int16_t(y)});
    const int first = d;
    for (;;) {
      x += kDx[d];
      y += kDy[d];
      const int next = WayOut(x, y, d);
      if (next < 0) return corners;
      if (x == startX && y == startY && next == first) {
        // Closed: the start is a corner unless the last edge runs on into the first.
        if (d == first) corners.erase(corners.begin());
        return corners;
      }
      Take(x, y, next);
      if (next != d) corners.push_back({int16_t(x), int16_t(y)});
      d = next;
    }
  }

  std::span<const uint8_t> ink_;
  int width_;
  int side_;
  std::vector<uint8_t> all_;  // per corner, a bit per direction of an edge out of it
  std::vector<uint8_t> out_;  // the same for the edges not yet traced
};

}  // namespace

std::vector<DotContour> TraceDots(std::span<const uint8_t> ink, uint16_t width) {
  return EdgeGrid(ink, width).Contours();
}

}  // namespace mojikit
