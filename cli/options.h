// The command tail, read once from left to right into RunOptions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_options.h"
#include "font/font_header.h"
#include "platform/platform.h"

namespace mojikit {

// Marks written as the output name's third character.
inline constexpr uint16_t kMarkNegate = 0x483F;
inline constexpr uint16_t kMarkFlip = 0x323C;
inline constexpr uint16_t kMarkThick = 0x4F48;
inline constexpr uint16_t kMarkShadow = 0x3146;
inline constexpr uint16_t kMarkDepth = 0x3B30;
inline constexpr uint16_t kMarkRotateExceptions = 0x3273;

struct ParseOutcome {
  enum class Kind {
    Run,           // `options` are filled
    UsageScreen1,  // empty command line: banner and usage screen 1, exit 0
    UsageScreen2,  // /H: usage screen 2, exit 0
    Refused,       // `message` (code page 437, lines ended by CR LF), exit 1
  };
  Kind kind = Kind::Run;
  RunOptions options;
  std::string message;
};

// `tail` is the command tail ended by a carriage return.
ParseOutcome ParseCommandLine(std::string_view tail);

// The arguments as the shell split them, read as the tail they join into,
// except that an argument that is a path (`platform` tells; never a folder,
// never a word that starts with -) is the font name as a whole, and so is
// the argument after `--`; /O followed by such a path takes it whole too.
ParseOutcome ParseArguments(const std::vector<std::string>& arguments, Platform& platform);

}  // namespace mojikit
