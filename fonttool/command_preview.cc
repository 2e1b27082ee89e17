// preview FONT TEXT -o PREVIEW.png
#include "fonttool/command.h"
#include "fonttool/preview.h"

namespace mojikit {
namespace {

constexpr std::string_view kHelp =
    "Usage: mojikit-font preview FONT TEXT -o PREVIEW.png [--vertical] [--scale N]\n"
    "Draws the UTF-8 TEXT with the font: lines left to right, one under the other,\n"
    "or with --vertical top to bottom, the columns from right to left, the way a\n"
    "font turned by /R is read. A new line in TEXT starts a new line or column; the\n"
    "font's gaps between characters and lines are kept. Latin letters, digits and\n"
    "signs are drawn as their full-width forms, a space as the ideographic space.\n"
    "Characters the font lacks (no cell, or a cell without ink) are drawn as empty\n"
    "boxes and counted on standard error.\n"
    "  -o, --output PREVIEW.png  the PNG file to write\n"
    "  --vertical                vertical writing\n"
    "  --scale N                 pixels per dot, 1 to 16 (default 1)\n";

// These entries are shared with other commands, so a change to one of them or to its setter
// reaches those commands as well.
constexpr OptionEntry kOptions[] = {kOutputOption, kVerticalOption, kScaleOption};

// The font is the one file; the second operand is the text.
Status TakeOperands(const CommandEntry& entry, std::vector<std::string> operands,
                    Invocation& call) {
  // The count check inside lets exactly two operands through, which is what makes the index 1
  // below valid. It also refuses a call without an output name.
  if (Status why = TakeFileOperands(entry, std::move(operands), call); !why.empty()) return why;
  call.text = call.operands[1];
  // The text has to be copied out before this cut. Afterwards the operands hold nothing but the
  // font, so code that treats them as file paths never meets the text.
  call.operands.resize(1);
  return {};
}

// Preview refuses an output that is the font in its own words.
Outcome Run(const Invocation& call, std::ostream&, std::ostream& report) {
  return RunPreview(call, report);
}

}  // namespace

// The text must arrive as one argument. An unquoted "preview F.fnt good day -o P.png" has three
// operands and is refused with the count in the message.
extern const CommandEntry kPreviewCommand{
    .name = "preview",
    .summary = "  preview FONT TEXT -o P.png  UTF-8 text drawn with the font\n",
    .help = kHelp,
    .namesGlyphs = false,
    .minOperands = 2,
    .maxOperands = 2,
    .operandsWanted = "a font and a text",
    .needsOutput = true,
    .writesInPlace = false,
    .failedExitCode = kExitFailed,
    .options = kOptions,
    .takeOperands = TakeOperands,
    .run = Run,
};

}  // namespace mojikit
