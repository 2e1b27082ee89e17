#include "platform/posix_platform.h"

#include <string>

namespace mojikit {
namespace {

// Full screen.
constexpr std::chrono::milliseconds kPlaybackUpdateInterval{33};  // about 30 a second
constexpr std::chrono::milliseconds kProbeTimeout{400};
constexpr std::string_view kAmbiguousWidthProbe = "\u2592";  // medium shade
constexpr std::string_view kTerminalQuestions = "\x1b[6n\x1b[?u\x1b[c";
constexpr std::string_view kTitlePush = "\x1b[22;0t";
constexpr std::string_view kTitlePop = "\x1b[23;0t";
constexpr std::string_view kKittyPop = "\x1b[<u";
// Cancels an escape sequence that a signal may have cut short.
constexpr char kCancel = 0x18;

}  // namespace

PosixPlatform::PosixPlatform(PosixStreams streams, PlatformClock clock)
    : console_(streams.output, streams.error),
      tty_(streams.ttyPath, std::move(clock)),
      keyboard_(streams.input, tty_) {}

PosixPlatform::~PosixPlatform() { Restore(); }

// Files.

OpenResult PosixPlatform::Open(const std::string& name, OpenMode mode) {
  return files_.Open(name, mode);
}
OpenResult PosixPlatform::Create(const std::string& name) { return files_.Create(name); }
IoResult PosixPlatform::Read(FileHandle file, void* buffer, uint32_t count) {
  return files_.Read(file, buffer, count);
}
IoResult PosixPlatform::Write(FileHandle file, const void* buffer, uint32_t count) {
  return files_.Write(file, buffer, count);
}
IoResult PosixPlatform::Seek(FileHandle file, uint32_t offset) { return files_.Seek(file, offset); }
IoResult PosixPlatform::Close(FileHandle file) { return files_.Close(file); }
IoResult PosixPlatform::Delete(const std::string& name) { return files_.Delete(name); }
bool PosixPlatform::IsSameFile(const std::string& name, FileHandle file) {
  return files_.IsSameFile(name, file);
}

// Screen.

void PosixPlatform::Teletype(std::string_view cp437, OutputStream stream) {
  if (!screen_) {
    console_.Teletype(cp437, stream);
    return;
  }
  if (stream == OutputStream::Error) {
    console_.HoldError(cp437);
    return;
  }
  for (char c : cp437) {
    if (screen_->Put(static_cast<uint8_t>(c))) Beep();
  }
}

CursorPos PosixPlatform::GetCursor() { return screen_ ? screen_->cursor() : console_.GetCursor(); }

void PosixPlatform::SetCursor(CursorPos pos) {
  if (screen_) {
    screen_->SetCursor(pos);
  } else {
    console_.SetCursor(pos);
  }
}

uint8_t PosixPlatform::ReadCell() { return screen_ ? screen_->ReadCell() : console_.ReadCell(); }

void PosixPlatform::WriteCell(uint8_t character, uint8_t attribute) {
  if (screen_) {
    screen_->WriteCell(character, attribute);
  } else {
    console_.WriteCell(character);
  }
}

// Keys.

std::optional<uint8_t> PosixPlatform::ReadInputByte() {
  console_.Flush();
  // Keys from a stream: the screen is brought up to date when they do not
  // come at once.
  if (terminal_ && !keyboard_.InputWaiting()) UpdateTerminal();
  return keyboard_.ReadInputByte();
}

std::optional<KeyWord> PosixPlatform::WaitKey() {
  if (!screen_) {
    console_.Flush();
    return keyboard_.WaitLineKey();
  }
  if (!terminal_) return std::nullopt;  // headless: no keyboard
  using Wait = TerminalReader::Wait;
  TerminalReader& reader = tty_.reader();
  for (;;) {
    keyboard_.DecodeKeys(true);
    if (std::optional<KeyWord> key = keyboard_.TakeQueuedKey()) return key;
    UpdateTerminal();
    Wait wait = reader.Fill(reader.empty() ? -1 : kSequenceWaitMs);
    if (wait == Wait::Closed) return std::nullopt;
    if (wait == Wait::Timeout) keyboard_.DecodeKeys(false);
  }
}

// In full screen the lock keys act at once and other keys wait in the queue;
// while a macro plays this is also where the screen is kept up to date.
uint8_t PosixPlatform::ShiftState() {
  if (terminal_) {
    keyboard_.PollKeys();
    if (tty_.reader().Now() - lastUpdate_ >= kPlaybackUpdateInterval) UpdateTerminal();
  }
  return keyboard_.ShiftState();
}

void PosixPlatform::SetShiftState(uint8_t state) { keyboard_.SetShiftState(state); }

void PosixPlatform::Beep() {
  if (screen_) {
    if (terminal_) WriteTerminal("\a");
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

// Full screen.

void PosixPlatform::EnterFullScreen(uint16_t rows, uint16_t columns) {
  console_.Flush();
  screen_.emplace(rows, columns);
  if (terminal_) {
    terminal_->Invalidate();
    return;
  }
  if (tty_.Open()) StartTerminal();
}

void PosixPlatform::LeaveFullScreen() {
  if (!screen_) return;
  if (terminal_) {
    WriteTerminal(RestoreSequence());
    tty_.SetRescueText("");
    tty_.WatchResize(false);
    tty_.LeaveRawMode();
    terminal_.reset();
  }
  screen_.reset();
  keyboard_.LeaveFullScreen();
  console_.WriteHeldErrors();
}

void PosixPlatform::StartTerminal() {
  controls_ = LoadTerminalControls(tty_.fd());
  tty_.EnterRawMode(PosixTerminal::Mode::FullScreen);
  if (tty_.mode() != PosixTerminal::Mode::FullScreen) return;  // cannot be set up: headless
  terminal_.emplace(controls_);
  tty_.SetRescueText(kCancel + RestoreSequence());
  tty_.WatchResize(true);
  WriteTerminal(controls_.enterScreen + std::string(kTitlePush));
  ProbeTerminal();
  tty_.SetRescueText(kCancel + RestoreSequence());
  UpdateTerminal();
}

// One character of ambiguous width and three questions: where the cursor went,
// whether the kitty keyboard protocol is there, and the device attributes,
// which every terminal answers last.
void PosixPlatform::ProbeTerminal() {
  WriteTerminal(controls_.MoveTo(0, 0) + std::string(kAmbiguousWidthProbe) +
                std::string(kTerminalQuestions));
  TerminalReader& reader = tty_.reader();
  reader.TakeReplies(reader.Now() + kProbeTimeout, [this](const TerminalReply& reply) {
    if (reply.kind == ReplyKind::CursorPosition) terminal_->SetNarrow(reply.column > 2);
    if (reply.kind == ReplyKind::KeyboardFlags) keyboard_.SetKittyKeys(true);
    return reply.kind == ReplyKind::DeviceAttributes;
  });
  if (keyboard_.kittyKeys()) WriteTerminal("\x1b[>" + std::to_string(kKittyKeyFlags) + "u");
}

std::string PosixPlatform::RestoreSequence() const {
  std::string restore = keyboard_.kittyKeys() ? std::string(kKittyPop) : std::string();
  restore += controls_.resetAttributes;
  restore += controls_.showCursor;
  restore += controls_.leaveScreen;
  restore += kTitlePop;
  return restore;
}

void PosixPlatform::UpdateTerminal() {
  if (std::optional<PosixTerminal::Size> size = tty_.GetSize()) {
    terminal_->SetSize(size->rows, size->columns);
  }
  WriteTerminal(terminal_->Update(*screen_, LockStatusText(keyboard_.LockState())));
  lastUpdate_ = tty_.reader().Now();
}

// A terminal that takes no bytes for a long while loses the rest, and the next
// update draws everything again.
void PosixPlatform::WriteTerminal(std::string_view bytes) {
  if (!tty_.Write(bytes) && terminal_) terminal_->Invalidate();
}

}  // namespace mojikit
