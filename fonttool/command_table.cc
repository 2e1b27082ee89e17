// The table of subcommands, and the options and operand rules several share.
#include <array>
#include <charconv>

#include "font/jis_grid.h"
#include "fonttool/command.h"
#include "fonttool/glyph_codes.h"

namespace mojikit {
namespace {

// The order here is the order in the general help. A new command needs its line and a higher size:
// too small a size does not compile, while too large a one leaves null pointers that GeneralHelp
// and FindCommand would dereference.
constexpr std::array<const CommandEntry*, 12> kCommands = {
    &kInfoCommand,   &kShowCommand,    &kRenderCommand,    &kImportCommand,
    &kExportCommand, &kPreviewCommand, &kDiffCommand,      &kImportGlyphsCommand,
    &kCopyCommand,   &kInstallCommand, &kUninstallCommand, &kSpecimenCommand,
};

}  // namespace

std::span<const CommandEntry* const> CommandTable() { return kCommands; }

Status SetOutput(const std::vector<std::string>& values, Invocation& call) {
  call.output = values.front();
  // "--output=" reaches this point with an empty value. It is refused here because
  // TakeFileOperands takes an empty name to mean that no -o was given.
  return call.output.empty() ? "--output needs a file name" : Status{};
}

Status SetGlyphRange(const std::vector<std::string>& values, Invocation& call) {
  call.range = ParseGlyphRange(values.front());
  return call.range ? Status{}
                    : "--glyphs wants FIRST-LAST or one glyph, not '" + values.front() + "'";
}

Status SetScale(const std::vector<std::string>& values, Invocation& call) {
  const std::optional<uint32_t> scale = ParseUnsigned(values.front());
  // The upper bound also guarantees that the cast to 16 bits below loses nothing.
  if (!scale || *scale < 1 || *scale > kMaxScale) {
    return "--scale must be a whole number from 1 to " + std::to_string(kMaxScale);
  }
  call.scale = static_cast<uint16_t>(*scale);
  return {};
}

Status SetVertical(const std::vector<std::string>&, Invocation& call) {
  call.vertical = true;
  return {};
}

// Both limits are inclusive. Three operands for preview give "preview needs a font and a text, not
// 3 arguments".
Status CheckOperandCount(const CommandEntry& entry, size_t count) {
  if (count >= entry.minOperands && count <= entry.maxOperands) return {};
  return std::string(entry.name) + " needs " + std::string(entry.operandsWanted) + ", not " +
         std::to_string(count) + " arguments";
}

Status TakeFileOperands(const CommandEntry& entry, std::vector<std::string> operands,
                        Invocation& call) {
  if (Status why = CheckOperandCount(entry, operands.size()); !why.empty()) return why;
  if (entry.needsOutput && call.output.empty()) {
    return std::string(entry.name) + " needs an output file: -o FILE";
  }
  // The list is moved only after both checks, so a refused call keeps its operands unfilled.
  call.operands = std::move(operands);
  return {};
}

std::optional<uint32_t> ParseUnsigned(std::string_view text, int base) {
  // from_chars does not take a 0x prefix, so it is removed first. A bare "0x" is left alone and
  // fails below, as reading stops at the x.
  if (base == 16 && text.size() > 2 && (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X")) {
    text.remove_prefix(2);
  }
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  // The whole text must be used up: "12a" stops early, "-1" and " 5" do not start as a number, and
  // 4294967296 is out of range for 32 bits.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<int> ParseSigned(std::string_view text) {
  int value = 0;
  // from_chars knows a minus sign but no plus sign, so "+3" needs its sign taken off to be read as
  // 3.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<uint16_t> ParseNameCode(std::string_view text) {
  const std::optional<uint32_t> code = ParseUnsigned(text, 16);
  // The range is tested before the cast, else 13021 in hex would be cut to 3021 and pass as a
  // different code. The last test demands that the code has a cell in the JIS grid.
  if (!code || *code > 0xFFFF || !CellOfJis(static_cast<uint16_t>(*code))) return std::nullopt;
  return static_cast<uint16_t>(*code);
}

}  // namespace mojikit
