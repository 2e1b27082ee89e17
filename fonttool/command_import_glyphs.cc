// import-glyphs FONT DIR|IMAGE...
#include "fonttool/command.h"
#include "fonttool/glyph_images.h"

namespace mojikit {
namespace {

constexpr std::string_view kHelp =
    "Usage: mojikit-font import-glyphs FONT DIR|IMAGE... [--threshold N]\n"
    "Takes glyph images into FONT in place: every file named by a JIS code in hex\n"
    "(3021.png, 3021.pbm) in each DIR, and each IMAGE named. PNG (any kind) and\n"
    "netpbm (PBM, PGM) images must be the size of the box. Nothing is written when\n"
    "one image is wrong; names that are no JIS code are passed over.\n"
    "  --threshold N  a grey below N is ink, 1 to 255 (default 128); transparent\n"
    "                 PNG pixels are paper\n";

Status SetThreshold(const std::vector<std::string>& values, Invocation& call) {
  const std::optional<uint32_t> threshold = ParseUnsigned(values.front());
  // A grey below the threshold is ink, so 0 would leave no ink at all. At 1 only pure black counts
  // as ink, and at 255 everything but pure white does.
  if (!threshold || *threshold < 1 || *threshold > 255) {
    return "--threshold must be a whole number from 1 to 255";
  }
  call.threshold = static_cast<uint8_t>(*threshold);
  return {};
}

constexpr OptionEntry kOptions[] = {{"threshold", 0, ValueKind::One, SetThreshold}};

// There is no -o to compare with the inputs, so the call goes straight on. Messages go to the
// report stream, and standard output stays unused.
Outcome Run(const Invocation& call, std::ostream&, std::ostream& report) {
  return RunImportGlyphs(call, report);
}

}  // namespace

// Two operands are the least: the font and one image source. The font is itself the target, hence
// needsOutput is false and writesInPlace true; TakeFileOperands only checks the number and stores
// the list in the order written.
extern const CommandEntry kImportGlyphsCommand{
    .name = "import-glyphs",
    .summary = "  import-glyphs FONT DIR    glyph images (PNG, PBM) back into the font\n",
    .help = kHelp,
    .namesGlyphs = false,
    .minOperands = 2,
    .maxOperands = kManyOperands,
    .operandsWanted = "a font and image folders or files",
    .needsOutput = false,
    .writesInPlace = true,
    .failedExitCode = kExitFailed,
    .options = kOptions,
    .takeOperands = TakeFileOperands,
    .run = Run,
};

}  // namespace mojikit
