// export FONT -o OUT: BDF, OTB, PCF, or one image per glyph.
#include <cctype>

#include "fonttool/command.h"
#include "fonttool/export_formats.h"
#include "fonttool/glyph_images.h"

namespace mojikit {
namespace {

constexpr std::string_view kHelp =
    "Usage: mojikit-font export FONT -o OUT [--format bdf|otb|pcf] [--encoding E]\n"
    "Writes FONT as a BDF 2.1 font, an OpenType bitmap font (OTB: one strike, a\n"
    "Unicode cmap; what GTK/Pango and Qt programs load) or a PCF font (X11). Cells\n"
    "that are paper and hold no character are left out; OTB leaves out every paper\n"
    "glyph but the ideographic space, so that programs take those characters from\n"
    "another font.\n"
    "  -o, --output OUT      the file to write; a name ending in .otb or .pcf picks\n"
    "                        that format, any other name BDF\n"
    "  --format F            bdf, otb or pcf, whatever the name; or png or pbm:\n"
    "                        then OUT is a folder that gets one image per glyph,\n"
    "                        named by its JIS code (3021.png), the size of the box\n"
    "  --glyphs RANGE        png and pbm: FIRST-LAST or one glyph (default: all)\n"
    "  --encoding E          jisx0208 or jis (JIS codes) or unicode; the default is\n"
    "                        jisx0208 for BDF and unicode for PCF; OTB is Unicode only\n";

Status SetEncoding(const std::vector<std::string>& values, Invocation& call) {
  const std::string& value = values.front();
  if (value != "jisx0208" && value != "jis" && value != "unicode") {
    return "--encoding must be jisx0208 (or jis) or unicode";
  }
  call.unicodeEncoding = value == "unicode";
  call.encodingGiven = true;
  return {};
}

// The font formats are checked when the job starts, which knows them.
Status SetFormat(const std::vector<std::string>& values, Invocation& call) {
  call.format = values.front();
  std::string lower = call.format;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  call.imageFormat = lower == "png"   ? std::optional(GlyphImageFormat::Png)
                     : lower == "pbm" ? std::optional(GlyphImageFormat::Pbm)
                                      : std::nullopt;
  return {};
}

constexpr OptionEntry kOptions[] = {
    kOutputOption,
    {"encoding", 0, ValueKind::One, SetEncoding},
    {"format", 0, ValueKind::One, SetFormat},
    kGlyphsOption,
};

Status TakeOperands(const CommandEntry& entry, std::vector<std::string> operands,
                    Invocation& call) {
  if (Status why = TakeFileOperands(entry, std::move(operands), call); !why.empty()) return why;
  if (call.range && !call.imageFormat) return "--glyphs goes with --format png or pbm";
  if (call.encodingGiven && call.imageFormat) {
    return "--encoding is not for glyph images: they are named by JIS code";
  }
  return {};
}

// Each way of export refuses an output that is an input in its own words.
Outcome Run(const Invocation& call, std::ostream&, std::ostream& report) {
  return call.imageFormat ? RunExportImages(call, report) : RunExportAnyFormat(call, report);
}

}  // namespace

extern const CommandEntry kExportCommand{
    .name = "export",
    .summary =
        "  export FONT -o OUT.bdf    a BDF 2.1 font for X11 tools and FreeType\n"
        "  export FONT -o OUT.otb    an OpenType bitmap font for desktop programs (or .pcf)\n",
    .help = kHelp,
    .namesGlyphs = true,
    .minOperands = 1,
    .maxOperands = 1,
    .operandsWanted = "one file",
    .needsOutput = true,
    .writesInPlace = false,
    .options = kOptions,
    .takeOperands = TakeOperands,
    .run = Run,
};

}  // namespace mojikit
