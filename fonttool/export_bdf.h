// `export`: a font as BDF 2.1, encoded by JIS code or by Unicode.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fonttool/command_line.h"
#include "fonttool/font_file.h"
#include "fonttool/jis_unicode.h"
#include "fonttool/outcome.h"

namespace mojikit {

struct BdfFont {
  std::string text;
  uint32_t glyphs = 0;   // written
  uint32_t leftOut = 0;  // glyphs with ink that have no code in the chosen encoding
};

// The SWIDTH of every glyph: at 72 dpi a point is a dot.
inline constexpr uint32_t kBdfScalableWidth = 1000;

// The baseline sits `width / 8` rows above the bottom of the box.
uint16_t BdfDescent(uint16_t width);

struct BdfGlyph {
  uint32_t number;  // in the font
  uint32_t encoding;
  std::string name;
};

// The glyphs of a BDF font chosen first, then its text handed out a piece at
// a time, so that it is never held whole.
class BdfWriter {
 public:
  // `family` names the font in its XLFD name (letters, digits and '_' kept).
  BdfWriter(const FontImage& font, const JisUnicode& jis, bool unicode, const std::string& family);

  uint32_t glyphs() const { return static_cast<uint32_t>(glyphs_.size()); }
  // What the PCF export takes over: the glyphs in their order, the XLFD name
  // and the properties as "NAME VALUE" lines (a string value in quotes).
  const std::vector<BdfGlyph>& chosen() const { return glyphs_; }
  const std::string& fontName() const { return fontName_; }
  const std::vector<std::string>& properties() const { return properties_; }
  uint32_t leftOut() const { return leftOut_; }
  // The whole text, in pieces of some kilobytes.
  void Write(const std::function<void(std::string_view)>& put) const;

 private:
  const FontImage& font_;
  uint32_t leftOut_ = 0;
  std::vector<BdfGlyph> glyphs_;
  std::string fontName_;
  std::vector<std::string> properties_;
  std::string head_;
};

BdfFont MakeBdf(const FontImage& font, const JisUnicode& jis, bool unicode,
                const std::string& family);

Outcome RunExport(const Invocation& call, std::ostream& report);

}  // namespace mojikit
