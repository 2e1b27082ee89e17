/*
 * Turns the arguments after the program name into a ParsedCall: a command with its filled
 * Invocation, a text to print, or the reason the call is wrong. ParseCall answers general help,
 * version and a command's own help first, then Scan sorts the rest into operands and options with
 * their values. Only when the whole line has been read do the option setters run, in the order
 * written, and the command's takeOperands comes last because it may look at what they set. Nothing
 * here opens a font or runs a command.
 */
#include "fonttool/command_line.h"

#include <optional>
#include <string_view>
#include <utility>

#include "fonttool/command.h"
#include "fonttool/outcome.h"

// The build passes the project's version; a build without it would report a wrong one.
#ifndef MOJIKIT_VERSION
#error "MOJIKIT_VERSION must be defined by the build"
#endif

namespace mojikit {
namespace {

constexpr std::string_view kHelpHead =
    "Usage: mojikit-font SUBCOMMAND [OPTIONS] ARGUMENTS\n"
    "Looks at mojikit fonts, fills them from today's font formats and takes them out again.\n"
    "\n"
    "Subcommands:\n";

constexpr std::string_view kHelpTail =
    "\n"
    "Options:\n"
    "  -h, --help                this help, then exit\n"
    "      --version             the version, then exit\n"
    "\n"
    "'mojikit-font SUBCOMMAND --help' tells more about each.\n"
    "Exit codes: 0 done, 1 the job failed (diff: the glyphs differ), 2 a wrong call\n"
    "(diff: also any trouble).\n"
    "The manual: man mojikit-font (and man mojikit).\n";

// The version is joined to its neighbours by literal concatenation, so the build must define it as
// a quoted string.
constexpr std::string_view kVersionText = "mojikit-font (MOJIKIT) " MOJIKIT_VERSION
                                          "\n"
                                          "Copyright (C) 2026 the MOJIKIT authors.\n"
                                          "There is NO WARRANTY, to the extent permitted by law.\n";

// Each summary brings its own indentation and line end, so the entries are simply strung together
// in table order.
std::string GeneralHelp() {
  std::string help(kHelpHead);
  for (const CommandEntry* entry : CommandTable()) help += entry->summary;
  return help += kHelpTail;
}

// The entry points into an option table and is not owned. For options that take no value the list
// stays empty.
struct WrittenOption {
  const OptionEntry* entry;
  std::vector<std::string> values;
};

struct Scanned {
  std::vector<std::string> operands;
  std::vector<WrittenOption> options;
};

ParsedCall Wrong(std::string why) { return {ParsedCall::Kind::Wrong, {}, nullptr, std::move(why)}; }

bool Names(const OptionEntry& o, std::string_view text) {
  // The length test keeps a bare "--" from matching an option whose long name is empty.
  const bool isLong = text.size() > 2 && text.substr(0, 2) == "--" && text.substr(2) == o.longName;
  const bool isShort =
      o.shortName != 0 && text.size() == 2 && text[0] == '-' && text[1] == o.shortName;
  return isLong || isShort;
}

const OptionEntry* FindOption(const CommandEntry& entry, std::string_view text) {
  // Tested ahead of the command's own table, so help is known even to a command with no options.
  if (Names(kHelpOption, text)) return &kHelpOption;
  for (const OptionEntry& o : entry.options) {
    if (Names(o, text)) return &o;
  }
  return nullptr;
}

// Splits "--name=value" and "-oVALUE" into the option and its value.
std::pair<std::string_view, std::optional<std::string_view>> SplitAttached(std::string_view arg) {
  if (arg.substr(0, 2) == "--") {
    const size_t eq = arg.find('=');
    // The first equals sign splits, so a value may hold more of them. "--output=" gives an empty
    // value, which is not the same as no value.
    if (eq != std::string_view::npos) return {arg.substr(0, eq), arg.substr(eq + 1)};
    return {arg, std::nullopt};
  }
  // "-oFONT" becomes "-o" and "FONT". No equals sign is taken off here, so "-o=FONT" gives the
  // value "=FONT".
  if (arg.size() > 2) return {arg.substr(0, 2), arg.substr(2)};
  return {arg, std::nullopt};
}

std::vector<std::string> SplitCommas(std::string_view text) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    // At the last part comma is npos, and substr cuts the huge length down to the end of the text.
    // "3F37," gives "3F37" and an empty part, which ParseNameCode later turns down.
    parts.emplace_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

// Reads the values of one option from `args` at `i` on; moves `i` past them.
Status TakeValues(const OptionEntry& o, std::optional<std::string_view> attached,
                  const std::vector<std::string>& args, size_t& i, WrittenOption& into) {
  const std::string shown = "--" + std::string(o.longName);
  if (o.value == ValueKind::None) {
    return attached ? shown + " takes no value" : Status{};
  }
  if (attached) {
    into.values = o.value == ValueKind::Codes ? SplitCommas(*attached)
                                              : std::vector<std::string>{std::string(*attached)};
    return {};
  }
  if (o.value == ValueKind::One) {
    // The next argument is taken whatever it looks like, so "--baseline-shift -3" works though -3
    // starts with a dash.
    if (i + 1 >= args.size()) return shown + " needs a value";
    into.values.push_back(args[++i]);
    return {};
  }
  while (i + 1 < args.size() && ParseNameCode(args[i + 1])) into.values.push_back(args[++i]);
  // The loop stops before the first argument that is no JIS code and leaves it to Scan as an
  // option or operand.
  return into.values.empty() ? shown + " needs at least one JIS code in hex" : Status{};
}

Expected<Scanned> Scan(const CommandEntry& entry, const std::vector<std::string>& args) {
  Scanned scanned;
  bool onlyOperands = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument are too short to be options and count as operands.
    if (onlyOperands || arg.size() < 2 || arg[0] != '-') {
      scanned.operands.push_back(arg);
      continue;
    }
    // Only the first "--" is dropped; after it every argument is an operand, even one that starts
    // with a dash.
    if (arg == "--") {
      onlyOperands = true;
      continue;
    }
    const auto [written, attached] = SplitAttached(arg);
    const OptionEntry* o = FindOption(entry, written);
    if (o == nullptr) {
      return Expected<Scanned>::Failure("unknown option '" + std::string(written) + "' for " +
                                        std::string(entry.name));
    }
    WrittenOption option{o, {}};
    if (Status why = TakeValues(*o, attached, args, i, option); !why.empty()) {
      return Expected<Scanned>::Failure(why);
    }
    scanned.options.push_back(std::move(option));
  }
  return scanned;
}

// Looks at the raw arguments before they are scanned, so help is given even when another option on
// the line is wrong. After "--" the word is an operand and no longer asks for help.
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

const CommandEntry* FindCommand(std::string_view name) {
  for (const CommandEntry* entry : CommandTable()) {
    if (entry->name == name) return entry;
  }
  return nullptr;
}

}  // namespace

