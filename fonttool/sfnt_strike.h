// Bitmap strikes (EBDT and EBLC): one per box size, every glyph a whole box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mojikit {

// The images of every glyph of the font at one size, glyph 0 (.notdef) first:
// rows of width / 8 bytes, ink 1, the leftmost dot in the high bit.
struct StrikeImages {
  uint16_t width = 0;
  uint16_t descent = 0;  // rows below the baseline
  std::vector<uint8_t> ink;

  uint32_t BytesPerGlyph() const { return uint32_t{width} * width / 8; }
  uint32_t Glyphs() const { return static_cast<uint32_t>(ink.size() / BytesPerGlyph()); }
  const uint8_t* Glyph(uint32_t id) const { return ink.data() + size_t{id} * BytesPerGlyph(); }
  uint8_t* Glyph(uint32_t id) { return ink.data() + size_t{id} * BytesPerGlyph(); }
};

// .notdef: the outline of the box, one dot in from its edges.
std::vector<uint8_t> NotdefImage(uint16_t width);

struct StrikeTables {
  std::vector<uint8_t> ebdt;
  std::vector<uint8_t> eblc;
};

// Every strike over all its glyphs, in the order given (smallest first).
StrikeTables MakeStrikeTables(const std::vector<StrikeImages>& strikes);

}  // namespace mojikit
