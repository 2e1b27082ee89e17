// What the command line asks of one run, as the run's services and the editor
// read it. Filled by the command-line parser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
  std::optional<uint16_t> startCode;  // /S 0xHHHH: a JIS code, in place of startGlyph
  uint8_t attribute = 7;
  uint8_t dotChar = 0xB2;
  bool keysFromInput = false;
  bool fixedOutputName = false;
  bool progress = false;

  bool operator==(const RunOptions&) const = default;
};

// Character classes on one byte, ASCII only.
inline bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
inline bool IsUpper(uint8_t c) { return c >= 'A' && c <= 'Z'; }
inline bool IsLower(uint8_t c) { return c >= 'a' && c <= 'z'; }
inline uint8_t ToUpper(uint8_t c) { return IsLower(c) ? static_cast<uint8_t>(c - 32) : c; }

}  // namespace mojikit
