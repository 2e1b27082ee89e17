// One entry per subcommand of mojikit-font: its name, operands, options with
// what each sets, whether it changes a font in place, and the function that
// runs it. Adding a subcommand is adding an entry to the table in
// command_table.cc; nothing else about it lives anywhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fonttool/command_line.h"
#include "fonttool/outcome.h"

namespace mojikit {

enum class ValueKind { None, One, Codes };

// Sets what one option means in the call; its values as written (one, or the
// JIS codes of a Codes option).
using OptionSetter = Status (*)(const std::vector<std::string>& values, Invocation& call);

struct OptionEntry {
  std::string_view longName;
  char shortName;  // 0: none
  ValueKind value;
  OptionSetter set;
};

struct CommandEntry;

// Takes the operands into the call once every option is set, and checks what
// goes together; the operands are not looked at again after it.
using OperandTaker = Status (*)(const CommandEntry& entry, std::vector<std::string> operands,
                                Invocation& call);

// Runs the job: `out` is standard output, `report` standard error.
using CommandRunner = Outcome (*)(const Invocation& call, std::ostream& out, std::ostream& report);

inline constexpr size_t kManyOperands = SIZE_MAX;

struct CommandEntry {
  std::string_view name;
  std::string_view summary;  // its lines in the tool's --help
  std::string_view help;     // its own --help
  bool namesGlyphs;          // its help ends with the ways to name a glyph
  size_t minOperands;
  size_t maxOperands;
  std::string_view operandsWanted;   // "two fonts": for the message on a wrong count
  bool needsOutput;                  // -o is required
  bool writesInPlace;                // the first operand is changed where it is
  int failedExitCode = kExitFailed;  // when the job cannot be done (diff: 2, as cmp)
  std::span<const OptionEntry> options;
  OperandTaker takeOperands;
  CommandRunner run;
};

// Every subcommand, in the order the tool's --help lists them.
std::span<const CommandEntry* const> CommandTable();

// The entries, each in its own file.
extern const CommandEntry kInfoCommand;
extern const CommandEntry kShowCommand;
extern const CommandEntry kRenderCommand;
extern const CommandEntry kImportCommand;
extern const CommandEntry kExportCommand;
extern const CommandEntry kPreviewCommand;
extern const CommandEntry kDiffCommand;
extern const CommandEntry kImportGlyphsCommand;
extern const CommandEntry kCopyCommand;
extern const CommandEntry kInstallCommand;
extern const CommandEntry kUninstallCommand;
extern const CommandEntry kSpecimenCommand;

// -h, --help, which every subcommand takes; the parser answers it before the
// options are set.
inline constexpr OptionEntry kHelpOption{"help", 'h', ValueKind::None, nullptr};

// Options that several subcommands share, with the same meaning in each.
Status SetOutput(const std::vector<std::string>& values, Invocation& call);
Status SetGlyphRange(const std::vector<std::string>& values, Invocation& call);
Status SetScale(const std::vector<std::string>& values, Invocation& call);
Status SetVertical(const std::vector<std::string>& values, Invocation& call);
inline constexpr OptionEntry kOutputOption{"output", 'o', ValueKind::One, SetOutput};
inline constexpr OptionEntry kGlyphsOption{"glyphs", 0, ValueKind::One, SetGlyphRange};
inline constexpr OptionEntry kScaleOption{"scale", 0, ValueKind::One, SetScale};
inline constexpr OptionEntry kVerticalOption{"vertical", 0, ValueKind::None, SetVertical};

inline constexpr std::string_view kGlyphForms =
    "A glyph is named by its number in the file (1411), its JIS code in hex\n"
    "(0x3021) or its Unicode character (U+4E9C).\n";

// The operand taking most subcommands share: the count checked, -o present
// where it is needed, the operands kept as the files named.
Status TakeFileOperands(const CommandEntry& entry, std::vector<std::string> operands,
                        Invocation& call);
Status CheckOperandCount(const CommandEntry& entry, size_t count);

// Number parsing for the setters.
std::optional<uint32_t> ParseUnsigned(std::string_view text, int base = 10);
std::optional<int> ParseSigned(std::string_view text);
// A JIS code in hex that has a cell in the grid.
std::optional<uint16_t> ParseNameCode(std::string_view text);

}  // namespace mojikit
