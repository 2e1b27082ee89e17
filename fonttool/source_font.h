// A bitmap or outline font read through FreeType, asked for glyphs by JIS code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fonttool/jis_unicode.h"
#include "fonttool/outcome.h"

namespace mojikit {

// The largest font file read, packed or unpacked: more than any CJK font.
inline constexpr uint64_t kMaxSourceFontBytes = uint64_t{256} << 20;

// A glyph image as FreeType hands it over: `top` rows above the baseline and
// `left` columns right of the pen.
struct SourceGlyph {
  uint32_t width = 0;
  uint32_t rows = 0;
  int pitch = 0;  // bytes from one row to the next
  const uint8_t* buffer = nullptr;
  bool mono = true;  // one bit a pixel, else one byte (ink from 128 on)
  int left = 0;
  int top = 0;
  int advance = 0;  // pixels

  // Calls dot(row, column) for every ink pixel, row by row.
  template <class Dot>
  void ForEachInk(Dot dot) const;
};

template <class Dot>
void SourceGlyph::ForEachInk(Dot dot) const {
  constexpr uint8_t kGreyInk = 128;
  for (uint32_t r = 0; r < rows; ++r) {
    const uint8_t* line = buffer + static_cast<ptrdiff_t>(r) * pitch;
    for (uint32_t c = 0; c < width; ++c) {
      if (mono && c % 8 == 0 && line[c / 8] == 0) {
        c += 7;  // eight paper pixels at once
        continue;
      }
      const bool ink = mono ? (line[c / 8] & (0x80 >> (c % 8))) != 0 : line[c] >= kGreyInk;
      if (ink) dot(r, c);
    }
  }
}

// The ideographic em box of an outline font, in font units above the baseline.
struct EmBox {
  enum class From { BaseTable, TypoMetrics, Line };
  double bottom = 0;
  double top = 0;
  From from = From::Line;
};

// The em box that the BASE table's ideographic baselines give (bottom 'ideo',
// top 'idtp' or the em above it), for the Han script or else the first one
// that has them; nothing when the table has none.
std::optional<EmBox> EmBoxOfBaseTable(std::span<const uint8_t> base, int unitsPerEm);

// What the source says of who holds it and how it may be used: its name
// records (copyright, licence, licence URL) or BDF properties (COPYRIGHT,
// NOTICE), as printable text; empty where it says nothing.
struct SourceRights {
  std::string copyright;
  std::string license;
  std::string licenseUrl;
};

struct SourceOptions {
  std::optional<uint16_t> size;  // the box in dots: picks a bitmap strike, scales outlines
  uint32_t face = 0;             // in a collection
  int baselineShift = 0;         // dots the glyphs go down (up when negative)
};

class SourceFont {
 public:
  static Expected<SourceFont> Open(const std::string& path, const SourceOptions& options,
                                   const JisUnicode& jis);
  SourceFont(SourceFont&&) noexcept;
  ~SourceFont();

  uint16_t box() const { return box_; }
  int baseline() const { return baseline_; }  // rows from the top of the box
  bool jisEncoded() const { return jisEncoded_; }
  std::string Describe() const;  // "16-dot bitmaps, JIS X 0208 codes"
  // How the glyphs were set in the box, for the report: one line or none.
  std::string Placement() const;

  SourceRights Rights() const;

  bool scalable() const { return scalable_; }
  const JisUnicode& jisUnicode() const { return *jis_; }

  // The glyph of a JIS code; nothing when the source lacks it. Valid until the next call.
  // Outlines are hinted unless `hinted` is false.
  std::optional<SourceGlyph> Load(uint16_t jis, bool hinted = true);
  // Glyphs the source has under JIS codes for which `wanted` is false.
  uint32_t CountJisGlyphsNotIn(const std::vector<bool>& wanted) const;

 private:
  struct Handles;
  explicit SourceFont(std::unique_ptr<Handles> handles);
  Status ChooseEncoding();
  Status ChooseSize(std::optional<uint16_t> size);
  EmBox FindEmBox() const;
  std::optional<int> KanjiInkMiddle();

  std::unique_ptr<Handles> h_;
  const JisUnicode* jis_ = nullptr;
  uint16_t box_ = 0;
  int baseline_ = 0;
  bool jisEncoded_ = false;
  bool jis0213_ = false;  // JIS X 0213 plane 1: only its JIS X 0208 cells are taken
  int baselineShift_ = 0;
  int line_ = 0;          // a bitmap font's ascent + descent, when it is not its pixel size
  bool byKanji_ = false;  // its em found from where the ink of its kanji lies
  EmBox emBox_;
  bool scalable_ = false;
  std::vector<uint8_t> converted_;  // an unusual pixel mode turned into bytes
};

// What a font file calls itself, as fontconfig reads it, and the suffix its
// format goes by.
struct FontNames {
  std::string family;
  std::string style;
  std::string suffix;  // ".ttf", ".otf", ".otb", ".pcf", ".pcf.gz" or ".bdf"
  bool scalable = false;
};

// Nothing when FreeType cannot read the font, or it is of none of those
// formats, or it names no family.
std::optional<FontNames> ReadFontNames(const std::vector<uint8_t>& bytes);

// Gunzipped bytes when they start with the gzip magic, else the bytes as they are.
Expected<std::vector<uint8_t>> Gunzip(std::vector<uint8_t> bytes);

}  // namespace mojikit
