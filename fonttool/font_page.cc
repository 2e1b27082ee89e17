/*
 * Builds the specimen of a font: a WOFF2 file and an index.html beside it that draws with it.
 * RunSpecimen loads every operand, takes names from the widest font, exports the WOFF2 and only
 * then writes the page. PageOf gathers what the page needs into a SpecimenPage, and SpecimenHtml
 * joins the fragments made from it by Names, Sizes, Writing and Grid. Those fragments rely on two
 * orders: boxes ascending, so that back() is the largest, and cells ascending by JIS code. Text
 * taken from the font goes through MarkupText before it enters the HTML.
 */
#include "fonttool/font_page.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "font/jis_grid.h"
#include "fonttool/export_sfnt.h"
#include "fonttool/font_file.h"
#include "fonttool/glyph_lookup.h"
#include "fonttool/install.h"
#include "fonttool/jis_unicode.h"
#include "fonttool/markup_text.h"
#include "fonttool/sfnt_names.h"
#include "fonttool/woff2.h"

namespace mojikit {
namespace {

// Soseki's first lines: kanji, kana, and the marks that vertical writing
// turns (「」ー) or moves (、。).
constexpr char32_t kSample[] =
    U"吾輩は猫である。名前はまだ無い。どこで生れたか、とんと見当がつかぬ。"
    U"「ニャーニャー」泣いていた事だけは記憶している。";
constexpr int kScales[] = {1, 2, 3};
// A row of the grid spans 0x60 codes, so 16 to a line gives six lines, and the column heading is
// the last hex digit of the code.
constexpr int kCellsPerLine = 16;

std::string HtmlText(const std::u32string& text) {
  std::string utf8;
  for (const char32_t c : text) utf8 += Utf8(c);
  return MarkupText(utf8);
}

std::string Hex(unsigned value) {
  // The codes passed here have 16 bits: four digits and the terminator fit. snprintf would cut a
  // longer number rather than overrun the array.
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

std::string Px(int pixels) { return std::to_string(pixels) + "px"; }

std::string Names(const SpecimenPage& page) {
  std::string sizes;
  for (const uint16_t box : page.boxes) sizes += (sizes.empty() ? "" : ", ") + Px(box);
  std::string html = "<dl>\n";
  // The value goes in as markup, so callers escape it first. An empty one drops the whole entry,
  // so a font without a licence shows no bare heading.
  auto item = [&html](const char* term, const std::string& value) {
    if (!value.empty()) html += "<dt>" + std::string(term) + "</dt><dd>" + value + "</dd>\n";
  };
  item("Family", MarkupText(page.family));
  item("Style", MarkupText(page.style));
  item("Version", MarkupText(page.version));
  item("Strikes", sizes);
  item("Characters", std::to_string(page.cells.size()));
  item("Copyright", MarkupText(page.copyright));
  item("Licence", MarkupText(page.license));
  // rfind with position 0 tests for a prefix. Only web addresses become links; any other scheme in
  // the font's licence field, such as javascript:, is shown as plain text.
  const bool web =
      page.licenseUrl.rfind("https://", 0) == 0 || page.licenseUrl.rfind("http://", 0) == 0;
  item("Licence URL", web ? "<a href=\"" + MarkupText(page.licenseUrl) + "\">" +
                                MarkupText(page.licenseUrl) + "</a>"
                          : MarkupText(page.licenseUrl));
  item("Font file",
       "<a href=\"" + MarkupText(page.fontFile) + "\">" + MarkupText(page.fontFile) + "</a>");
  return html + "</dl>\n";
}

std::string Sizes(const SpecimenPage& page, const std::string& sample) {
  std::string html = "<h2>Sizes</h2>\n";
  for (const uint16_t box : page.boxes) {
    // A box of 16 is shown at 16px, 32px and 48px.
    for (const int scale : kScales) {
      const std::string size = Px(box * scale);
      html += "<p class=\"label\">" + size + " (" + std::to_string(scale) + "&times; " + Px(box) +
              ")</p>\n<p class=\"f\" style=\"font-size:" + size + "\">" + sample + "</p>\n";
    }
  }
  return html;
}

std::string Writing(const SpecimenPage& page, const std::string& sample) {
  // Twice the largest box, as boxes is sorted. There must be at least one box, since back() on an
  // empty vector is undefined.
  const std::string size = Px(page.boxes.back() * 2);
  return "<h2>Across</h2>\n<p class=\"f\" style=\"font-size:" + size + "\">" + sample +
         "</p>\n<h2>Down</h2>\n<div class=\"f down\" style=\"font-size:" + size + "\">" + sample +
         "</div>\n";
}

// A JIS row in lines of 16 cells, as code charts are laid out: the first
// line starts at xx20, the last ends at xx7F, neither of them a cell.
std::string GridRow(uint16_t row, const std::vector<SpecimenCell>& cells, int box) {
  // Row 16 gives 0x30 in the high byte, so its first line starts at 0x3020.
  const uint16_t first = static_cast<uint16_t>((row + 0x20) << 8 | 0x20);
  std::string html =
      "<h3>Row " + std::to_string(row) + "</h3>\n<table class=\"grid\"><tr><th></th>";
  for (int c = 0; c < kCellsPerLine; ++c) {
    char digit[4];
    std::snprintf(digit, sizeof digit, "%X", c);
    html += std::string("<th>") + digit + "</th>";
  }
  html += "</tr>\n";
  // The binary search needs the cells in ascending JIS order. It finds the first cell at or after
  // the start of the row, or the end.
  auto next =
      std::lower_bound(cells.begin(), cells.end(), first,
                       [](const SpecimenCell& cell, uint16_t jis) { return cell.jis < jis; });
  const std::string size = Px(box);
  // For row 16 the lines start at 0x3020, 0x3030 and so on to 0x3070.
  for (uint16_t line = first; line < first + 0x60; line += kCellsPerLine) {
    html += "<tr><th>" + Hex(line) + "</th>";
    for (uint16_t jis = line; jis < line + kCellsPerLine; ++jis) {
      // Codes and cells both ascend, so one iterator moves along with the table and steps on only
      // when its cell is placed. A code the font lacks leaves an empty square and keeps the
      // columns aligned.
      if (next != cells.end() && next->jis == jis) {
        html += "<td><span class=\"f\" style=\"font-size:" + size + "\">" +
                HtmlText(std::u32string(1, next->unicode)) + "</span><small>" + Hex(jis) +
                "</small></td>";
        ++next;
      } else {
        html += "<td></td>";
      }
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string Grid(const SpecimenPage& page) {
  std::string html = "<h2>JIS X 0208</h2>\n";
  for (uint16_t row = 1; row <= kGridRows; ++row) {
    // Cell 1 of the row: 0x3021 for row 16. The test below is half open, from this code up to low
    // + kCellsPerRow.
    const uint16_t low = static_cast<uint16_t>((row + 0x20) << 8 | 0x21);
    const auto has = std::find_if(page.cells.begin(), page.cells.end(), [&](const SpecimenCell& c) {
      return c.jis >= low && c.jis < low + kCellsPerRow;
    });
    // Rows without a single cell are left out, heading included.
    if (has != page.cells.end()) html += GridRow(row, page.cells, page.boxes.back());
  }
  return html;
}

// What the page needs to say of the font, from the fonts and their names.
SpecimenPage PageOf(const std::vector<FontImage>& fonts, const SfntNames& names,
                    const JisUnicode& jis, const std::string& fontFile) {
  SpecimenPage page;
  page.family = names.family;
  page.style = names.style;
  page.version = names.version;
  page.copyright = names.copyright;
  page.license = names.license;
  page.licenseUrl = names.licenseUrl;
  page.fontFile = fontFile;
  for (const FontImage& font : fonts) page.boxes.push_back(font.Width());
  // Writing and Grid take back() as the largest box. Fonts of equal width keep an entry each.
  std::sort(page.boxes.begin(), page.boxes.end());
  // The cells of the largest font, as the outlines come from it.
  const FontImage& largest = *std::max_element(
      fonts.begin(), fonts.end(),
      [](const FontImage& a, const FontImage& b) { return a.Width() < b.Width(); });
  const bool full = largest.FullLayout();
  // LayoutCells gives numbers of the full layout. Each is turned into a JIS code first, and from
  // that into the glyph number of this font's own layout, which may have no place for it.
  for (const uint32_t cell : LayoutCells(full)) {
    const uint16_t code = JisOfCell(*CellOfFullNumber(cell));
    const std::optional<uint32_t> n = GlyphNumberOfJis(full, code);
    const char32_t unicode = jis.ToUnicode(code);
    // The order matters: n must exist and lie within the font before IsPaper looks at the glyph.
    // Numbers start at 1, so one equal to GlyphCount is still valid.
    if (!n || *n > largest.GlyphCount() || unicode == 0 || IsPaper(largest, *n)) continue;
    page.cells.push_back({code, unicode});
  }
  return page;
}

}  // namespace

// Keeps the order and the repeats of the sample and drops the characters that have no cell, so
// that the browser doesn't fill them in from another font. The result is empty if none is there.
std::u32string SampleText(const SpecimenPage& page) {
  std::u32string text;
  for (const char32_t c : std::u32string_view(kSample)) {
    const bool has = std::any_of(page.cells.begin(), page.cells.end(),
                                 [c](const SpecimenCell& cell) { return cell.unicode == c; });
    if (has) text += c;
  }
  return text;
}

// The stylesheet calls the font "Specimen" whatever its own name is, and elements of class f use
// it. The policy has to allow inline styles, because the style element and the font-size
// attributes from Sizes, Writing and GridRow depend on them.
std::string SpecimenHtml(const SpecimenPage& page) {
  const std::string title = MarkupText(page.family + " " + page.style);
  const std::string sample = HtmlText(SampleText(page));
  return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
         // Nothing runs and nothing comes from the network: the font is the
         // file beside the page.
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "font-src 'self' file:; style-src 'unsafe-inline'\">\n"
         "<title>" +
         title +
         "</title>\n<style>\n"
         "@font-face { font-family: \"Specimen\"; src: url(\"" +
         MarkupText(page.fontFile) +
         "\") format(\"woff2\"); }\n"
         "body { margin: 16px; background: #fff; color: #000; font: 14px sans-serif; }\n"
         ".f { font-family: \"Specimen\"; font-weight: normal; font-style: normal; "
         "line-height: 1.25; margin: 0 0 8px; white-space: nowrap; }\n"
         ".down { writing-mode: vertical-rl; height: 26em; white-space: normal; }\n"
         ".label { margin: 12px 0 2px; color: #555; }\n"
         ".grid { border-collapse: collapse; margin-bottom: 16px; }\n"
         ".grid td, .grid th { border: 1px solid #ccc; padding: 2px 4px; text-align: center; "
         "vertical-align: top; }\n"
         ".grid th { font-weight: normal; color: #555; font-family: monospace; }\n"
         ".grid td span { display: block; line-height: 1; }\n"
         ".grid small { display: block; color: #555; font: 9px monospace; margin-top: 2px; }\n"
         "</style>\n</head>\n<body>\n<h1>" +
         title + "</h1>\n" + Names(page) + Sizes(page, sample) + Writing(page, sample) +
         Grid(page) + "</body>\n</html>\n";
}

Outcome RunSpecimen(const Invocation& call, std::ostream& report) {
  const Expected<JisUnicode> jis = JisUnicode::Load();
  if (!jis.ok()) return Outcome::Failed(jis.error());
  std::vector<FontImage> fonts;
  // An index, not a pointer, as push_back may move the fonts. It also indexes the operands, since
  // each path adds exactly one font or ends the run. The strict comparison keeps the first of
  // equally wide fonts, the same one max_element picks in PageOf, so names and cells come from one
  // font.
  size_t largest = 0;
  for (const std::string& path : call.operands) {
    Expected<FontImage> font = LoadFont(path);
    if (!font.ok()) return Outcome::Failed(font.error());
    fonts.push_back(std::move(font).value());
    if (fonts.back().Width() > fonts[largest].Width()) largest = fonts.size() - 1;
  }
  const SfntNames names = DefaultNames(fonts[largest], jis.value(), call.operands[largest]);
  // One string serves as the export path and as the address in the page, so the two can't drift
  // apart.
  const std::string fontFile =
      FamilyFileName(names.family) + "-" + FamilyFileName(names.style) + ".woff2";
  const std::string index = call.output + "/index.html";
  // Checked before the folder is made, so that a refusal leaves the disk untouched.
  if (Status why = RefuseOutputOverInputs(index, call.operands); !why.empty()) {
    return Outcome::Failed(why);
  }
  // Remembered so that the cleanup below never removes a folder that was there before. rmdir also
  // takes only an empty one.
  const bool madeFolder = mkdir(call.output.c_str(), 0777) == 0;
  if (!madeFolder && errno != EEXIST) {
    return Outcome::Failed("cannot make the folder '" + call.output + "': " + std::strerror(errno));
  }
  SfntRequest request;
  request.fonts = call.operands;
  request.output = call.output + "/" + fontFile;
  request.format = SfntFormat::Woff2;
  if (Outcome made = ExportSfnt(request, report); made.exitCode != kExitDone) {
    if (madeFolder) rmdir(call.output.c_str());  // a failed run leaves nothing
    return made;
  }
  const SpecimenPage page = PageOf(fonts, names, jis.value(), fontFile);
  if (Status why = WriteFileAtomically(index, SpecimenHtml(page)); !why.empty()) {
    return Outcome::Failed(why);
  }
  report << index << ": the specimen of " << names.family << " " << names.style << ", "
         << page.cells.size() << " characters\n";
  return Outcome::Done();
}

}  // namespace mojikit
