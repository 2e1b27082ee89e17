// Console output, the ends of the run, the error table and the screen
// services, all through the platform.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/run_state.h"
#include "font/number_text.h"
#include "platform/dos_error.h"

namespace mojikit {

inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;
inline constexpr uint16_t kShortWriteCode = kDosDiskFull;

void PrintText(RunState& run, std::string_view text);

// The one way a run ends: throws ExitRequest.
[[noreturn]] void EndRun(int code);
[[noreturn]] void ExitWithMessage(RunState& run, std::string_view text);
[[noreturn]] void FailWithMessage(RunState& run, std::string_view text);
[[noreturn]] void ExitQuietly(RunState& run);
[[noreturn]] void ReportDosError(RunState& run, uint16_t code);
[[noreturn]] void ReportShortWrite(RunState& run);
[[noreturn]] void ExitWithClosingMessage(RunState& run);

// The message of a DOS error code, lines ended by CR LF.
std::string DosErrorMessage(uint16_t code);

void Beep(RunState& run);

CursorPos GetCursor(RunState& run);
void SetCursor(RunState& run, uint16_t row, uint16_t column);
uint8_t ReadCell(RunState& run, uint16_t row, uint16_t column);
void WriteCell(RunState& run, uint16_t row, uint16_t column, uint8_t character);
// Blanks kClearLineWidth cells from `column` on and leaves the cursor there.
inline constexpr uint16_t kClearLineWidth = 70;
void ClearLine(RunState& run, uint16_t row, uint16_t column);

}  // namespace mojikit
