// `diff`: the glyphs that differ between two fonts of the same box.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "fonttool/command_line.h"
#include "fonttool/font_file.h"
#include "fonttool/outcome.h"

namespace mojikit {

struct GlyphDifference {
  uint32_t numberA = 0;
  uint32_t numberB = 0;
  uint32_t dots = 0;  // dots that are ink in one and paper in the other
};

// Glyphs are paired by number, or by JIS cell when the layouts differ.
struct FontDifference {
  uint32_t compared = 0;
  uint32_t onlyInA = 0;
  uint32_t onlyInB = 0;
  std::vector<GlyphDifference> glyphs;

  bool Equal() const { return glyphs.empty() && onlyInA == 0 && onlyInB == 0; }
};

FontDifference CompareFonts(const FontImage& a, const FontImage& b);

// The picture of the glyphs that differ, kDiffPerLine to a line: each as A, B
// and both over each other, where dots only in A are red and only in B green.
// Panels are kDiffPanelGap pixels apart, glyphs and lines kDiffGap, with a
// margin of kDiffGap all round.
inline constexpr uint32_t kDiffPerLine = 8;
inline constexpr uint32_t kDiffPanelGap = 2;
inline constexpr uint32_t kDiffGap = 8;

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb kDiffInk{0, 0, 0};
inline constexpr Rgb kDiffPaper{255, 255, 255};
inline constexpr Rgb kDiffOnlyA{220, 0, 0};
inline constexpr Rgb kDiffOnlyB{0, 160, 0};
inline constexpr Rgb kDiffBackground{160, 160, 160};

enum class DiffPanel { A, B, Both };

struct DiffSheet {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<Rgb> pixels;

  Rgb At(uint32_t x, uint32_t y) const { return pixels[size_t{y} * width + x]; }
};

struct DiffPoint {
  uint32_t x = 0;
  uint32_t y = 0;
};
// Top left pixel of a panel of the `index`th glyph (from 0) that differs.
DiffPoint DiffPanelOrigin(uint16_t width, uint16_t scale, size_t index, DiffPanel panel);

// Fails when the sheet would be too large to hold.
Expected<DiffSheet> BuildDiffSheet(const FontImage& a, const FontImage& b,
                                   const std::vector<GlyphDifference>& glyphs, uint16_t scale);

Status WriteDiffPng(const std::string& path, const DiffSheet& sheet);
// The sheet of BuildDiffSheet written a line of pixels at a time, never held
// whole; nothing is left when a glyph could not be read.
Status RenderDiffPng(const std::string& path, const FontImage& a, const FontImage& b,
                     const std::vector<GlyphDifference>& glyphs, uint16_t scale);

Outcome RunDiff(const Invocation& call, std::ostream& out);

}  // namespace mojikit
