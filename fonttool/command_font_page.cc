// specimen FONT... -o DIR
#include "fonttool/command.h"
#include "fonttool/font_page.h"

namespace mojikit {
namespace {

// Makes a web page that shows a typeface, together with the font it uses. The only option is the
// shared output one, which here names a folder; TakeFileOperands stores the fonts, and RunSpecimen
// does all the work from the call.
constexpr std::string_view kHelp =
    "Usage: mojikit-font specimen FONT... -o DIR\n"
    "Writes DIR/index.html and beside it the font as WOFF2 (the fonts of one\n"
    "typeface in different boxes make one font with a strike for each): the font\n"
    "at 1x, 2x and 3x of each box, a sample text across and down, the JIS X 0208\n"
    "grid of the glyphs with their codes, and the names and licence. The page\n"
    "runs no script and takes nothing from the network; any browser shows it.\n"
    "  -o, --output DIR  the folder for the page (made when it is missing)\n";

constexpr OptionEntry kOptions[] = {kOutputOption};

Outcome Run(const Invocation& call, std::ostream&, std::ostream& report) {
  return RunSpecimen(call, report);
}

}  // namespace

// No failedExitCode is given, so the default of the struct, kExitFailed, applies. The initializers
// must keep the order of the fields in CommandEntry, as C++ requires.
extern const CommandEntry kSpecimenCommand{
    .name = "specimen",
    .summary = "  specimen FONT... -o DIR   a web page that shows the font, with its WOFF2\n",
    .help = kHelp,
    .namesGlyphs = false,
    .minOperands = 1,
    .maxOperands = kManyOperands,
    .operandsWanted = "one font or more",
    .needsOutput = true,
    .writesInPlace = false,
    .options = kOptions,
    .takeOperands = TakeFileOperands,
    .run = Run,
};

}  // namespace mojikit
