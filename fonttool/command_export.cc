// export FONT... -o OUT: BDF, OTB, TrueType, WOFF2, PCF, or one image per glyph.
#include <algorithm>
#include <cctype>

#include "fonttool/command.h"
#include "fonttool/export_formats.h"
#include "fonttool/glyph_images.h"

namespace mojikit {
namespace {

// Writes one or more fonts out in another format, either as a single font file or as a folder of
// glyph images. Each setter checks its own value and stores it in the call; TakeOperands then
// refuses combinations that do not go together. Run picks one of two paths by imageFormat alone:
// set, the images are written, and unset, the font formats.
constexpr std::string_view kHelp =
    "Usage: mojikit-font export FONT... -o OUT [--format F] [--encoding E]\n"
    "                          [--no-strike] [--family NAME] [--style NAME] ...\n"
    "Writes FONT as a BDF 2.1 font, an OpenType bitmap font (OTB: bitmap strikes,\n"
    "a Unicode cmap; what GTK/Pango and Qt programs load), a TrueType font of\n"
    "square-dot outlines with the strike inside (what browsers, office suites and\n"
    "other systems load), its WOFF2 for web pages, or a PCF font (X11). Cells that\n"
    "are paper and hold no character are left out; OTB, TrueType and WOFF2 leave\n"
    "out every paper glyph but the ideographic space, so that programs take those\n"
    "characters from another font.\n"
    "Several fonts of one typeface in different boxes make one OTB, TrueType or\n"
    "WOFF2 file: a strike per box, the outlines from the largest.\n"
    "  -o, --output OUT      the file to write; a name ending in .otb, .ttf, .woff2\n"
    "                        or .pcf picks that format, any other name BDF\n"
    "  --format F            bdf, otb, ttf, woff2 or pcf, whatever the name; or png\n"
    "                        or pbm: then OUT is a folder that gets one image per\n"
    "                        glyph, named by its JIS code (3021.png), the size of\n"
    "                        the box\n"
    "  --glyphs RANGE        png and pbm: FIRST-LAST or one glyph (default: all)\n"
    "  --encoding E          jisx0208 or jis (JIS codes) or unicode; the default is\n"
    "                        jisx0208 for BDF and unicode for PCF; the sfnt formats\n"
    "                        are Unicode only\n"
    "  --no-strike           TrueType and WOFF2: the outlines without the bitmaps\n"
    "  --family NAME         the family (default: the name in the font's header,\n"
    "                        else the file name up to its first dot)\n"
    "  --style NAME          the style (default: from the header's operation mark,\n"
    "                        such as Negative or Outline, else Regular)\n"
    "  --version V           the font's version (default 1.0)\n"
    "  --copyright TEXT, --license TEXT, --license-url URL\n"
    "                        the copyright and licence records\n"
    "  --vendor ID           up to 4 letters for OS/2 (default MOJI)\n"
    "The dates in the font are SOURCE_DATE_EPOCH when it is set, else the time of\n"
    "the font's file.\n";

// The comparison is exact, so "Unicode" with a capital is refused. Both jisx0208 and jis leave
// unicodeEncoding false.
Status SetEncoding(const std::vector<std::string>& values, Invocation& call) {
  const std::string& value = values.front();
  if (value != "jisx0208" && value != "jis" && value != "unicode") {
    return "--encoding must be jisx0208 (or jis) or unicode";
  }
  call.unicodeEncoding = value == "unicode";
  // Kept apart from the value because the default depends on the format, and because TakeOperands
  // must know whether the option was written at all.
  call.encodingGiven = true;
  return {};
}

// The font formats are checked when the job starts, which knows them.
Status SetFormat(const std::vector<std::string>& values, Invocation& call) {
  // The text is kept as written; only the lower-case copy is compared, so "PNG" and "png" both
  // choose images.
  call.format = values.front();
  std::string lower = call.format;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a plain char above 0x7F can be.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Any other name, known or not, resets imageFormat, so with "--format png --format otb" the last
  // one wins and no images are written.
  call.imageFormat = lower == "png"   ? std::optional(GlyphImageFormat::Png)
                     : lower == "pbm" ? std::optional(GlyphImageFormat::Pbm)
                                      : std::nullopt;
  return {};
}

Status SetNoStrike(const std::vector<std::string>&, Invocation& call) {
  call.noStrike = true;
  return {};
}

// One setter per name: the option's field of the names, and its name for the message.
template <auto Field, const char* Name>
Status SetName(const std::vector<std::string>& values, Invocation& call) {
  // An empty value is an error, not a way to ask for the default; leaving the option out does
  // that.
  if (values.front().empty()) return std::string("--") + Name + " needs a value";
  call.names.*Field = values.front();
  return {};
}

// Accepts 1 to 4 bytes, each from 0x21 to 0x7E, and stores them unpadded. "AB" passes, while "A B"
// fails on the space and "ABCDE" on its length.
Status SetVendor(const std::vector<std::string>& values, Invocation& call) {
  const std::string& value = values.front();
  // Bytes above 0x7F fail whether char is signed (they are negative, so below 0x20) or unsigned
  // (they are past 0x7E). For an empty string all_of is true, hence the separate test for empty.
  const bool ascii =
      std::all_of(value.begin(), value.end(), [](char c) { return c > 0x20 && c < 0x7F; });
  if (value.empty() || value.size() > 4 || !ascii) {
    return "--vendor takes 1 to 4 ASCII letters or digits";
  }
  call.names.vendor = value;
  return {};
}

// These are named arrays because a string literal cannot be a template argument. The same array
// gives the option its name in the table and in SetName's message, so the two cannot drift apart.
constexpr char kFamily[] = "family";
constexpr char kStyle[] = "style";
constexpr char kVersion[] = "version";
constexpr char kCopyright[] = "copyright";
constexpr char kLicense[] = "license";
constexpr char kLicenseUrl[] = "license-url";

constexpr OptionEntry kOptions[] = {
    kOutputOption,
    {"encoding", 0, ValueKind::One, SetEncoding},
    {"format", 0, ValueKind::One, SetFormat},
    kGlyphsOption,
    {"no-strike", 0, ValueKind::None, SetNoStrike},
    {kFamily, 0, ValueKind::One, SetName<&SfntNameChoices::family, kFamily>},
    {kStyle, 0, ValueKind::One, SetName<&SfntNameChoices::style, kStyle>},
    {kVersion, 0, ValueKind::One, SetName<&SfntNameChoices::version, kVersion>},
    {kCopyright, 0, ValueKind::One, SetName<&SfntNameChoices::copyright, kCopyright>},
    {kLicense, 0, ValueKind::One, SetName<&SfntNameChoices::license, kLicense>},
    {kLicenseUrl, 0, ValueKind::One, SetName<&SfntNameChoices::licenseUrl, kLicenseUrl>},
    {"vendor", 0, ValueKind::One, SetVendor},
};

// Checks that involve two options wait until here because options may come in any order: in
// "--glyphs 1-9 --format png" the range is set before the format is known. The count is checked
// first, by TakeFileOperands.
Status TakeOperands(const CommandEntry& entry, std::vector<std::string> operands,
                    Invocation& call) {
  if (Status why = TakeFileOperands(entry, std::move(operands), call); !why.empty()) return why;
  // A range with a font format, or with no --format at all, is refused instead of being silently
  // ignored.
  if (call.range && !call.imageFormat) return "--glyphs goes with --format png or pbm";
  // The table allows any number of fonts, since several can become strikes of one file, so the
  // limit of one for images has to be set here.
  if (call.imageFormat && call.operands.size() > 1) return "glyph images are written from one font";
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

// With kManyOperands as the maximum, only a call without a font can miss the count, so
// operandsWanted names just the minimum. An output is required for both paths, a file for the font
// formats and a folder for images.
extern const CommandEntry kExportCommand{
    .name = "export",
    .summary =
        "  export FONT -o OUT.bdf    a BDF 2.1 font for X11 tools and FreeType\n"
        "  export FONT -o OUT.otb    an OpenType bitmap font for desktop programs (or .pcf)\n"
        "  export FONT... -o OUT.ttf square-dot outlines for every program (or .woff2)\n",
    .help = kHelp,
    .namesGlyphs = true,
    .minOperands = 1,
    .maxOperands = kManyOperands,
    .operandsWanted = "one file",
    .needsOutput = true,
    .writesInPlace = false,
    .failedExitCode = kExitFailed,
    .options = kOptions,
    .takeOperands = TakeOperands,
    .run = Run,
};

}  // namespace mojikit
