// copy SRC DST --glyphs RANGE [--to GLYPH]
#include "fonttool/command.h"
#include "fonttool/copy.h"

namespace mojikit {
namespace {

// Lets the tool overwrite glyphs of one font with glyphs of another. The options are set in the
// call first, then TakeOperands stores the two file names and insists on a range, and Run hands
// the finished call to RunCopy, whose outcome it returns unchanged.
constexpr std::string_view kHelp =
    "Usage: mojikit-font copy SRC DST --glyphs RANGE [--to GLYPH]\n"
    "Copies the glyphs of RANGE from SRC into DST in place; the fonts must have the\n"
    "same box. Each glyph goes to the cell of its JIS code, or with --to the first\n"
    "to GLYPH and the others after it in code order.\n"
    "  --glyphs RANGE  FIRST-LAST or one glyph of SRC\n"
    "  --to GLYPH      the glyph of DST that takes the first one\n";

// Stores the parse result before testing it, so call.to stays unset after a bad value and the
// message ends with the accepted ways to name a glyph.
Status SetTo(const std::vector<std::string>& values, Invocation& call) {
  call.to = ParseGlyphRef(values.front());
  return call.to
             ? Status{}
             : "--to wants one glyph, not '" + values.front() + "': " + std::string(kGlyphForms);
}

constexpr OptionEntry kOptions[] = {kGlyphsOption, {"to", 0, ValueKind::One, SetTo}};

// The shared count and output checks come first, so a wrong number of fonts is reported before a
// missing range. The option table cannot mark --glyphs as required, which is why it is tested
// here.
Status TakeOperands(const CommandEntry& entry, std::vector<std::string> operands,
                    Invocation& call) {
  if (Status why = TakeFileOperands(entry, std::move(operands), call); !why.empty()) return why;
  return call.range ? Status{} : "copy needs the glyphs to copy: --glyphs RANGE";
}

Outcome Run(const Invocation& call, std::ostream&, std::ostream& report) {
  return RunCopy(call, report);
}

}  // namespace

extern const CommandEntry kCopyCommand{
    .name = "copy",
    .summary = "  copy SRC DST --glyphs R   glyphs from one font into another of the same box\n",
    .help = kHelp,
    .namesGlyphs = true,
    .minOperands = 2,
    .maxOperands = 2,
    .operandsWanted = "two fonts",
    .needsOutput = false,
    .writesInPlace = true,
    .failedExitCode = kExitFailed,
    .options = kOptions,
    .takeOperands = TakeOperands,
    .run = Run,
};

}  // namespace mojikit
