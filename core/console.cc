/*
 * Gives the run its text output, its ways to end and its access to screen cells, passing each
 * request on to the platform held in RunState. The functions that end a run narrow down to EndRun,
 * which throws, so nothing after such a call is executed. Error codes are turned into text first
 * and then leave through FailWithMessage, on the error stream. The cell functions share one cursor
 * and move it as they work.
 */
#include "core/console.h"

namespace mojikit {
namespace {

constexpr const char* kClosingMessage = " Font transformation ended.\r\n";
constexpr const char* kThreeBells = "\a\a\a";

struct DosErrorText {
  uint16_t code;
  const char* text;
};

// The message of each DOS error code; every code not here shares the text of
// kDosNoMeaning, which DOS gives no meaning of its own.
constexpr DosErrorText kDosErrorTexts[] = {
    {kDosDiskFull, "There is not enough space on the disk(ette).\r\n"},
    {kDosInvalidFunction, "Program error.  Bad function number.\r\n"},
    {kDosFileNotFound, "The file cannot be found.\r\n"},
    {kDosPathNotFound, "The subdirectory path specified does not exist.\r\n"},
    {kDosTooManyOpenFiles, "Not enough handle available:  Set FILES=20.\r\n"},
    {kDosAccessDenied, "No access allowed.\r\n"},
    {kDosInvalidHandle, "Program error.  Incorrect handle specified.\r\n"},
    {kDosMemoryBlocksDestroyed,
     "Memory control block is destroyed.\r\nReboot as soon as you can (ASAP).\r\n"},
    {kDosNotEnoughMemory, "There is not enough free system memory.\r\n"},
    {kDosInvalidMemoryBlock, "Program error.  Bad memory block address specified.\r\n"},
    {kDosInvalidEnvironment, "Program error.  Bad environment specified.\r\n"},
    {kDosInvalidFormat, "Program error.  Bad format specified.\r\n"},
    {kDosInvalidAccessCode, "Program error.  Bad access code used.\r\n"},
    {kDosInvalidData, "Program error.  Bad data used.\r\n"},
    {kDosNoMeaning, "Some error caused abortion.\r\n"},
    {kDosInvalidDrive, "The specified drive does not exist.\r\n"},
    {kDosCurrentDirectoryRemoved, "The current directory was removed.\r\n"},
    {kDosNotSameDevice, "This device is not the same as before.\r\n"},
};

// Looks the code up in order; an unlisted code looks up kDosNoMeaning instead. The empty string
// ends the recursion if even that entry were absent from the table.
const char* DosErrorText(uint16_t code) {
  for (const auto& [key, text] : kDosErrorTexts) {
    if (key == code) return text;
  }
  return code == kDosNoMeaning ? "" : DosErrorText(kDosNoMeaning);
}

}  // namespace

void PrintText(RunState& run, std::string_view text) {
  run.platform.Teletype(text, OutputStream::Normal);
}

// Throwing unwinds the stack, so destructors of the callers' locals run before the exit code
// reaches whoever catches the ExitRequest.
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

std::string DosErrorMessage(uint16_t code) { return DosErrorText(code); }

void ReportDosError(RunState& run, uint16_t code) { FailWithMessage(run, DosErrorMessage(code)); }

// A short write brings no error code of its own, so it is reported with the disk-full text.
void ReportShortWrite(RunState& run) { ReportDosError(run, kShortWriteCode); }

void ExitWithClosingMessage(RunState& run) {
  // The bells sound only when progress was asked for; they travel in the same text as the message.
  std::string text = run.options.progress ? kThreeBells : "";
  text += kClosingMessage;
  ExitWithMessage(run, text);
}

void Beep(RunState& run) { run.platform.Beep(); }

CursorPos GetCursor(RunState& run) { return run.platform.GetCursor(); }

void SetCursor(RunState& run, uint16_t row, uint16_t column) {
  run.platform.SetCursor({row, column});
}

// Leaves the cursor on the cell that was read; a caller that needs the old position must save it
// first.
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
  for (uint16_t i = 0; i < kClearLineWidth; ++i) {
    // From column 5 this blanks columns 5 to 74, setting the position anew for each cell.
    run.platform.SetCursor({row, static_cast<uint16_t>(column + i)});
    run.platform.WriteCell(' ', run.options.attribute);
  }
  SetCursor(run, row, column);
}

}  // namespace mojikit
