// diff A B [--png SHEET.png]
#include "fonttool/command.h"
#include "fonttool/diff.h"

namespace mojikit {
namespace {

// Compares two fonts and, on request, draws their differences as a picture. The setters fill the
// call, the shared TakeFileOperands stores the two names, and Run passes the call to RunDiff,
// which gets standard output because the list is the command's result.
constexpr std::string_view kHelp =
    "Usage: mojikit-font diff A B [--png SHEET.png [--scale N]]\n"
    "Lists the glyphs that differ between two fonts of the same box, with how\n"
    "many dots each differs by. Exit code 0 when the glyph data is equal, 1 when\n"
    "it differs, 2 when the fonts could not be compared.\n"
    "  --png SHEET.png  also draws the glyphs that differ, in the order of the list,\n"
    "                   8 to a line: A, B, and both over each other, where dots\n"
    "                   only in A are red and dots only in B are green\n"
    "  --scale N        pixels per dot, 1 to 16 (default 1)\n";

// An empty name is refused here, while the option is being set, before either font name is taken
// into the call.
Status SetPng(const std::vector<std::string>& values, Invocation& call) {
  call.png = values.front();
  return call.png.empty() ? "--png needs a file name" : Status{};
}

constexpr OptionEntry kOptions[] = {{"png", 0, ValueKind::One, SetPng}, kScaleOption};

// diff refuses a picture that is one of the fonts in its own words.
Outcome Run(const Invocation& call, std::ostream& out, std::ostream&) { return RunDiff(call, out); }

}  // namespace

// A failed job ends with kExitDiffTrouble, as exit code 1 already means that the fonts differ and
// a script must be able to tell the two apart.
extern const CommandEntry kDiffCommand{
    .name = "diff",
    .summary = "  diff A B                  the glyphs that differ between two fonts\n",
    .help = kHelp,
    .namesGlyphs = false,
    .minOperands = 2,
    .maxOperands = 2,
    .operandsWanted = "two fonts",
    .needsOutput = false,
    .writesInPlace = false,
    .failedExitCode = kExitDiffTrouble,
    .options = kOptions,
    .takeOperands = TakeFileOperands,
    .run = Run,
};

}  // namespace mojikit
