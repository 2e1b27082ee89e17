#include "platform/posix/posix_platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "platform/posix/file_safety.h"
#include "platform/posix/terminal_probe.h"
#include "platform/terminal/width_probe.h"

namespace mojikit {

void PrepareProcess() { PrepareStandardDescriptors(); }

PosixPlatform::PosixPlatform(PosixStreams streams, PlatformClock clock)
    : console_(streams.output, streams.error),
      tty_(streams.ttyPath, std::move(clock)),
      keyboard_(streams.input, tty_),
      fullScreen_(tty_, keyboard_) {}

// The last words of the process: the shell's prompt goes below them.
PosixPlatform::~PosixPlatform() {
  LeaveFullScreen();
  console_.EndBelowText();
  Restore();
}

// Files.

IoHandle PosixPlatform::Open(const std::string& name, OpenMode mode) {
  return files_.Open(name, mode);
}
IoHandle PosixPlatform::Create(const std::string& name) { return files_.Create(name); }
IoCount PosixPlatform::Read(FileHandle file, void* buffer, uint32_t count) {
  return files_.Read(file, buffer, count);
}
IoCount PosixPlatform::Write(FileHandle file, const void* buffer, uint32_t count) {
  return files_.Write(file, buffer, count);
}
IoCount PosixPlatform::ReadAt(FileHandle file, uint64_t offset, void* buffer, uint32_t count) {
  return files_.ReadAt(file, offset, buffer, count);
}
IoCount PosixPlatform::WriteAt(FileHandle file, uint64_t offset, const void* buffer,
                               uint32_t count) {
  return files_.WriteAt(file, offset, buffer, count);
}
IoStatus PosixPlatform::Close(FileHandle file) { return files_.Close(file); }
IoStatus PosixPlatform::Delete(const std::string& name) { return files_.Delete(name); }
bool PosixPlatform::IsSameFile(const std::string& name, FileHandle file) {
  return files_.IsSameFile(name, file);
}
IoStatus PosixPlatform::CopyFile(FileHandle file, const std::string& copyName) {
  return files_.CopyFile(file, copyName);
}
FileKind PosixPlatform::KindOf(const std::string& name) { return files_.KindOf(name); }

// Screen: the teletype console, or the page while in full screen.

namespace {

// Text that is not all ASCII letters and line controls.
bool HasGraphics(std::string_view cp437) {
  for (char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 0x7F ||
        (byte < 0x20 && byte != '\r' && byte != '\n' && byte != '\a' && byte != '\b')) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Before the first graphic character on a terminal, once: whether the
// terminal draws ambiguous-width characters two columns wide, as the editor
// asks at its start. The medium shade goes at the start of the row, where the
// cursor position then tells its width; what it covered is written again.
// Keys typed ahead are left for whatever reads the terminal next.
void PosixPlatform::CheckWidth(std::string_view cp437) {
  if (widthChecked_ || !HasGraphics(cp437)) return;
  widthChecked_ = true;
  if (!width_probe::TerminalAnswers(std::getenv("TERM")) || !tty_.Open() ||
      !console_.WritesTo(tty_.fd())) {
    return;
  }
  console_.Flush();
  const bool cooked = tty_.mode() == PosixTerminal::Mode::Cooked;
  tty_.EnterRawMode(PosixTerminal::Mode::Keys);
  if (tty_.mode() == PosixTerminal::Mode::Cooked) return;
  if (width_probe::TypedAhead(tty_.fd())) {
    if (cooked) tty_.LeaveRawMode();
    return;
  }
  tty_.Write(std::string(width_probe::kSaveCursor) + "\r" + std::string(width_probe::kCharacter) +
             std::string(width_probe::kCursorQuestion) +
             std::string(width_probe::kAttributesQuestion) + "\r" + console_.RowStart(2) +
             std::string(width_probe::kRestoreCursor));
  TerminalReader& reader = tty_.reader();
  reader.TakeReplies(reader.Now() + width_probe::kTimeout, [this](const TerminalReply& reply) {
    if (reply.kind == ReplyKind::CursorPosition) {
      console_.SetNarrow(width_probe::DrawnWide(1, reply.column));
    }
    return reply.kind == ReplyKind::DeviceAttributes;
  });
  if (cooked) tty_.LeaveRawMode();
}

void PosixPlatform::Teletype(std::string_view cp437, OutputStream stream) {
  if (!fullScreen_.active()) {
    CheckWidth(cp437);
    console_.Teletype(cp437, stream);
    return;
  }
  if (stream == OutputStream::Error) {
    console_.HoldError(cp437);
    return;
  }
  for (char c : cp437) {
    if (fullScreen_.page().Put(static_cast<uint8_t>(c))) Beep();
  }
}

CursorPos PosixPlatform::GetCursor() {
  return fullScreen_.active() ? fullScreen_.page().cursor() : console_.GetCursor();
}

void PosixPlatform::SetCursor(CursorPos pos) {
  if (fullScreen_.active()) {
    fullScreen_.page().SetCursor(pos);
  } else {
    console_.SetCursor(pos);
  }
}

uint8_t PosixPlatform::ReadCell() {
  return fullScreen_.active() ? fullScreen_.page().ReadCell() : console_.ReadCell();
}

void PosixPlatform::WriteCell(uint8_t character, uint8_t attribute) {
  if (fullScreen_.active()) {
    fullScreen_.page().WriteCell(character, attribute);
  } else {
    CheckWidth(std::string_view(reinterpret_cast<const char*>(&character), 1));
    console_.WriteCell(character);
  }
}

void PosixPlatform::EnterFullScreen(uint16_t rows, uint16_t columns) {
  console_.Flush();
  fullScreen_.Enter(rows, columns);
}

void PosixPlatform::LeaveFullScreen() {
  if (!fullScreen_.active()) return;
  fullScreen_.Leave();
  console_.WriteHeldErrors();
}

void PosixPlatform::SetDotView(const DotView& view) { fullScreen_.SetDotView(view); }
bool PosixPlatform::ShowsDotView() { return fullScreen_.mirrored(); }
bool PosixPlatform::ShowsSquareView() { return fullScreen_.mirrored() && keyboard_.squareView(); }

// Keys.

std::optional<uint8_t> PosixPlatform::ReadInputByte() {
  console_.Flush();
  // Keys from a stream: when they do not come at once, the screen is brought
  // up to date and the terminal's lock keys act while they are awaited.
  fullScreen_.WaitForInput();
  return keyboard_.ReadInputByte();
}

std::optional<TerminalInput> PosixPlatform::WaitInput() {
  if (fullScreen_.active()) return fullScreen_.WaitInput();
  console_.Flush();
  const std::optional<KeyWord> key = keyboard_.WaitLineKey();
  if (!key) return std::nullopt;
  return TerminalInput{*key, std::nullopt};
}

bool PosixPlatform::HasKeyboard() {
  return fullScreen_.active() ? fullScreen_.mirrored() : tty_.Open();
}

// In full screen the lock keys act at once and other keys wait in the queue;
// while a macro plays this is also where the screen is kept up to date.
uint8_t PosixPlatform::ShiftState() {
  fullScreen_.PollKeys();
  return keyboard_.ShiftState();
}

void PosixPlatform::SetShiftState(uint8_t state) { keyboard_.SetShiftState(state); }

void PosixPlatform::Beep() {
  if (fullScreen_.active()) {
    fullScreen_.Beep();
    return;
  }
  console_.Flush();
  if (tty_.IsOpen()) {
    WriteAll(tty_.fd(), "\a");
  } else {
    console_.Bell();
  }
}

void PosixPlatform::Restore() {
  LeaveFullScreen();
  console_.Flush();
  tty_.LeaveRawMode();
}

}  // namespace mojikit