ParsedCall ParseCall(const std::vector<std::string>& args) {
  if (args.empty()) return Wrong("no subcommand given\n" + GeneralHelp());
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    return {ParsedCall::Kind::Help, {}, nullptr, GeneralHelp()};
  }
  if (args[0] == "--version") {
    return {ParsedCall::Kind::Version, {}, nullptr, std::string(kVersionText)};
  }
  const CommandEntry* entry = FindCommand(args[0]);
  if (entry == nullptr) return Wrong("unknown subcommand '" + args[0] + "'; try --help");
  if (AsksForHelp(args)) {
    std::string help(entry->help);
    if (entry->namesGlyphs) help += kGlyphForms;
    return {ParsedCall::Kind::Help, {}, nullptr, help};
  }

  Expected<Scanned> scanned = Scan(*entry, args);
  if (!scanned.ok()) return Wrong(scanned.error());
  ParsedCall call;
  call.command = entry;
  call.invocation.subcommand = entry->name;
  // When an option is repeated its setter runs again, so for a plain value the last one written
  // wins. The first refusal ends the call.
  for (const WrittenOption& o : scanned.value().options) {
    if (o.entry->set == nullptr) continue;  // --help, answered above
    if (Status why = o.entry->set(o.values, call.invocation); !why.empty()) return Wrong(why);
  }
  // Must follow the setters: TakeFileOperands looks at the output name, and show chooses its rule
  // by whether a text was set.
  if (Status why =
          entry->takeOperands(*entry, std::move(scanned.value().operands), call.invocation);
      !why.empty()) {
    return Wrong(why);
  }
  return call;
}

}  // namespace mojikit
