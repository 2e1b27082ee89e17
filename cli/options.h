// The command tail, read once from left to right into RunOptions.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "font/font_header.h"

namespace mojikit {

enum class Operation : char {
  None = 0,
  Negate = 'N',
  Rotate = 'R',
  Flip = 'V',
  Edit = 'E',
  Increase = 'I',
  Enlarge = 'L',
  Thick = 'T',
};

// Marks written as the output name's third character.
inline constexpr uint16_t kMarkNegate = 0x483F;
inline constexpr uint16_t kMarkFlip = 0x323C;
inline constexpr uint16_t kMarkThick = 0x4F48;
inline constexpr uint16_t kMarkShadow = 0x3146;
inline constexpr uint16_t kMarkDepth = 0x3B30;
inline constexpr uint16_t kMarkRotateExceptions = 0x3273;

inline constexpr size_t kMaxInputName = 98;
inline constexpr uint16_t kMaxStartGlyph = 6860;
inline constexpr uint16_t kMaxGap = 250;

struct GapVertical {
  enum class Kind { NotGiven, Value, Report };
  Kind kind = Kind::NotGiven;
  uint16_t value = 0;
  bool operator==(const GapVertical&) const = default;
};

enum class EnlargeFill { Paper, Ink };

struct RunOptions {
  std::string inputName;
  std::string secondName;
  bool hasSecondFile = false;
  Operation operation = Operation::None;
  uint16_t operationMark = 0;
  bool rotateExceptions = false;
  bool thickMove = false;
  bool thickShadow = false;
  uint8_t thickDepth = 0;
  uint16_t increaseSize = 0;
  EnlargeFill enlargeFill = EnlargeFill::Paper;
  NameCodes nameCodes{};
  bool nameGiven = false;
  bool appendName = false;
  GapVertical gapVertical;
  std::optional<uint16_t> gapHorizontal;
  uint16_t startGlyph = 1;
  uint8_t attribute = 7;
  uint8_t dotChar = 0xB2;
  bool keysFromInput = false;
  bool fixedOutputName = false;
  bool progress = false;

  bool operator==(const RunOptions&) const = default;
};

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

// Character classes on one byte, ASCII only.
inline bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
inline bool IsUpper(uint8_t c) { return c >= 'A' && c <= 'Z'; }
inline bool IsLower(uint8_t c) { return c >= 'a' && c <= 'z'; }
inline uint8_t ToUpper(uint8_t c) { return IsLower(c) ? static_cast<uint8_t>(c - 32) : c; }

}  // namespace mojikit
