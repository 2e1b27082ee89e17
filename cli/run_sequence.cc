#include "cli/run_sequence.h"

#include <cstring>
#include <string>

#include "cli/batch_files.h"
#include "core/console.h"
#include "core/key_reader.h"
#include "editor/editor.h"
#include "transform/batch_run.h"

namespace mojikit {
namespace {

constexpr const char* kNoOperationMessage =
    "No /R to rotate, /N negative,  /V vertical flip,\r\n"
    "   /E to edit[with /Gap and /Font (and \"/F+\" font append)]\r\n"
    "   /L to enLarge file w/hole, /I to increase box size\r\n"
    "   /T for thick outline as is or with\r\n"
    "   M to move, S for move&shadow, 1-9 for 3D.\r\n";
constexpr const char* kTooSmallMessage = "This font file is not at least 64 bytes in length\r\n";
constexpr const char* kNotSquareMessage =
    "I was expecting a square character block size such as\r\n"
    "16 by 16, 24 by 24 or 48 by 48 in the file.\r\n";
constexpr const char* kSecondPrefix = "2nd file:  ";
constexpr const char* kOverlaySizeMessage =
    "The overlay file for /Thick outline file must be the same\r\n"
    "box size (16x16, 24x24 etc) as the original file.\r\n";
constexpr const char* kSecondSizeMessage =
    "The second file for overlaying must not be larger than\r\n"
    "the file it is to overlay its content to.\r\n";
constexpr const char* kOverwriteQuestion =
    "The file name for output exists already.\r\n"
    "Can I delete this file?  Type Y/N.\r\n";
constexpr const char* kBye = "Bye.\r\n";
constexpr const char* kGeometryMessage =
    "The glyph box of this font file cannot be handled: the width must be\r\n"
    "a multiple of 8 from 8 to 80 dots, and the bytes per glyph width x width / 8.\r\n";
constexpr const char* kSameFileMessage =
    "The output file would be one of the fonts being read.\r\n"
    "Creating it would empty that font, so nothing was written.\r\n";
constexpr const char* kFixedOutputName = "KAZ";
constexpr const char* kInUseMessage = "The file is in use by another run: ";

std::string GeometryDetails(const FontHeader& header) {
  return "Width " + std::to_string(HeaderWord(header, kWidthOffset)) + ", bytes per glyph " +
         std::to_string(HeaderWord(header, kBytesPerGlyphOffset)) + ".\r\n";
}

// A file that another run holds for writing is named; every other failure
// goes through the error table.
void ReportOpenError(RunState& run, uint16_t error, const std::string& name) {
  if (error == kDosSharingViolation) FailWithMessage(run, kInUseMessage + name + "\r\n");
  ReportDosError(run, error);
}

FileHandle OpenOrReport(RunState& run, const std::string& name, OpenMode mode) {
  const IoHandle r = run.platform.Open(name, mode);
  if (!r.ok) ReportOpenError(run, r.error, name);
  return r.handle;
}

// Reads a 64-byte header; the count read, or the run ends on an error.
uint32_t ReadHeader(RunState& run, FileHandle file, FontHeader& header) {
  const IoCount r = run.platform.Read(file, header.data(), kHeaderBytes);
  if (!r.ok) ReportDosError(run, r.error);
  return r.count;
}

// The header must be complete, square, and within what the buffers hold.
void CheckHeader(RunState& run, const FontHeader& header, uint32_t bytesRead,
                 const std::string& prefix) {
  if (bytesRead < kHeaderBytes) FailWithMessage(run, prefix + kTooSmallMessage);
  const GeometryFault fault = CheckGeometry(header);
  if (fault == GeometryFault::NotSquare) FailWithMessage(run, prefix + kNotSquareMessage);
  if (fault != GeometryFault::None) {
    FailWithMessage(run, prefix + kGeometryMessage + GeometryDetails(header));
  }
}

void PrintGapReport(RunState& run) {
  auto number = [&](size_t offset) {
    const auto digits = FormatNumber5(HeaderWord(run.header, offset));
    return std::string(digits.begin(), digits.end()) + "  \r\n";
  };
  std::string text = "The current GH (gap horizontal between characters) was\r\n";
  text += number(kGapHorizontalOffset);
  text += "The current GV (gap vertical between lines of chrs) was \r\n";
  text += number(kGapVerticalOffset);
  PrintText(run, text);
}

// The font named on the command line as the editor keeps it: its box and its
// current glyph, the start glyph of /S.
GlyphFile EditedFont(RunState& run, FileHandle file) {
  GlyphFile f;
  f.handle = file;
  f.width = HeaderWord(run.header, kWidthOffset);
  f.height = HeaderWord(run.header, kHeightOffset);
  f.bytesPerGlyph = HeaderWord(run.header, kBytesPerGlyphOffset);
  f.bytesPerRow = static_cast<uint16_t>(f.width / 8);
  f.lastIndex = static_cast<uint8_t>(f.width - 1);
  f.buffer = &run.buffers.current;
  f.position = kHeaderBytes;
  f.glyphNumber = run.options.startGlyph;
  return f;
}

// The font of /O, opened and its header checked; the header's bytes are left
// in `buffer`, the buffer its glyphs go to.
FileHandle OpenSecondFont(RunState& run, GlyphBuffer& buffer, FontHeader& header) {
  const FileHandle file = OpenOrReport(run, run.options.secondName, OpenMode::Read);
  const uint32_t got = ReadHeader(run, file, header);
  std::memcpy(buffer.bytes, header.data(), kHeaderBytes);
  CheckHeader(run, header, got, kSecondPrefix);
  return file;
}

// The editor's fonts: the one it edits, and the second font of /O, which may
// not have larger glyphs.
EditorFonts OpenEditorFonts(RunState& run, FileHandle input) {
  EditorFonts fonts;
  fonts.font = EditedFont(run, input);
  if (!run.options.hasSecondFile) return fonts;
  GlyphFile& f = fonts.second;
  FontHeader header{};
  f.handle = OpenSecondFont(run, run.buffers.work, header);
  f.width = HeaderWord(header, kWidthOffset);
  f.bytesPerGlyph = HeaderWord(header, kBytesPerGlyphOffset);
  f.bytesPerRow = static_cast<uint16_t>(f.width / 8);
  f.buffer = &run.buffers.work;
  f.position = kHeaderBytes;
  f.glyphNumber = 1;
  if (f.bytesPerGlyph > fonts.font.bytesPerGlyph) FailWithMessage(run, kSecondSizeMessage);
  return fonts;
}

// The files a batch run reads; the output is created later, once it may be.
// The font of /O is the overlay of T, of the same box; the other operations
// only check that its glyphs are no larger.
BatchFiles OpenBatchInputs(RunState& run, FileHandle input) {
  BatchFiles files;
  files.input = input;
  if (!run.options.hasSecondFile) return files;
  const bool overlay = run.options.operation == Operation::Thick;
  FontHeader header{};
  files.overlay = OpenSecondFont(run, overlay ? run.buffers.overlay : run.buffers.work, header);
  const uint16_t bytes = HeaderWord(header, kBytesPerGlyphOffset);
  const uint16_t inputBytes = HeaderWord(run.header, kBytesPerGlyphOffset);
  if (overlay && bytes != inputBytes) FailWithMessage(run, kOverlaySizeMessage);
  if (!overlay && bytes > inputBytes) FailWithMessage(run, kSecondSizeMessage);
  return files;
}

void ApplyHeaderEdits(RunState& run) {
  const RunOptions& o = run.options;
  if (o.nameGiven) {
    if (o.appendName) {
      AppendName(run.header, o.nameCodes);
    } else {
      ReplaceName(run.header, o.nameCodes);
    }
  }
  if (o.gapVertical.kind == GapVertical::Kind::Value) {
    SetHeaderWord(run.header, kGapVerticalOffset, o.gapVertical.value);
  }
  if (o.gapHorizontal) SetHeaderWord(run.header, kGapHorizontalOffset, *o.gapHorizontal);
}

// Creating the output must never empty one of its own inputs.
void RefuseOutputOverInput(RunState& run, const BatchFiles& files, const std::string& name) {
  Platform& p = run.platform;
  const bool overInput = p.IsSameFile(name, files.input);
  const bool overSecond = files.overlay >= 0 && p.IsSameFile(name, files.overlay);
  if (overInput || overSecond) FailWithMessage(run, kSameFileMessage);
}

// An existing output is replaced only after a Y; N ends the run. Whether it
// exists is the directory entry's to say, not an open's: a file that cannot
// be opened still exists. A device such as /dev/null is written without a
// question; a folder, FIFO or socket never.
void AskBeforeOverwriting(RunState& run, const std::string& name) {
  switch (run.platform.KindOf(name)) {
    case FileKind::Missing:
    case FileKind::CharDevice:
      return;
    case FileKind::Directory:
    case FileKind::Other:
      ReportDosError(run, kDosAccessDenied);
    case FileKind::Regular:
      break;
  }
  PrintText(run, kOverwriteQuestion);
  const CursorPos echo = GetCursor(run);
  for (;;) {
    const Key key = ReadKeyUpper(run);
    run.platform.SetCursor(echo);
    run.platform.WriteCell(key.code, run.options.attribute);
    if (key.extended) continue;
    if (key.code == 'Y') break;
    if (key.code == 'N') ExitWithMessage(run, kBye);
  }
  // The key is in: the terminal is not needed in raw mode for the rest of the run.
  run.platform.Restore();
  // The counter goes where the closing message goes, under the question
  // rather than over it.
  run.runCursor = echo;
}

BatchRequest RequestFor(const RunOptions& o) {
  using Op = BatchRequest::Operation;
  BatchRequest r;
  switch (o.operation) {
    case Operation::Negate:
      r.operation = Op::Negate;
      break;
    case Operation::Flip:
      r.operation = Op::Flip;
      break;
    case Operation::Rotate:
      r.operation = Op::Rotate;
      r.rotateExceptions = o.rotateExceptions;
      break;
    case Operation::Enlarge:
      r.operation = Op::Enlarge;
      r.holeFill = o.enlargeFill == EnlargeFill::Ink ? kInkByte : kPaperByte;
      break;
    case Operation::Increase:
      r.operation = Op::Increase;
      r.newSize = o.increaseSize;
      break;
    case Operation::Thick:
      r.operation = Op::Thick;
      r.thick = {o.thickMove, o.thickShadow, o.thickDepth, o.hasSecondFile};
      break;
    case Operation::None:
    case Operation::Edit:
      break;
  }
  return r;
}

// The batch run has written the output as far as it got; both fonts are
// closed and the closing message shown, or the failure reported.
[[noreturn]] void EndBatch(RunState& run, const BatchFiles& files, const BatchResult& result,
                           const std::string& outputName) {
  switch (result.kind) {
    case BatchResult::Kind::Finished: {
      run.platform.Close(files.input);
      // A write the system kept back can still fail at the close (NFS).
      const IoStatus closed = run.platform.Close(files.output);
      if (!closed.ok) ReportDosError(run, closed.error);
      ExitWithClosingMessage(run);
    }
    case BatchResult::Kind::FileError:
      ReportDosError(run, result.error);
    case BatchResult::Kind::ShortWrite:
      ReportShortWrite(run);
    case BatchResult::Kind::Refused:
      run.platform.Close(files.output);
      run.platform.Delete(outputName);
      FailWithMessage(run, result.message);
  }
  EndRun(kExitError);
}

}  // namespace

std::string OutputName(const RunOptions& options) {
  if (options.fixedOutputName) return kFixedOutputName;
  return options.inputName.substr(0, options.inputName.size() - 1);
}

void RunSequence(RunState& run) {
  RunOptions& o = run.options;
  run.runCursor = GetCursor(run);
  if (o.operation == Operation::None) FailWithMessage(run, kNoOperationMessage);

  const FileHandle input = OpenOrReport(
      run, o.inputName, o.operation == Operation::Edit ? OpenMode::ReadWrite : OpenMode::Read);
  const uint32_t got = ReadHeader(run, input, run.header);
  if (o.gapVertical.kind == GapVertical::Kind::Report) {
    PrintGapReport(run);
    run.platform.Close(input);
    EndRun(kExitOk);
  }
  CheckHeader(run, run.header, got, "");
  if (o.operation == Operation::Edit) {
    const EditorFonts fonts = OpenEditorFonts(run, input);
    ApplyHeaderEdits(run);
    RunEditor(run, fonts);
  }
  BatchFiles files = OpenBatchInputs(run, input);
  ApplyHeaderEdits(run);

  const std::string outputName = OutputName(o);
  RefuseOutputOverInput(run, files, outputName);
  AskBeforeOverwriting(run, outputName);
  const IoHandle created = run.platform.Create(outputName);
  if (!created.ok) ReportOpenError(run, created.error, outputName);
  files.output = created.handle;
  if (!o.nameGiven) StampOperation(run.header, o.operationMark);

  GlyphCounter counter(run.platform, run.runCursor);
  BatchJob job{.platform = run.platform,
               .input = files.input,
               // Only T lays the font of /O over its glyphs.
               .overlay = o.operation == Operation::Thick ? files.overlay : -1,
               .output = files.output,
               .geometry = GlyphGeometry::ForWidth(HeaderWord(run.header, kWidthOffset)),
               .buffers = run.buffers,
               .header = run.header,
               .chunkBytes = kBatchChunkBytes,
               .inputStart = kHeaderBytes,
               .counter = o.progress ? &counter : nullptr};
  EndBatch(run, files, RunBatch(job, RequestFor(o)), outputName);
}

}  // namespace mojikit
