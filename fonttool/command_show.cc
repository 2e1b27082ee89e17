// show FONT GLYPH..., show FONT --text TEXT
#include <cstdlib>

#include "fonttool/command.h"
#include "fonttool/show.h"
#include "fonttool/terminal_width.h"

namespace mojikit {
namespace {

constexpr std::string_view kHelp =
    "Usage: mojikit-font show [--blocks] FONT GLYPH...\n"
    "       mojikit-font show [--blocks] [--vertical] FONT --text TEXT\n"
    "Draws each GLYPH with its number and JIS code, two dot rows to a line in\n"
    "half-block characters, or with --blocks one dot as two full blocks.\n"
    "With --text, draws the UTF-8 TEXT as one picture, laid out as preview does\n"
    "(see 'mojikit-font preview --help'); the characters the font lacks are\n"
    "empty boxes, counted on standard error.\n";

Status SetBlocks(const std::vector<std::string>&, Invocation& call) {
  call.fullBlocks = true;
  return {};
}

Status SetText(const std::vector<std::string>& values, Invocation& call) {
  // An empty string still counts as a given text, because the field is an optional and
  // TakeOperands asks only whether it is set.
  call.text = values.front();
  return {};
}

constexpr OptionEntry kOptions[] = {
    {"blocks", 0, ValueKind::None, SetBlocks},
    {"text", 0, ValueKind::One, SetText},
    kVerticalOption,
};

// The font, then either glyphs or --text.
Status TakeOperands(const CommandEntry& entry, std::vector<std::string> operands,
                    Invocation& call) {
  // The setters have already run, so call.text tells which of the two forms was written. With a
  // text the font is the only operand left, and the entry's minimum of two does not apply.
  if (call.text) {
    if (operands.size() != 1) return "show takes glyphs or --text, not both";
    call.operands = std::move(operands);
    return {};
  }
  // Glyphs are drawn one by one, so a writing direction would have no effect; the call is refused
  // instead of ignoring the switch.
  if (call.vertical) return "--vertical goes with --text";
  if (Status why = CheckOperandCount(entry, operands.size()); !why.empty()) return why;
  // Starts at 1 because operand 0 is the font. One bad glyph refuses the whole call before
  // anything is drawn.
  for (size_t i = 1; i < operands.size(); ++i) {
    const std::optional<GlyphRef> ref = ParseGlyphRef(operands[i]);
    if (!ref) return "'" + operands[i] + "' is not a glyph: " + std::string(kGlyphForms);
    call.glyphs.push_back(*ref);
  }
  // The glyphs now live in call.glyphs in parsed form, and only the font stays as a file.
  operands.resize(1);
  call.operands = std::move(operands);
  return {};
}

Outcome Run(const Invocation& call, std::ostream& out, std::ostream&) {
  // getenv gives a null pointer when TERM is not set, and it is passed on as it is. The object has
  // to live until RunShow returns, since that gets it as an argument.
  TerminalWidth terminal(STDOUT_FILENO, std::getenv("TERM"));
  return RunShow(call, out, terminal);
}

}  // namespace

extern const CommandEntry kShowCommand{
    .name = "show",
    .summary = "  show FONT GLYPH...        glyphs drawn in the terminal (or --text TEXT)\n",
    .help = kHelp,
    .namesGlyphs = true,
    .minOperands = 2,
    .maxOperands = kManyOperands,
    .operandsWanted = "a font and glyphs",
    .needsOutput = false,
    .writesInPlace = false,
    .failedExitCode = kExitFailed,
    .options = kOptions,
    .takeOperands = TakeOperands,
    .run = Run,
};

}  // namespace mojikit
