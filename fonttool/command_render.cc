// render FONT -o SHEET.png
#include "fonttool/command.h"
#include "fonttool/font_file.h"
#include "fonttool/render.h"

namespace mojikit {
namespace {

constexpr std::string_view kHelp =
    "Usage: mojikit-font render FONT -o SHEET.png [--glyphs RANGE] [--scale N]\n"
    "Writes a PNG contact sheet: one code row of 94 cells to a line, each line\n"
    "labelled with the JIS code of its first cell in hex. Ink is black, paper\n"
    "white, cells the font lacks or the range leaves out grey.\n"
    "  -o, --output SHEET.png  the PNG file to write\n"
    "  --glyphs RANGE          FIRST-LAST or one glyph (default: every glyph)\n"
    "  --scale N               pixels per dot, 1 to 16 (default 1)\n";

// Without --glyphs the range in the call stays empty, which stands for every glyph; without
// --scale the Invocation's default of 1 holds.
constexpr OptionEntry kOptions[] = {kOutputOption, kGlyphsOption, kScaleOption};

Outcome Run(const Invocation& call, std::ostream&, std::ostream& report) {
  // Checked before any drawing, so that the sheet cannot be written over the font it is drawn
  // from.
  if (Status why = RefuseOutputOverInputs(call.output, call.operands); !why.empty()) {
    return Outcome::Failed(why);
  }
  return RunRender(call, report);
}

}  // namespace

// namesGlyphs makes ParseCall add the accepted spellings of a glyph to this command's help, which
// the text above leaves out for RANGE.
extern const CommandEntry kRenderCommand{
    .name = "render",
    .summary = "  render FONT -o SHEET.png  a PNG contact sheet, 94 glyphs to a row\n",
    .help = kHelp,
    .namesGlyphs = true,
    .minOperands = 1,
    .maxOperands = 1,
    .operandsWanted = "one file",
    .needsOutput = true,
    .writesInPlace = false,
    .failedExitCode = kExitFailed,
    .options = kOptions,
    .takeOperands = TakeFileOperands,
    .run = Run,
};

}  // namespace mojikit
