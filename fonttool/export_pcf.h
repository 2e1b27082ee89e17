// `export --format pcf`: the glyphs and properties of the BDF export as a PCF
// font (the X server's compiled bitmap format), written by us.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "fonttool/export_bdf.h"
#include "fonttool/font_file.h"

namespace mojikit {

// The tables are laid out when it is made; Write then hands out the file a
// piece at a time, the glyphs' bitmaps read from the font as they go.
class PcfWriter {
 public:
  // Both must outlive it: it reads the glyphs of one and keeps those of the other.
  PcfWriter(const FontImage& font, const BdfWriter& bdf);

  uint32_t glyphs() const { return static_cast<uint32_t>(glyphs_.size()); }
  // Glyphs whose code needs more than the two bytes a PCF encoding holds.
  uint32_t leftOut() const { return leftOut_; }
  void Write(const std::function<void(std::span<const uint8_t>)>& put) const;

 private:
  const FontImage& font_;
  std::vector<const BdfGlyph*> glyphs_;
  uint32_t leftOut_ = 0;
  std::vector<uint8_t> head_;  // the table of contents and the tables before the bitmaps
  std::vector<uint8_t> tail_;  // the tables after them
};

}  // namespace mojikit
