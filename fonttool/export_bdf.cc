/*
 * Turns a font into BDF text with glyphs encoded by JIS code or by Unicode. The constructor of
 * BdfWriter does the deciding: it picks the glyphs and prepares the font name, properties and
 * head, which already states the number of glyphs. Write then reads the dots again and hands out
 * the text in pieces, which MakeBdf joins into one string and RunExport sends to a file. RunExport
 * asks the font for read errors after each of these two passes and commits the file only when both
 * went well.
 */
#include "fonttool/export_bdf.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fonttool/glyph_codes.h"
#include "fonttool/glyph_lookup.h"
#include "fonttool/info.h"

namespace mojikit {
namespace {

constexpr int kResolution = 72;  // at 72 dpi a point is a dot, so SWIDTH is 1000
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr const char* kJisRegistry = "JISX0208.1983";
constexpr const char* kUnicodeRegistry = "ISO10646";
constexpr size_t kPieceBytes = size_t{64} << 10;

// `format` must take exactly one unsigned value; a result beyond 31 characters would be cut short.
std::string Format(const char* format, uint32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Character 0 stands for no Unicode counterpart. JIS 0x2421 without one gives "jis2421", U+3042
// gives "uni3042" and U+20B9F gives "u20B9F".
std::string GlyphName(uint16_t jis, char32_t unicode) {
  if (unicode == 0) return Format("jis%04X", jis);
  return Format(unicode > 0xFFFF ? "u%05X" : "uni%04X", unicode);
}

// A '-' would shift the fields of the XLFD name and a quote would end the property's string early:
// "my-font 1" becomes "my_font_1". The cast is needed because isalnum is undefined for negative
// values.
std::string CleanFamily(const std::string& family) {
  std::string clean;
  for (const char c : family) clean += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return clean.empty() ? "MojiKit" : clean;
}

// `leftOut` is added to, not reset, and counts only glyphs with ink, since losing a blank cell
// loses nothing.
std::vector<BdfGlyph> ChooseGlyphs(const FontImage& font, const JisUnicode& jis, bool unicode,
                                   uint32_t& leftOut) {
  std::vector<BdfGlyph> glyphs;
  for (uint32_t n = 1; n <= font.GlyphCount(); ++n) {
    const std::optional<uint16_t> code = JisOfGlyphNumber(font.FullLayout(), n);
    const char32_t c = code ? jis.ToUnicode(*code) : 0;
    const bool paper = IsPaper(font, n);
    // A JIS code without a Unicode character is a reason to leave a glyph out only when encoding
    // by Unicode; by JIS code it is still exported if it has ink.
    if (!code || (unicode && c == 0)) {
      if (!paper) ++leftOut;
      continue;
    }
    if (paper && c == 0) continue;  // an empty cell without a character says nothing
    // A blank glyph that does have a character, such as the ideographic space, gets this far and
    // is kept.
    glyphs.push_back({n, unicode ? static_cast<uint32_t>(c) : *code, GlyphName(*code, c)});
  }
  return glyphs;
}

std::vector<std::string> Properties(uint16_t width, bool unicode, const std::string& family,
                                    bool hasDefault, uint32_t defaultChar) {
  const std::string size = std::to_string(width);
  // Point size is given in tenths of a point and average width in tenths of a dot; at 72 dpi both
  // are the same number, 160 for a 16 dot font.
  const std::string tenths = std::to_string(width * 10);
  std::vector<std::string> p = {
      "FONTNAME_REGISTRY \"\"",
      "FOUNDRY \"MojiKit\"",
      "FAMILY_NAME \"" + family + "\"",
      "WEIGHT_NAME \"Medium\"",
      "SLANT \"R\"",
      "SETWIDTH_NAME \"Normal\"",
      "ADD_STYLE_NAME \"\"",
      "PIXEL_SIZE " + size,
      "POINT_SIZE " + tenths,
      "RESOLUTION_X " + std::to_string(kResolution),
      "RESOLUTION_Y " + std::to_string(kResolution),
      "SPACING \"C\"",
      "AVERAGE_WIDTH " + tenths,
      std::string("CHARSET_REGISTRY \"") + (unicode ? kUnicodeRegistry : kJisRegistry) + "\"",
      std::string("CHARSET_ENCODING \"") + (unicode ? "1" : "0") + "\"",
      "FONT_ASCENT " + std::to_string(width - BdfDescent(width)),
      "FONT_DESCENT " + std::to_string(BdfDescent(width)),
  };
  if (hasDefault) p.push_back("DEFAULT_CHAR " + std::to_string(defaultChar));
  return p;
}

// The fields repeat values set in Properties and have to change together with them. A 16 dot
// Unicode font of family "kanji" is
// "-MojiKit-kanji-Medium-R-Normal--16-160-72-72-C-160-ISO10646-1".
std::string FontName(uint16_t width, bool unicode, const std::string& family) {
  const std::string w = std::to_string(width);
  const std::string tenths = std::to_string(width * 10);
  const std::string dpi = std::to_string(kResolution);
  const std::string charset =
      unicode ? std::string(kUnicodeRegistry) + "-1" : std::string(kJisRegistry) + "-0";
  return "-MojiKit-" + family + "-Medium-R-Normal--" + w + "-" + tenths + "-" + dpi + "-" + dpi +
         "-C-" + tenths + "-" + charset;
}

// DEFAULT_CHAR is given only when the space is among the chosen glyphs, as it would otherwise name
// a glyph the font does not have.
std::vector<std::string> FontProperties(uint16_t width, bool unicode, const std::string& family,
                                        const std::vector<BdfGlyph>& glyphs) {
  const uint32_t space = unicode ? 0x3000 : kFirstJis;
  bool hasSpace = false;
  for (const BdfGlyph& g : glyphs) hasSpace = hasSpace || g.encoding == space;
  return Properties(width, unicode, family, hasSpace, space);
}

// The counts after STARTPROPERTIES and CHARS must match the lines and glyphs that follow, so both
// lists have to be final by now.
std::string Head(const FontImage& font, const JisUnicode& jis, const std::string& fontName,
                 const std::vector<std::string>& props, size_t glyphs) {
  const uint16_t width = font.Width();
  const std::string w = std::to_string(width);
  const std::string dpi = std::to_string(kResolution);
  std::string text = "STARTFONT 2.1\n";
  const std::string name = DecodeName(font.header, jis);
  if (!name.empty()) text += "COMMENT name " + name + "\n";
  text += "FONT " + fontName + "\n";
  text += "SIZE " + w + " " + dpi + " " + dpi + "\n";
  text += "FONTBOUNDINGBOX " + w + " " + w + " 0 -" + std::to_string(BdfDescent(width)) + "\n";
  text += "STARTPROPERTIES " + std::to_string(props.size()) + "\n";
  for (const std::string& p : props) text += p + "\n";
  text += "ENDPROPERTIES\nCHARS " + std::to_string(glyphs) + "\n";
  return text;
}

// Each row is written as whole bytes, two hex digits a byte, high half first: a font byte 0xF0 has
// its ink in the right four dots and becomes "0F".
void AppendGlyph(std::string& text, const FontImage& font, const BdfGlyph& g,
                 const std::string& metrics) {
  text += "STARTCHAR " + g.name + "\nENCODING " + std::to_string(g.encoding) + "\n" + metrics;
  const GlyphGeometry geometry = font.Geometry();
  const uint8_t* glyph = font.Glyph(g.number);
  for (uint16_t r = 0; r < geometry.width; ++r) {
    for (uint16_t b = 0; b < geometry.bytesPerRow; ++b) {
      const uint8_t ink =
          static_cast<uint8_t>(~glyph[r * geometry.bytesPerRow + b]);  // 1 is ink in BDF
      text += kHexDigits[ink >> 4];
      text += kHexDigits[ink & 0xF];
    }
    text += '\n';
  }
  text += "ENDCHAR\n";
}

// Cuts at the first dot, so "fonts/kanji.16.fnt" gives "kanji". A name that starts with a dot
// gives an empty stem, for which CleanFamily puts in its default.
std::string BaseStem(const std::string& path) {
  std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  return base.substr(0, base.find('.'));
}

}  // namespace

uint16_t BdfDescent(uint16_t width) { return width / 8; }

// Members are initialized in the order the class declares them, and this relies on it: leftOut_
// must be 0 before ChooseGlyphs counts into it, and glyphs_ must be filled before the properties
// and the head use it. The font is kept by reference and must outlive the writer.
BdfWriter::BdfWriter(const FontImage& font, const JisUnicode& jis, bool unicode,
                     const std::string& family)
    : font_(font),
      glyphs_(ChooseGlyphs(font, jis, unicode, leftOut_)),
      fontName_(FontName(font.Width(), unicode, CleanFamily(family))),
      properties_(FontProperties(font.Width(), unicode, CleanFamily(family), glyphs_)),
      head_(Head(font, jis, fontName_, properties_, glyphs_.size())) {}

void BdfWriter::Write(const std::function<void(std::string_view)>& put) const {
  const std::string w = std::to_string(font_.Width());
  const std::string metrics = "SWIDTH " + std::to_string(kBdfScalableWidth) + " 0\nDWIDTH " + w +
                              " 0\nBBX " + w + " " + w + " 0 -" +
                              std::to_string(BdfDescent(font_.Width())) + "\nBITMAP\n";
  std::string piece = head_;
  // Room for a full piece and the glyph that carries it over the limit, at two digits a byte and a
  // newline a row. This only saves reallocations; the string can still grow.
  piece.reserve(kPieceBytes + 80 + font_.BytesPerGlyph() * 2 + font_.Width());
  for (const BdfGlyph& g : glyphs_) {
    AppendGlyph(piece, font_, g, metrics);
    // Tested after a whole glyph, so pieces end between glyphs and may be somewhat longer than
    // kPieceBytes.
    if (piece.size() < kPieceBytes) continue;
    put(piece);
    piece.clear();
  }
  piece += "ENDFONT\n";
  put(piece);
}

// Read errors are not passed on here; the caller has to ask the font for them afterwards.
BdfFont MakeBdf(const FontImage& font, const JisUnicode& jis, bool unicode,
                const std::string& family) {
  const BdfWriter writer(font, jis, unicode, family);
  BdfFont bdf;
  writer.Write([&bdf](std::string_view piece) { bdf.text += piece; });
  bdf.glyphs = writer.glyphs();
  bdf.leftOut = writer.leftOut();
  return bdf;
}

Outcome RunExport(const Invocation& call, std::ostream& report) {
  const Expected<FontImage> font = OpenFont(call.operands[0]);
  if (!font.ok()) return Outcome::Failed(font.error());
  const Expected<JisUnicode> jis = JisUnicode::Load();
  if (!jis.ok()) return Outcome::Failed(jis.error());
  const BdfWriter bdf(font.value(), jis.value(), call.unicodeEncoding, BaseStem(call.operands[0]));
  // Choosing the glyphs has already read them to tell ink from paper. A failed read is reported
  // before the count is judged, as it may have affected the choice.
  if (Status why = font.value().ReadError(); !why.empty()) return Outcome::Failed(why);
  if (bdf.glyphs() == 0) {
    return Outcome::Failed("'" + call.operands[0] + "' has no glyph to export");
  }
  Expected<AtomicFile> file = AtomicFile::Create(call.output);
  if (!file.ok()) return Outcome::Failed(file.error());
  std::FILE* stream = file.value().stream();
  int writeError = 0;
  bdf.Write([&](std::string_view piece) {
    // Write cannot be stopped half way, so after a failure the remaining pieces are dropped, which
    // also keeps the errno of the first failure.
    if (writeError == 0 && std::fwrite(piece.data(), 1, piece.size(), stream) != piece.size()) {
      writeError = errno;
    }
  });
  // Must come before Commit, so that text made from glyphs that could not be read is not
  // committed.
  if (Status why = font.value().ReadError(); !why.empty()) return Outcome::Failed(why);
  if (writeError != 0) {
    return Outcome::Failed("cannot write '" + call.output + "': " + std::strerror(writeError));
  }
  if (Status why = file.value().Commit(); !why.empty()) return Outcome::Failed(why);
  report << call.output << ": " << bdf.glyphs() << " glyphs, "
         << (call.unicodeEncoding ? "Unicode" : "JIS X 0208") << " codes\n";
  if (bdf.leftOut() > 0) {
    report << "  " << bdf.leftOut() << " glyphs with ink have no code in that encoding: left out\n";
  }
  return Outcome::Done();
}

}  // namespace mojikit
