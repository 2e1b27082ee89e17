/*
 * Turns the words after the program name into a ParsedCall: help, version, a wrong call with its
 * message, or a filled Invocation. ParseCall looks up the subcommand's row in kSubcommands, Scan
 * sorts the other words into operands and options with their raw values, ApplyOption converts each
 * value, and CheckOperands then tests what depends on several of them together. An empty Status
 * means success; the first message that is not empty ends the parse. Options are applied in the
 * order written, so a later one replaces an earlier one of the same name.
 */
#include "fonttool/command_line.h"

#include <array>
#include <cctype>
#include <charconv>
#include <span>
#include <string_view>

#include "font/font_header.h"
#include "fonttool/outcome.h"

// The build passes the project's version; a build without it would report a wrong one.
#ifndef MOJIKIT_VERSION
#error "MOJIKIT_VERSION must be defined by the build"
#endif

namespace mojikit {
namespace {

// How TakeValues feeds an option: None refuses a value, One takes exactly one word, and Codes
// takes every JIS code that follows.
enum class ValueKind { None, One, Codes };

// An entry here only makes Scan accept the option. ApplyOption needs a branch for it too, since a
// name it does not know falls through to ApplyImportOption and ends up read as --name.
struct OptionForm {
  std::string_view longName;
  char shortName;  // 0: none
  ValueKind value;
};

// The operand limits count the words left after the subcommand and its options. The span and the
// views point at constants of this file, so copies of them stay valid.
struct SubcommandForm {
  std::string_view name;
  Subcommand subcommand;
  size_t minOperands;
  size_t maxOperands;
  std::span<const OptionForm> options;
  std::string_view help;
};

// No operand count can exceed this, so the upper test in CheckOperands never fails for such a
// subcommand.
constexpr size_t kMany = SIZE_MAX;
constexpr uint32_t kMaxFace = 0xFFFF;  // FreeType keeps the face index in 16 bits
constexpr size_t kMaxNameCodes = NameCodes{}.size();

// Plain --help is answered before Scan runs. The entry in each table serves "--help=x" and "-hx",
// which then get "--help takes no value" instead of an unknown option.
constexpr OptionForm kNoOptions[] = {{"help", 'h', ValueKind::None}};
constexpr OptionForm kShowOptions[] = {{"help", 'h', ValueKind::None},
                                       {"blocks", 0, ValueKind::None},
                                       {"text", 0, ValueKind::One},
                                       {"vertical", 0, ValueKind::None}};
constexpr OptionForm kRenderOptions[] = {{"help", 'h', ValueKind::None},
                                         {"output", 'o', ValueKind::One},
                                         {"glyphs", 0, ValueKind::One},
                                         {"scale", 0, ValueKind::One}};
constexpr OptionForm kImportOptions[] = {
    {"help", 'h', ValueKind::None},       {"output", 'o', ValueKind::One},
    {"size", 0, ValueKind::One},          {"layout", 0, ValueKind::One},
    {"name", 0, ValueKind::Codes},        {"face", 0, ValueKind::One},
    {"baseline-shift", 0, ValueKind::One}};
constexpr OptionForm kExportOptions[] = {{"help", 'h', ValueKind::None},
                                         {"output", 'o', ValueKind::One},
                                         {"encoding", 0, ValueKind::One},
                                         {"format", 0, ValueKind::One},
                                         {"glyphs", 0, ValueKind::One}};
constexpr OptionForm kPreviewOptions[] = {{"help", 'h', ValueKind::None},
                                          {"output", 'o', ValueKind::One},
                                          {"vertical", 0, ValueKind::None},
                                          {"scale", 0, ValueKind::One}};
constexpr OptionForm kDiffOptions[] = {
    {"help", 'h', ValueKind::None}, {"png", 0, ValueKind::One}, {"scale", 0, ValueKind::One}};
constexpr OptionForm kImportGlyphsOptions[] = {{"help", 'h', ValueKind::None},
                                               {"threshold", 0, ValueKind::One}};
constexpr OptionForm kCopyOptions[] = {
    {"help", 'h', ValueKind::None}, {"glyphs", 0, ValueKind::One}, {"to", 0, ValueKind::One}};

constexpr std::string_view kGeneralHelp =
    "Usage: mojikit-font SUBCOMMAND [OPTIONS] ARGUMENTS\n"
    "Looks at mojikit fonts, fills them from today's font formats and takes them out again.\n"
    "\n"
    "Subcommands:\n"
    "  info FONT                 the header as a person reads it\n"
    "  show FONT GLYPH...        glyphs drawn in the terminal (or --text TEXT)\n"
    "  render FONT -o SHEET.png  a PNG contact sheet, 94 glyphs to a row\n"
    "  import SOURCE -o FONT     a font from BDF, PCF, PCF.gz, TrueType or OpenType\n"
    "  export FONT -o OUT.bdf    a BDF 2.1 font for X11 tools and FreeType\n"
    "  export FONT -o OUT.otb    an OpenType bitmap font for desktop programs (or .pcf)\n"
    "  preview FONT TEXT -o P.png  UTF-8 text drawn with the font\n"
    "  diff A B                  the glyphs that differ between two fonts\n"
    "  import-glyphs FONT DIR    glyph images (PNG, PBM) back into the font\n"
    "  copy SRC DST --glyphs R   glyphs from one font into another of the same box\n"
    "\n"
    "Options:\n"
    "  -h, --help                this help, then exit\n"
    "      --version             the version, then exit\n"
    "\n"
    "'mojikit-font SUBCOMMAND --help' tells more about each.\n"
    "Exit codes: 0 done, 1 the job failed (diff: the glyphs differ), 2 a wrong call.\n"
    "The manual: man mojikit-font (and man mojikit).\n";

// The version is joined by literal concatenation, so MOJIKIT_VERSION must be defined as a quoted
// string.
constexpr std::string_view kVersionText = "mojikit-font (MOJIKIT) " MOJIKIT_VERSION
                                          "\n"
                                          "Copyright (C) 2026 the MOJIKIT authors.\n"
                                          "There is NO WARRANTY, to the extent permitted by law.\n";

// Ends the help of show, render, copy and export, and also the messages about a bad glyph. The
// three examples name one glyph only in the full layout, where row 16 cell 1 is 15 * 94 + 1 =
// 1411; in a compact font that cell is glyph 525.
constexpr std::string_view kGlyphForms =
    "A glyph is named by its number in the file (1411), its JIS code in hex\n"
    "(0x3021) or its Unicode character (U+4E9C).\n";

constexpr std::string_view kInfoHelp =
    "Usage: mojikit-font info FONT\n"
    "Shows the header of FONT: the name (JIS codes decoded, the tool's marks in\n"
    "brackets), the box, the layout, the gaps, the number of glyphs, and whether\n"
    "mojikit takes the font, and if not, why.\n";

constexpr std::string_view kShowHelp =
    "Usage: mojikit-font show [--blocks] FONT GLYPH...\n"
    "       mojikit-font show [--blocks] [--vertical] FONT --text TEXT\n"
    "Draws each GLYPH with its number and JIS code, two dot rows to a line in\n"
    "half-block characters, or with --blocks one dot as two full blocks.\n"
    "With --text, draws the UTF-8 TEXT as one picture, laid out as preview does\n"
    "(see 'mojikit-font preview --help'); the characters the font lacks are\n"
    "empty boxes, counted on standard error.\n";

// The scale range is typed out here and in the diff and preview texts, while ApplyRenderOption
// tests against kMaxScale, so a new limit has to be carried into all three.
constexpr std::string_view kRenderHelp =
    "Usage: mojikit-font render FONT -o SHEET.png [--glyphs RANGE] [--scale N]\n"
    "Writes a PNG contact sheet: one code row of 94 cells to a line, each line\n"
    "labelled with the JIS code of its first cell in hex. Ink is black, paper\n"
    "white, cells the font lacks or the range leaves out grey.\n"
    "  -o, --output SHEET.png  the PNG file to write\n"
    "  --glyphs RANGE          FIRST-LAST or one glyph (default: every glyph)\n"
    "  --scale N               pixels per dot, 1 to 16 (default 1)\n";

// The box sizes, glyph counts and number of name codes are plain text and do not follow
// kMaxGlyphWidth, the layout constants or NameCodes when those change.
constexpr std::string_view kImportHelp =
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

constexpr std::string_view kExportHelp =
    "Usage: mojikit-font export FONT -o OUT [--format bdf|otb|pcf] [--encoding E]\n"
    "Writes FONT as a BDF 2.1 font, an OpenType bitmap font (OTB: one strike, a\n"
    "Unicode cmap; what GTK/Pango and Qt programs load) or a PCF font (X11, through\n"
    "bdftopcf of xfonts-utils). Cells that are paper and hold no character are left\n"
    "out; OTB leaves out every paper glyph but the ideographic space, so that\n"
    "programs take those characters from another font.\n"
    "  -o, --output OUT      the file to write; a name ending in .otb or .pcf picks\n"
    "                        that format, any other name BDF\n"
    "  --format F            bdf, otb or pcf, whatever the name; or png or pbm:\n"
    "                        then OUT is a folder that gets one image per glyph,\n"
    "                        named by its JIS code (3021.png), the size of the box\n"
    "  --glyphs RANGE        png and pbm: FIRST-LAST or one glyph (default: all)\n"
    "  --encoding E          jisx0208 or jis (JIS codes) or unicode; the default is\n"
    "                        jisx0208 for BDF and unicode for PCF; OTB is Unicode only\n";

constexpr std::string_view kDiffHelp =
    "Usage: mojikit-font diff A B [--png SHEET.png [--scale N]]\n"
    "Lists the glyphs that differ between two fonts of the same box, with how\n"
    "many dots each differs by. Exit code 0 when the glyph data is equal, 1 when\n"
    "it differs.\n"
    "  --png SHEET.png  also draws the glyphs that differ, in the order of the list,\n"
    "                   8 to a line: A, B, and both over each other, where dots\n"
    "                   only in A are red and dots only in B are green\n"
    "  --scale N        pixels per dot, 1 to 16 (default 1)\n";

constexpr std::string_view kPreviewHelp =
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

constexpr std::string_view kImportGlyphsHelp =
    "Usage: mojikit-font import-glyphs FONT DIR|IMAGE... [--threshold N]\n"
    "Takes glyph images into FONT in place: every file named by a JIS code in hex\n"
    "(3021.png, 3021.pbm) in each DIR, and each IMAGE named. PNG (any kind) and\n"
    "netpbm (PBM, PGM) images must be the size of the box. Nothing is written when\n"
    "one image is wrong; names that are no JIS code are passed over.\n"
    "  --threshold N  a grey below N is ink, 1 to 255 (default 128); transparent\n"
    "                 PNG pixels are paper\n";

constexpr std::string_view kCopyHelp =
    "Usage: mojikit-font copy SRC DST --glyphs RANGE [--to GLYPH]\n"
    "Copies the glyphs of RANGE from SRC into DST in place; the fonts must have the\n"
    "same box. Each glyph goes to the cell of its JIS code, or with --to the first\n"
    "to GLYPH and the others after it in code order.\n"
    "  --glyphs RANGE  FIRST-LAST or one glyph of SRC\n"
    "  --to GLYPH      the glyph of DST that takes the first one\n";

// Show needs two operands, the font and at least one glyph; CheckOperands handles --text, which
// leaves only the font, before it looks at these limits. Preview's second operand is its text.
constexpr std::array<SubcommandForm, 9> kSubcommands = {{
    {"info", Subcommand::Info, 1, 1, kNoOptions, kInfoHelp},
    {"show", Subcommand::Show, 2, kMany, kShowOptions, kShowHelp},
    {"render", Subcommand::Render, 1, 1, kRenderOptions, kRenderHelp},
    {"import", Subcommand::Import, 1, 1, kImportOptions, kImportHelp},
    {"export", Subcommand::Export, 1, 1, kExportOptions, kExportHelp},
    {"diff", Subcommand::Diff, 2, 2, kDiffOptions, kDiffHelp},
    {"preview", Subcommand::Preview, 2, 2, kPreviewOptions, kPreviewHelp},
    {"import-glyphs", Subcommand::ImportGlyphs, 2, kMany, kImportGlyphsOptions, kImportGlyphsHelp},
    {"copy", Subcommand::Copy, 2, 2, kCopyOptions, kCopyHelp},
}};

// The name is the long name from the option table, whichever way the user wrote it, so later code
// compares one spelling. Every option that takes a value arrives with at least one in the list,
// which is why the Apply functions may call front() on it.
struct WrittenOption {
  std::string_view name;
  std::vector<std::string> values;
};

struct Scanned {
  std::vector<std::string> operands;
  std::vector<WrittenOption> options;
};

ParsedCall Wrong(std::string why) { return {ParsedCall::Kind::Wrong, {}, std::move(why)}; }

// Only whole names match; "--out" does not stand for "--output". The result points into the static
// table, or is null for an option this subcommand lacks.
const OptionForm* FindOption(const SubcommandForm& form, std::string_view text) {
  for (const OptionForm& o : form.options) {
    const bool isLong =
        text.size() > 2 && text.substr(0, 2) == "--" && text.substr(2) == o.longName;
    const bool isShort =
        o.shortName != 0 && text.size() == 2 && text[0] == '-' && text[1] == o.shortName;
    if (isLong || isShort) return &o;
  }
  return nullptr;
}

// Accepts the text only if all of it is a number that fits 32 bits: "12a" stops early, "-1" has a
// sign that from_chars refuses for unsigned types, and 4294967296 is out of range.
std::optional<uint32_t> ParseUnsigned(std::string_view text, int base = 10) {
  // from_chars does not know the 0x prefix, so it is cut off first. A bare "0x" keeps it and
  // fails, because parsing stops at the x.
  if (base == 16 && text.size() > 2 && (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X")) {
    text.remove_prefix(2);
  }
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<uint16_t> ParseNameCode(std::string_view text) {
  const std::optional<uint32_t> code = ParseUnsigned(text, 16);
  // The limit is tested before the cast, or 0x13021 would be cut to the valid code 0x3021.
  // CellOfJis then refuses codes with a byte outside 0x21 to 0x7E, such as 2020.
  if (!code || *code > 0xFFFF || !CellOfJis(static_cast<uint16_t>(*code))) return std::nullopt;
  return static_cast<uint16_t>(*code);
}

// Splits "--name=value" and "-oVALUE" into the option and its value.
std::pair<std::string_view, std::optional<std::string_view>> SplitAttached(std::string_view arg) {
  if (arg.substr(0, 2) == "--") {
    // Only the first equals sign splits, so a value may contain more of them. "--output=" gives a
    // value that is present but empty, which is not the same as no value.
    const size_t eq = arg.find('=');
    if (eq != std::string_view::npos) return {arg.substr(0, eq), arg.substr(eq + 1)};
    return {arg, std::nullopt};
  }
  // "-oOUT" gives "-o" and "OUT". Everything after the second character is a value, so short
  // options cannot be joined into one word, and "-o=x" has the value "=x".
  if (arg.size() > 2) return {arg.substr(0, 2), arg.substr(2)};
  return {arg, std::nullopt};
}

// Gives at least one part, even for empty text. Empty parts are kept: "3021,,3022" gives three,
// and ApplyImportOption then refuses the middle one instead of passing over it.
std::vector<std::string> SplitCommas(std::string_view text) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    // Without another comma the count is huge, and substr cuts it to the rest of the text. The
    // start is at most the text's size, so a trailing comma gives an empty last part.
    parts.emplace_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

// Reads the values of one option from `args` at `i` on; moves `i` past them.
Status TakeValues(const OptionForm& o, std::optional<std::string_view> attached,
                  const std::vector<std::string>& args, size_t& i, WrittenOption& into) {
  // Messages name the long form even when the short one was written.
  const std::string shown = "--" + std::string(o.longName);
  if (o.value == ValueKind::None) {
    return attached ? shown + " takes no value" : Status{};
  }
  if (attached) {
    // Attached codes are only split here; ApplyImportOption checks them.
    into.values = o.value == ValueKind::Codes ? SplitCommas(*attached)
                                              : std::vector<std::string>{std::string(*attached)};
    return {};
  }
  if (o.value == ValueKind::One) {
    // The next word is taken whatever it looks like, so "--baseline-shift -3" works without an
    // equals sign, and "-o" followed by another option takes that option as its file name.
    if (i + 1 >= args.size()) return shown + " needs a value";
    into.values.push_back(args[++i]);
    return {};
  }
  while (i + 1 < args.size() && ParseNameCode(args[i + 1])) into.values.push_back(args[++i]);
  // The loop stops before the first word that is not a JIS code and leaves it to Scan, so the
  // source file may follow the codes. A file whose name is itself a valid code, such as 3021,
  // would be taken as one more code; "--name=3021" or "--" before the file prevents that.
  return into.values.empty() ? shown + " needs at least one JIS code in hex" : Status{};
}

// Options and operands may be mixed in any order. The loop starts at 1 because args[0] is the
// subcommand, and TakeValues moves the index past the values it uses.
Expected<Scanned> Scan(const SubcommandForm& form, const std::vector<std::string>& args) {
  Scanned scanned;
  bool onlyOperands = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty word and a lone "-" are too short to be options and count as operands.
    if (onlyOperands || arg.size() < 2 || arg[0] != '-') {
      scanned.operands.push_back(arg);
      continue;
    }
    // The marker itself is dropped, and every word after it is an operand, even one that begins
    // with a dash.
    if (arg == "--") {
      onlyOperands = true;
      continue;
    }
    const auto [written, attached] = SplitAttached(arg);
    const OptionForm* o = FindOption(form, written);
    if (o == nullptr) {
      return Expected<Scanned>::Failure("unknown option '" + std::string(written) + "' for " +
                                        std::string(form.name));
    }
    WrittenOption option{o->longName, {}};
    if (Status why = TakeValues(*o, attached, args, i, option); !why.empty()) {
      return Expected<Scanned>::Failure(why);
    }
    scanned.options.push_back(std::move(option));
  }
  return scanned;
}

// Whatever is not "glyphs" is read as the scale, so only those two names may be sent here.
Status ApplyRenderOption(const WrittenOption& o, Invocation& call) {
  const std::string& value = o.values.front();
  if (o.name == "glyphs") {
    call.range = ParseGlyphRange(value);
    return call.range ? Status{} : "--glyphs wants FIRST-LAST or one glyph, not '" + value + "'";
  }
  const std::optional<uint32_t> scale = ParseUnsigned(value);
  // The range is tested on the 32-bit value, before the cast to 16 bits could bring a large number
  // back into it.
  if (!scale || *scale < 1 || *scale > kMaxScale) {
    return "--scale must be a whole number from 1 to " + std::to_string(kMaxScale);
  }
  call.scale = static_cast<uint16_t>(*scale);
  return {};
}

// Like ParseUnsigned, the whole text must be used up.
std::optional<int> ParseSigned(std::string_view text) {
  int value = 0;
  // from_chars takes a minus sign but no plus sign, so "+3" loses its plus here. A lone "+"
  // becomes empty and is refused below.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Each import option has its own branch, and what remains after them is --name. Values go into the
// invocation only after their check.
Status ApplyImportOption(const WrittenOption& o, Invocation& call) {
  const std::string& value = o.values.front();
  if (o.name == "face") {
    const std::optional<uint32_t> face = ParseUnsigned(value);
    if (!face || *face > kMaxFace) return "--face must be a whole number from 0 up";
    call.face = *face;
    return {};
  }
  if (o.name == "baseline-shift") {
    const std::optional<int> shift = ParseSigned(value);
    // The constant is unsigned and 16 bits wide, but it is promoted to int before the minus
    // applies, so the lower limit is -80 and not a wrapped number.
    if (!shift || *shift < -kMaxGlyphWidth || *shift > kMaxGlyphWidth) {
      return "--baseline-shift must be a whole number of dots from -" +
             std::to_string(kMaxGlyphWidth) + " to " + std::to_string(kMaxGlyphWidth);
    }
    call.baselineShift = *shift;
    return {};
  }
  if (o.name == "size") {
    const std::optional<uint32_t> size = ParseUnsigned(value);
    // CheckWidth gets the 32-bit number: 65552 is refused as too wide, whereas a cast made first
    // would turn it into 16.
    if (!size || CheckWidth(*size) != GeometryFault::None) {
      return "--size must be a multiple of 8 from 8 to " + std::to_string(kMaxGlyphWidth);
    }
    call.size = static_cast<uint16_t>(*size);
    return {};
  }
  if (o.name == "layout") {
    if (value != "full" && value != "compact") return "--layout must be full or compact";
    call.fullLayout = value == "full";
    return {};
  }
  // The number in the message is typed by hand and must follow kMaxNameCodes.
  if (o.values.size() > kMaxNameCodes) return "--name takes at most 8 JIS codes";
  // A second --name replaces the codes of the first instead of adding to them.
  call.name.clear();
  for (const std::string& code : o.values) {
    // Codes given as separate words have passed this test in TakeValues; those from a comma list
    // meet it here for the first time.
    const std::optional<uint16_t> jis = ParseNameCode(code);
    if (!jis) return "--name wants JIS codes in hex such as 3F37, not '" + code + "'";
    call.name.push_back(*jis);
  }
  return {};
}

// Takes png and threshold, and reads any other name as "to".
Status ApplyGlyphExchangeOption(const WrittenOption& o, Invocation& call) {
  const std::string& value = o.values.front();
  if (o.name == "png") {
    call.png = value;
    return value.empty() ? "--png needs a file name" : Status{};
  }
  if (o.name == "threshold") {
    const std::optional<uint32_t> threshold = ParseUnsigned(value);
    // Grey below the threshold is ink, so 0 would leave no ink at all; 255 is the most that the
    // 8-bit field holds.
    if (!threshold || *threshold < 1 || *threshold > 255) {
      return "--threshold must be a whole number from 1 to 255";
    }
    call.threshold = static_cast<uint8_t>(*threshold);
    return {};
  }
  call.to = ParseGlyphRef(value);
  return call.to ? Status{}
                 : "--to wants one glyph, not '" + value + "': " + std::string(kGlyphForms);
}

// Looks only at the option's name, not at the subcommand, because Scan has let through only
// options from the subcommand's own table. That is how render, preview and diff share one scale,
// and render, export and copy one range.
Status ApplyOption(const WrittenOption& o, Invocation& call) {
  if (o.name == "output") {
    call.output = o.values.front();
    // "--output=" is the way to get here with an empty name.
    return call.output.empty() ? "--output needs a file name" : Status{};
  }
  if (o.name == "blocks") {
    call.fullBlocks = true;
    return {};
  }
  if (o.name == "encoding") {
    const std::string& value = o.values.front();
    if (value != "jisx0208" && value != "jis" && value != "unicode") {
      return "--encoding must be jisx0208 (or jis) or unicode";
    }
    call.unicodeEncoding = value == "unicode";
    // Kept apart from the encoding itself, since "jisx0208" leaves unicodeEncoding false. Without
    // this flag, CheckGlyphExchange could not tell that choice from no choice.
    call.encodingGiven = true;
    return {};
  }
  if (o.name == "format") {
    call.format = o.values.front();  // checked by export, which knows the formats
    // The lower-cased copy serves only the comparison below, so "PNG" works while call.format
    // keeps the user's spelling. The cast to unsigned char is needed because tolower is undefined
    // for negative values other than EOF, which bytes above 0x7F can become.
    std::string lower = call.format;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Any other format clears the field, so "--format png --format otb" leaves no image format
    // behind.
    call.imageFormat = lower == "png"   ? std::optional(GlyphImageFormat::Png)
                       : lower == "pbm" ? std::optional(GlyphImageFormat::Pbm)
                                        : std::nullopt;
    return {};
  }
  if (o.name == "text") {
    call.text = o.values.front();
    return {};
  }
  if (o.name == "vertical") {
    call.vertical = true;
    return {};
  }
  if (o.name == "glyphs" || o.name == "scale") return ApplyRenderOption(o, call);
  if (o.name == "png" || o.name == "threshold" || o.name == "to") {
    return ApplyGlyphExchangeOption(o, call);
  }
  // Left for import at this point are face, baseline-shift, size, layout and name.
  return ApplyImportOption(o, call);
}

// The options of the glyph exchange that only go with others.
Status CheckGlyphExchange(const SubcommandForm& form, const Invocation& call) {
  // These rules wait until all options are applied, so "--glyphs 1-94 --format png" and the
  // reverse order are treated alike.
  if (form.subcommand == Subcommand::Copy && !call.range) {
    return "copy needs the glyphs to copy: --glyphs RANGE";
  }
  if (form.subcommand == Subcommand::Export && call.range && !call.imageFormat) {
    return "--glyphs goes with --format png or pbm";
  }
  if (form.subcommand == Subcommand::Export && call.encodingGiven && call.imageFormat) {
    return "--encoding is not for glyph images: they are named by JIS code";
  }
  return {};
}

// Besides checking, this moves the words that are not files out of the operands: glyphs go to
// call.glyphs and the preview text to call.text, which leaves the font as the only operand for
// show and preview.
Status CheckOperands(const SubcommandForm& form, Invocation& call) {
  const size_t n = call.operands.size();
  const std::string name(form.name);
  // Must come before the count test, which would refuse a lone font. With --text the characters
  // come from the text, so any further operand is an error.
  if (form.subcommand == Subcommand::Show && call.text) {
    if (n != 1) return "show takes glyphs or --text, not both";
    return {};
  }
  // Only show is tested here, because preview always has a text.
  if (form.subcommand == Subcommand::Show && call.vertical) {
    return "--vertical goes with --text";
  }
  if (n < form.minOperands || n > form.maxOperands) {
    return name + " needs " +
           (form.subcommand == Subcommand::Diff || form.subcommand == Subcommand::Copy ? "two fonts"
            : form.subcommand == Subcommand::Show         ? "a font and glyphs"
            : form.subcommand == Subcommand::Preview      ? "a font and a text"
            : form.subcommand == Subcommand::ImportGlyphs ? "a font and image folders or files"
                                                          : "one file") +
           ", not " + std::to_string(n) + " arguments";
  }
  const bool needsOutput =
      form.subcommand == Subcommand::Render || form.subcommand == Subcommand::Import ||
      form.subcommand == Subcommand::Export || form.subcommand == Subcommand::Preview;
  if (needsOutput && call.output.empty()) return name + " needs an output file: -o FILE";
  if (Status why = CheckGlyphExchange(form, call); !why.empty()) return why;
  // The count test above has made sure of exactly two operands, so index 1 exists.
  if (form.subcommand == Subcommand::Preview) {
    call.text = call.operands[1];
    call.operands.resize(1);
    return {};
  }
  if (form.subcommand != Subcommand::Show) return {};
  // Operand 0 is the font. One bad glyph name refuses the whole call.
  for (size_t i = 1; i < n; ++i) {
    const std::optional<GlyphRef> ref = ParseGlyphRef(call.operands[i]);
    if (!ref) return "'" + call.operands[i] + "' is not a glyph: " + std::string(kGlyphForms);
    call.glyphs.push_back(*ref);
  }
  // Done after the loop, which still reads the glyph words from the operands.
  call.operands.resize(1);
  return {};
}

// Looks at every word before "--", even one that stands as a value: "--text --help" prints the
// help, while "--text=--help" is a text because the word is not equal to "--help".
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace

// Expects the arguments without the program's name, so args[0] is the subcommand or one of the
// general requests. Nothing is printed here; the text to show travels in the result.
ParsedCall ParseCall(const std::vector<std::string>& args) {
  if (args.empty()) return Wrong("no subcommand given\n" + std::string(kGeneralHelp));
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    return {ParsedCall::Kind::Help, {}, std::string(kGeneralHelp)};
  }
  if (args[0] == "--version") return {ParsedCall::Kind::Version, {}, std::string(kVersionText)};
  const SubcommandForm* form = nullptr;
  // The names in the table are distinct, so at most one row matches and the loop needs no early
  // exit.
  for (const SubcommandForm& s : kSubcommands) {
    if (args[0] == s.name) form = &s;
  }
  if (form == nullptr) return Wrong("unknown subcommand '" + args[0] + "'; try --help");
  std::string help(form->help);
  if (form->subcommand == Subcommand::Show || form->subcommand == Subcommand::Render ||
      form->subcommand == Subcommand::Copy || form->subcommand == Subcommand::Export) {
    help += kGlyphForms;
  }
  // Asked before Scan, so help is given even when operands are missing or another option is wrong.
  if (AsksForHelp(args)) return {ParsedCall::Kind::Help, {}, help};

  Expected<Scanned> scanned = Scan(*form, args);
  if (!scanned.ok()) return Wrong(scanned.error());
  ParsedCall call;
  call.invocation.subcommand = form->subcommand;
  // Only the operands are moved out; the options stay in the scanned value for the loop below.
  call.invocation.operands = std::move(scanned.value().operands);
  for (const WrittenOption& o : scanned.value().options) {
    if (Status why = ApplyOption(o, call.invocation); !why.empty()) return Wrong(why);
  }
  // Runs last, since it depends on the final state of all options, such as the output name, the
  // range and the text.
  if (Status why = CheckOperands(*form, call.invocation); !why.empty()) return Wrong(why);
  return call;
}

}  // namespace mojikit
