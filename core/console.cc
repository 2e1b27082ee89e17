#include "core/console.h"

#include <array>

namespace mojikit {
namespace {

constexpr const char* kClosingMessage = " Font transformation ended.\r\n";
constexpr const char* kThreeBells = "\a\a\a";
constexpr size_t kClearLineWidth = 70;

// Indexed by DOS error code; every code above the table shares the text of kDosNoMeaning.
constexpr std::array<const char*, kDosNotSameDevice + 1> kDosErrorMessages = {
    "There is not enough space on the disk(ette).\r\n",
    "Program error.  Bad function number.\r\n",
    "The file cannot be found.\r\n",
    "The subdirectory path specified does not exist.\r\n",
    "Not enough handle available:  Set FILES=20.\r\n",
    "No access allowed.\r\n",
    "Program error.  Incorrect handle specified.\r\n",
    "Memory control block is destroyed.\r\nReboot as soon as you can (ASAP).\r\n",
    "There is not enough free system memory.\r\n",
    "Program error.  Bad memory block address specified.\r\n",
    "Program error.  Bad environment specified.\r\n",
    "Program error.  Bad format specified.\r\n",
    "Program error.  Bad access code used.\r\n",
    "Program error.  Bad data used.\r\n",
    "Some error caused abortion.\r\n",  // kDosNoMeaning has no text of its own
    "The specified drive does not exist.\r\n",
    "The current directory was removed.\r\n",
    "This device is not the same as before.\r\n",
};

}  // namespace

void PrintText(RunState& run, std::string_view text) {
  run.platform.Teletype(text, OutputStream::Normal);
}

void EndRun(int code) { throw ExitRequest{code}; }

void ExitWithMessage(RunState& run, std::string_view text) {
  PrintText(run, text);
  EndRun(kExitOk);
}

void FailWithMessage(RunState& run, std::string_view text) {
  run.platform.Teletype(text, OutputStream::Error);
  EndRun(kExitError);
}

void ExitQuietly(RunState&) { EndRun(kExitOk); }

std::string DosErrorMessage(uint16_t code) {
  return code < kDosErrorMessages.size() ? kDosErrorMessages[code]
                                         : kDosErrorMessages[kDosNoMeaning];
}

void ReportDosError(RunState& run, uint16_t code) { FailWithMessage(run, DosErrorMessage(code)); }

void ReportShortWrite(RunState& run) { ReportDosError(run, kShortWriteCode); }

void ExitWithClosingMessage(RunState& run) {
  std::string text = run.options.progress ? kThreeBells : "";
  text += kClosingMessage;
  ExitWithMessage(run, text);
}

void Beep(RunState& run) { run.platform.Beep(); }

CursorPos GetCursor(RunState& run) { return run.platform.GetCursor(); }

void SetCursor(RunState& run, uint16_t row, uint16_t column) {
  run.platform.SetCursor({row, column});
}

uint8_t ReadCell(RunState& run, uint16_t row, uint16_t column) {
  SetCursor(run, row, column);
  return run.platform.ReadCell();
}

void WriteCell(RunState& run, uint16_t row, uint16_t column, uint8_t character) {
  SetCursor(run, row, column);
  run.platform.WriteCell(character, run.options.attribute);
}

void ClearLine(RunState& run, uint16_t row, uint16_t column) {
  // Written cell by cell so the cursor stays where the line starts.
  for (size_t i = 0; i < kClearLineWidth; ++i) {
    run.platform.SetCursor({row, static_cast<uint16_t>(column + i)});
    run.platform.WriteCell(' ', run.options.attribute);
  }
  SetCursor(run, row, column);
}

}  // namespace mojikit
