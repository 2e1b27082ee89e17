// The cursor modes that Alt-S steps through, in one table: the name the
// status row shows (its first letter stays beside the glyph number) and how
// a terminal draws the cursor in each.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/platform.h"

namespace mojikit {

enum class CursorMode : uint8_t { Regular, Insert, Delete, Negative };

struct CursorModeLook {
  CursorMode mode;
  std::string_view name;
  DotCursor cursor;
};

// PC colours.
inline constexpr uint8_t kColourBlue = 1, kColourGreen = 2, kColourRed = 4, kColourMagenta = 5;

inline constexpr CursorModeLook kCursorModes[] = {
    {CursorMode::Regular, "reg", {'[', ']', kColourBlue}},
    {CursorMode::Insert, "Ins", {'+', '+', kColourGreen}},
    {CursorMode::Delete, "Del", {'-', '-', kColourRed}},
    {CursorMode::Negative, "NEG", {'~', '~', kColourMagenta}},
};
inline constexpr unsigned kCursorModeCount = std::size(kCursorModes);

constexpr const CursorModeLook& LookOf(CursorMode mode) {
  return kCursorModes[static_cast<unsigned>(mode)];
}
constexpr char ModeLetter(CursorMode mode) { return LookOf(mode).name[0]; }
// The mode Alt-S goes to from `mode`.
constexpr CursorMode NextMode(CursorMode mode) {
  return kCursorModes[(static_cast<unsigned>(mode) + 1) % kCursorModeCount].mode;
}

}  // namespace mojikit
