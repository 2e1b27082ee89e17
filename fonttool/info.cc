/*
 * Describes a font's header and size as labelled lines of text. RunInfo reads the font and loads
 * the JIS table, and DescribeFont puts the lines together from the small helpers. DecodeName and
 * DescribeMarks both rest on MarkAt, but the first reads the name word by word up to its end while
 * the second searches the whole name area.
 */
#include "fonttool/info.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "font/layout_table.h"

namespace mojikit {
namespace {

constexpr size_t kNameAreaBytes = 40;
constexpr std::string_view kMarks[] = {"K.Tanuki", "Kumo"};
constexpr uint16_t kMaxGap = 250;

// The mark that starts at `offset`, if one does and fits in the name area.
std::string_view MarkAt(const FontHeader& header, size_t offset) {
  for (std::string_view mark : kMarks) {
    // The length test comes first and keeps the comparison inside the name area: "K.Tanuki" can
    // start at byte 32 at the latest, "Kumo" at byte 36.
    if (offset + mark.size() <= kNameAreaBytes &&
        std::memcmp(header.data() + offset, mark.data(), mark.size()) == 0) {
      return mark;
    }
  }
  return {};
}

std::string Hex4(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

std::string Line(std::string_view label, const std::string& text) {
  std::string line(label);
  // Pads the label to ten columns so that the texts line up; a label longer than that would be
  // cut.
  line.resize(10, ' ');
  return line + text + "\n";
}

std::string GapText(uint16_t gap) {
  return std::to_string(gap) + (gap > kMaxGap ? " (above 250)" : "");
}

std::string LayoutText(const FontImage& font) {
  const bool full = font.FullLayout();
  return std::string(full ? "full" : "compact") + " (layout byte " +
         std::to_string(font.header[kLayoutOffset]) + "), " + std::to_string(LayoutGlyphs(full)) +
         " glyphs";
}

std::string GlyphsText(const FontImage& font) {
  // Answered before WholeGlyphs is asked, since glyphs of no size have no count.
  if (font.BytesPerGlyph() == 0) return "cannot be counted: the bytes per glyph are 0";
  std::string text = std::to_string(font.WholeGlyphs()) + " whole glyphs, ";
  if (font.partialBytes == 0) return text + "no partial glyph at the end";
  return text + "then a partial glyph of " + std::to_string(font.partialBytes) + " bytes";
}

uint64_t FileBytes(const FontImage& font) {
  // A partial last glyph is held padded to full size, so the padding is taken off again. Three
  // glyphs of 32 bytes and 10 bytes more are 128 bytes in memory, less 22 of padding: 106 besides
  // the header.
  const uint64_t padding = font.partialBytes ? font.BytesPerGlyph() - font.partialBytes : 0;
  return kHeaderBytes + font.glyphData.size() - padding;
}

}  // namespace

std::string DecodeName(const FontHeader& header, const JisUnicode& jis) {
  std::string name;
  // The step depends on what was read: the mark's length or the two bytes of a code.
  for (size_t offset = 0; offset + 2 <= kNameAreaBytes;) {
    // Marks are looked for first, as their letters would otherwise be read as JIS codes. Both have
    // an even length, so the codes after them stay aligned.
    if (const std::string_view mark = MarkAt(header, offset); !mark.empty()) {
      name += "[" + std::string(mark) + "]";
      offset += mark.size();
      continue;
    }
    const uint16_t code = HeaderWord(header, offset);
    // A mark behind the zero word is therefore not part of the name; DescribeMarks still finds it.
    if (code == 0) break;
    const char32_t c = jis.ToUnicode(code);
    name += c != 0 ? Utf8(c) : "<" + Hex4(code) + ">";
    offset += 2;
  }
  return name;
}

std::string DescribeMarks(const FontHeader& header) {
  std::string text;
  // Goes byte by byte and past zero words, so a mark at an odd offset or after the name is found
  // too.
  for (size_t offset = 0; offset < kNameAreaBytes; ++offset) {
    const std::string_view mark = MarkAt(header, offset);
    if (mark.empty()) continue;
    if (!text.empty()) text += ", ";
    text += std::string(mark) + " at byte " + std::to_string(offset);
    // One less than the length because the loop adds one: after "K.Tanuki" at byte 18 the search
    // goes on at byte 26.
    offset += mark.size() - 1;
  }
  return text.empty() ? "none" : text;
}

std::string DescribeFont(const std::string& path, const FontImage& font, const JisUnicode& jis) {
  const FontHeader& h = font.header;
  const std::string name = DecodeName(h, jis);
  // A refusal is just one of the lines here; the description is still given and RunInfo succeeds.
  const std::optional<std::string> refusal = RefusalReason(h);
  std::string text = Line("file", path + ", " + std::to_string(FileBytes(font)) + " bytes");
  text += Line("name", name.empty() ? "(empty)" : name);
  text += Line("marks", DescribeMarks(h));
  text += Line("box", std::to_string(HeaderWord(h, kWidthOffset)) + " x " +
                          std::to_string(HeaderWord(h, kHeightOffset)) + " dots, " +
                          std::to_string(font.BytesPerGlyph()) + " bytes per glyph");
  text += Line("layout", LayoutText(font));
  text += Line("gaps", "horizontal " + GapText(HeaderWord(h, kGapHorizontalOffset)) +
                           ", vertical " + GapText(HeaderWord(h, kGapVerticalOffset)));
  text += Line("glyphs", GlyphsText(font));
  text += Line("mojikit", refusal ? "refuses this font: " + *refusal : "takes this font");
  return text;
}

Outcome RunInfo(const Invocation& call, std::ostream& out) {
  const Expected<FontImage> font = ReadFontImage(call.operands[0]);
  if (!font.ok()) return Outcome::Failed(font.error());
  const Expected<JisUnicode> jis = JisUnicode::Load();
  if (!jis.ok()) return Outcome::Failed(jis.error());
  out << DescribeFont(call.operands[0], font.value(), jis.value());
  return Outcome::Done();
}

}  // namespace mojikit
