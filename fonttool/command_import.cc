// import SOURCE -o FONT
#include "font/font_header.h"
#include "fonttool/command.h"
#include "fonttool/font_file.h"
#include "fonttool/import.h"

namespace mojikit {
namespace {

// FreeType reads the bits above those 16 as a named instance of a variable font, so a larger
// number would ask for something other than a face. 65535 still passes, 65536 is refused.
constexpr uint32_t kMaxFace = 0xFFFF;  // FreeType keeps the face index in 16 bits
// Taken from the type that holds the name, so the check in SetName follows it. The help text and
// the error message spell out the 8 and have to be changed by hand.
constexpr size_t kMaxNameCodes = NameCodes{}.size();

constexpr std::string_view kHelp =
    "Usage: mojikit-font import SOURCE -o FONT [--size N] [--layout full|compact]\n"
    "                          [--name JIS-HEX...]\n"
    "Makes FONT from a bitmap font (BDF, PCF, PCF.gz) or an outline font (TrueType,\n"
    "OpenType). JIS X 0208 fonts map directly, Unicode fonts through iconv's EUC-JP.\n"
    "Glyphs are placed by the font's baseline and advance; the report on standard\n"
    "error says how many were found and how many did not fit the box.\n"
    "  -o, --output FONT   the font to write\n"
    "  --size N            the box in dots, a multiple of 8 from 8 to 80 (default:\n"
    "                      the size of a bitmap font; required for outline fonts)\n"
    "  --layout L          full (7802 glyphs, the default) or compact (6874)\n"
    "  --name JIS-HEX...   up to 8 JIS codes in hex for the font's name\n"
    "  --face N            the face of a collection (.ttc) to take, from 0 (default 0)\n"
    "  --baseline-shift N  moves every glyph N dots down (up when negative), for a\n"
    "                      font whose metrics mislead\n"
    "Outline glyphs are set by the font's ideographic em box: the BASE table's\n"
    "ideographic baselines where it has them, else the OS/2 typographic ascender\n"
    "and descender when they span the em, else an em centred on the line.\n"
    "JIS X 0213 plane 1 fonts give their JIS X 0208 cells.\n";

// ParseUnsigned must read the whole text and CheckWidth must accept the number: 24 passes, 20 is
// no multiple of 8, and "24x" is no number. Without the option call.size stays empty, which is how
// a missing size is told from a given one.
Status SetSize(const std::vector<std::string>& values, Invocation& call) {
  const std::optional<uint32_t> size = ParseUnsigned(values.front());
  if (!size || CheckWidth(*size) != GeometryFault::None) {
    return "--size must be a multiple of 8 from 8 to " + std::to_string(kMaxGlyphWidth);
  }
  // The cast to 16 bits relies on CheckWidth having turned down anything larger.
  call.size = static_cast<uint16_t>(*size);
  return {};
}

Status SetLayout(const std::vector<std::string>& values, Invocation& call) {
  const std::string& value = values.front();
  if (value != "full" && value != "compact") return "--layout must be full or compact";
  // Only the two exact spellings get this far, so whatever is not "full" is "compact".
  call.fullLayout = value == "full";
  return {};
}

Status SetName(const std::vector<std::string>& values, Invocation& call) {
  if (values.size() > kMaxNameCodes) return "--name takes at most 8 JIS codes";
  // A second --name replaces the first. Appending would let two lists of five codes pass the count
  // check above and still make ten.
  call.name.clear();
  for (const std::string& code : values) {
    const std::optional<uint16_t> jis = ParseNameCode(code);
    // Codes already pushed stay in the call on this path, but ParseCall then returns a new Wrong
    // result and drops the half-filled one.
    if (!jis) return "--name wants JIS codes in hex such as 3F37, not '" + code + "'";
    call.name.push_back(*jis);
  }
  return {};
}

Status SetFace(const std::vector<std::string>& values, Invocation& call) {
  const std::optional<uint32_t> face = ParseUnsigned(values.front());
  if (!face || *face > kMaxFace) return "--face must be a whole number from 0 up";
  call.face = *face;
  return {};
}

Status SetBaselineShift(const std::vector<std::string>& values, Invocation& call) {
  const std::optional<int> shift = ParseSigned(values.front());
  // Both ends are allowed. The empty result is tested first because the comparisons dereference
  // it.
  if (!shift || *shift < -kMaxGlyphWidth || *shift > kMaxGlyphWidth) {
    return "--baseline-shift must be a whole number of dots from -" +
           std::to_string(kMaxGlyphWidth) + " to " + std::to_string(kMaxGlyphWidth);
  }
  call.baselineShift = *shift;
  return {};
}

// The 0 means that an option has no short form. As --name is of kind Codes, it takes arguments for
// as long as they read as JIS codes: in "--name 3F37 a.bdf" the file name ends the list and
// remains the operand.
constexpr OptionEntry kOptions[] = {
    kOutputOption,
    {"size", 0, ValueKind::One, SetSize},
    {"layout", 0, ValueKind::One, SetLayout},
    {"name", 0, ValueKind::Codes, SetName},
    {"face", 0, ValueKind::One, SetFace},
    {"baseline-shift", 0, ValueKind::One, SetBaselineShift},
};

Outcome Run(const Invocation& call, std::ostream&, std::ostream& report) {
  // This has to come before RunImport, which gets the same output path and source and would
  // otherwise start work on a call that is to be refused.
  if (Status why = RefuseOutputOverInputs(call.output, call.operands); !why.empty()) {
    return Outcome::Failed(why);
  }
  return RunImport(call, report);
}

}  // namespace

// A const object at namespace scope is local to its file by default; extern lets the command table
// take its address. With needsOutput set, TakeFileOperands turns a call without -o into a wrong
// call before Run is reached.
extern const CommandEntry kImportCommand{
    .name = "import",
    .summary = "  import SOURCE -o FONT     a font from BDF, PCF, PCF.gz, TrueType or OpenType\n",
    .help = kHelp,
    .namesGlyphs = false,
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
