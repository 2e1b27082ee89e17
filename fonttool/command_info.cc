// info FONT
#include "fonttool/command.h"
#include "fonttool/info.h"

namespace mojikit {
namespace {

constexpr std::string_view kHelp =
    "Usage: mojikit-font info FONT\n"
    "Shows the header of FONT: the name (JIS codes decoded, the tool's marks in\n"
    "brackets), the box, the layout, the gaps, the number of glyphs, and whether\n"
    "mojikit takes the font, and if not, why.\n";

// The header is the result the user asked for, so it goes to standard output and not to the report
// stream.
Outcome Run(const Invocation& call, std::ostream& out, std::ostream&) { return RunInfo(call, out); }

}  // namespace

// An empty option list still leaves --help working, because ParseCall and FindOption deal with it
// apart from the table; any other option is reported as unknown.
extern const CommandEntry kInfoCommand{
    .name = "info",
    .summary = "  info FONT                 the header as a person reads it\n",
    .help = kHelp,
    .namesGlyphs = false,
    .minOperands = 1,
    .maxOperands = 1,
    .operandsWanted = "one file",
    .needsOutput = false,
    .writesInPlace = false,
    .failedExitCode = kExitFailed,
    .options = {},
    .takeOperands = TakeFileOperands,
    .run = Run,
};

}  // namespace mojikit
