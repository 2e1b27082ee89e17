#include "platform/posix_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <type_traits>

#include "platform/terminal_keys.h"

namespace mojikit {
namespace {

// How long the rest of an escape sequence may take to arrive after its ESC.
constexpr int kSequenceWaitMs = 50;
// Signals that end the process, crashes that can be caught among them.
constexpr int kRestoredSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT,
                                    SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
constexpr int kKeyRaw = 1;
constexpr int kFullScreenRaw = 2;

// Full screen.
constexpr std::chrono::milliseconds kPlaybackUpdateInterval{33};  // about 30 a second
constexpr int kProbeTimeoutMs = 400;
constexpr int kWriteWaitMs = 2000;
constexpr size_t kMaxQueuedKeys = 256;
constexpr std::string_view kAmbiguousWidthProbe = "\u2592";  // medium shade
constexpr std::string_view kTerminalQuestions = "\x1b[6n\x1b[?u\x1b[c";
constexpr std::string_view kTitlePush = "\x1b[22;0t";
constexpr std::string_view kTitlePop = "\x1b[23;0t";
constexpr std::string_view kKittyPop = "\x1b[<u";
// Cancels an escape sequence that a signal may have cut short.
constexpr char kCancel = 0x18;

// A signal handler cannot reach the platform object, so while raw mode is on
// the terminal settings and the bytes that restore the screen are kept here as
// well. This is the one piece of process-wide state: a signal may end the
// process at any moment and must not leave the user's terminal without echo.
struct RawModeRescue {
  volatile sig_atomic_t active = 0;
  int fd = -1;
  termios saved{};
  char restore[256] = {};
  volatile sig_atomic_t restoreLength = 0;
};
RawModeRescue rawModeRescue;

void SetRescueText(std::string_view text) {
  rawModeRescue.restoreLength = 0;
  size_t n = std::min(text.size(), sizeof rawModeRescue.restore);
  std::copy_n(text.begin(), n, rawModeRescue.restore);
  rawModeRescue.restoreLength = static_cast<sig_atomic_t>(n);
}

void RestoreTerminalAndDie(int signal) {
  if (rawModeRescue.active) {
    if (rawModeRescue.restoreLength > 0) {
      ssize_t ignored = write(rawModeRescue.fd, rawModeRescue.restore,
                              static_cast<size_t>(rawModeRescue.restoreLength));
      (void)ignored;
    }
    tcsetattr(rawModeRescue.fd, TCSANOW, &rawModeRescue.saved);
  }
  // SA_RESETHAND has put back the default action; it takes effect on return.
  raise(signal);
}

// Does nothing but wake a waiting poll, which then looks at the size.
void NoteResize(int) {}

termios RawSettings(const termios& saved, int level) {
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);  // ISIG stays: Ctrl-C still works
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (level == kFullScreenRaw) {
    // Ctrl-V, Ctrl-O, Ctrl-Z and Ctrl-\ reach the editor as keys instead of
    // stopping it or quitting without a restore.
    raw.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  }
  return raw;
}

}  // namespace

PosixPlatform::PosixPlatform(PosixStreams streams, PlatformClock clock)
    : streams_(streams), clock_(std::move(clock)), console_(streams.output, streams.error) {}

PosixPlatform::~PosixPlatform() {
  Restore();
  if (ttyFd_ >= 0) close(ttyFd_);
}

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
  if (terminal_) {
    // Keys from a stream: the screen is brought up to date when they do not
    // come at once.
    pollfd ready = {streams_.input, POLLIN, 0};
    if (poll(&ready, 1, 0) == 0) UpdateTerminal();
  }
  uint8_t byte = 0;
  for (;;) {
    ssize_t n = read(streams_.input, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) continue;
    return std::nullopt;
  }
}

bool PosixPlatform::OpenKeyboard() {
  if (ttyFd_ >= 0) return true;
  if (keyboardUnusable_) return false;
  // Non-blocking, so that neither the open nor a read can hang; poll waits.
  int fd = open(streams_.ttyPath, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0 && isatty(fd) == 1) {
    ttyFd_ = fd;
    return true;
  }
  if (fd >= 0) close(fd);
  keyboardUnusable_ = true;
  return false;
}

void PosixPlatform::EnterRawMode(int level) {
  static_assert(std::size(kRestoredSignals) == std::extent_v<decltype(savedActions_)>);
  if (rawLevel_ >= level) return;
  if (rawLevel_ == 0) {
    if (tcgetattr(ttyFd_, &savedTermios_) != 0) return;
    rawModeRescue.fd = ttyFd_;
    rawModeRescue.saved = savedTermios_;
    SetRescueText("");
    rawModeRescue.active = 1;
    struct sigaction action = {};
    action.sa_handler = RestoreTerminalAndDie;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kRestoredSignals); ++i) {
      sigaction(kRestoredSignals[i], &action, &savedActions_[i]);
    }
  }
  termios raw = RawSettings(savedTermios_, level);
  tcsetattr(ttyFd_, TCSANOW, &raw);
  rawLevel_ = level;
}

void PosixPlatform::LeaveRawMode() {
  if (rawLevel_ == 0) return;
  tcsetattr(ttyFd_, TCSANOW, &savedTermios_);
  rawModeRescue.active = 0;
  for (size_t i = 0; i < std::size(kRestoredSignals); ++i) {
    sigaction(kRestoredSignals[i], &savedActions_[i], nullptr);
  }
  rawLevel_ = 0;
}

// Waits up to timeoutMs (-1: for ever) and adds what the terminal sent. False
// on a timeout, at its end or on an error.
bool PosixPlatform::ReadKeyboardBytes(int timeoutMs) {
  pollfd wait = {ttyFd_, POLLIN, 0};
  int ready = poll(&wait, 1, timeoutMs);
  while (ready < 0 && errno == EINTR && timeoutMs < 0) ready = poll(&wait, 1, timeoutMs);
  if (ready <= 0) return false;
  char bytes[64];
  ssize_t n = read(ttyFd_, bytes, sizeof bytes);
  if (n > 0) {
    keyBytes_.append(bytes, static_cast<size_t>(n));
    return true;
  }
  return n < 0 && (errno == EAGAIN || errno == EINTR);  // woken for nothing: wait again
}

std::optional<KeyWord> PosixPlatform::WaitKey() {
  if (!screen_) return WaitLineKey();
  if (!terminal_) return std::nullopt;  // headless: no keyboard
  for (;;) {
    DecodeKeys(true);
    if (!keyQueue_.empty()) {
      KeyWord key = keyQueue_.front();
      keyQueue_.pop_front();
      return key;
    }
    UpdateTerminal();
    Wait wait = WaitForBytes(keyBytes_.empty() ? -1 : kSequenceWaitMs);
    if (wait == Wait::Closed) return std::nullopt;
    if (wait == Wait::Timeout) DecodeKeys(false);
  }
}

std::optional<KeyWord> PosixPlatform::WaitLineKey() {
  console_.Flush();
  if (!OpenKeyboard()) return std::nullopt;
  EnterRawMode(kKeyRaw);
  for (;;) {
    if (keyBytes_.empty() && !ReadKeyboardBytes(-1)) return std::nullopt;
    DecodedKey decoded = DecodeKey(keyBytes_, true);
    if (decoded.status == DecodeStatus::NeedMore) {
      if (ReadKeyboardBytes(kSequenceWaitMs)) continue;
      decoded = DecodeKey(keyBytes_, false);
    }
    keyBytes_.erase(0, decoded.length);
    if (decoded.status == DecodeStatus::Key) return decoded.key;
  }
}

// In full screen the lock keys act at once and other keys wait in the queue;
// while a macro plays this is also where the screen is kept up to date.
uint8_t PosixPlatform::ShiftState() {
  if (terminal_) {
    PollKeys();
    if (Now() - lastUpdate_ >= kPlaybackUpdateInterval) UpdateTerminal();
  }
  uint8_t state = shiftState_ | heldShift_ | momentaryShift_;
  momentaryShift_ = 0;
  return state;
}

// The Shift keys are held or not; writing the byte does not press them.
void PosixPlatform::SetShiftState(uint8_t state) {
  shiftState_ = state & static_cast<uint8_t>(~(kShiftLeft | kShiftRight));
}

void PosixPlatform::Beep() {
  if (screen_) {
    if (terminal_) WriteTerminal("\a");
    return;
  }
  console_.Flush();
  if (ttyFd_ >= 0) {
    WriteAll(ttyFd_, "\a");
  } else {
    console_.Bell();
  }
}

void PosixPlatform::Restore() {
  LeaveFullScreen();
  console_.Flush();
  LeaveRawMode();
}

// Full screen.

void PosixPlatform::EnterFullScreen(uint16_t rows, uint16_t columns) {
  console_.Flush();
  screen_.emplace(rows, columns);
  if (terminal_) {
    terminal_->Invalidate();
    return;
  }
  if (OpenKeyboard()) StartTerminal();
}

void PosixPlatform::LeaveFullScreen() {
  if (!screen_) return;
  if (terminal_) {
    WriteTerminal(RestoreSequence());
    SetRescueText("");
    WatchResize(false);
    LeaveRawMode();
    terminal_.reset();
    kittyKeys_ = false;
  }
  screen_.reset();
  keyQueue_.clear();
  prefix_ = {};
  heldShift_ = 0;
  momentaryShift_ = 0;
  console_.WriteHeldErrors();
}

void PosixPlatform::StartTerminal() {
  controls_ = LoadTerminalControls(ttyFd_);
  EnterRawMode(kFullScreenRaw);
  if (rawLevel_ != kFullScreenRaw) return;  // a terminal that cannot be set up: headless
  terminal_.emplace(controls_);
  SetRescueText(kCancel + RestoreSequence());
  WatchResize(true);
  WriteTerminal(controls_.enterScreen + std::string(kTitlePush));
  ProbeTerminal();
  SetRescueText(kCancel + RestoreSequence());
  UpdateTerminal();
}

// One character of ambiguous width and three questions: where the cursor went,
// whether the kitty keyboard protocol is there, and the device attributes,
// which every terminal answers last.
void PosixPlatform::ProbeTerminal() {
  WriteTerminal(controls_.MoveTo(0, 0) + std::string(kAmbiguousWidthProbe) +
                std::string(kTerminalQuestions));
  std::string replies;
  bool answered = false;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kProbeTimeoutMs);
  while (!answered) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd wait = {ttyFd_, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    char bytes[256];
    ssize_t n = read(ttyFd_, bytes, sizeof bytes);
    if (n <= 0) continue;
    replies.append(bytes, static_cast<size_t>(n));
    TakeReplies(replies, answered);
  }
  keyBytes_ += replies;  // what is left is the start of a key
  if (kittyKeys_) WriteTerminal("\x1b[>" + std::to_string(kKittyKeyFlags) + "u");
}

// Takes the answers from the front of `replies`; keys typed meanwhile go to
// the key bytes.
void PosixPlatform::TakeReplies(std::string& replies, bool& answered) {
  while (!replies.empty()) {
    TerminalReply reply = ParseReply(replies, true);
    if (reply.kind == ReplyKind::NeedMore) return;
    if (reply.kind == ReplyKind::None) {
      DecodedKey key = DecodeKey(replies, true);
      if (key.status == DecodeStatus::NeedMore) return;
      keyBytes_.append(replies, 0, key.length);
      replies.erase(0, key.length);
      continue;
    }
    if (reply.kind == ReplyKind::CursorPosition) terminal_->SetNarrow(reply.column > 2);
    if (reply.kind == ReplyKind::KeyboardFlags) kittyKeys_ = true;
    if (reply.kind == ReplyKind::DeviceAttributes) answered = true;
    replies.erase(0, reply.length);
  }
}

std::string PosixPlatform::RestoreSequence() const {
  std::string restore = kittyKeys_ ? std::string(kKittyPop) : std::string();
  restore += controls_.resetAttributes;
  restore += controls_.showCursor;
  restore += controls_.leaveScreen;
  restore += kTitlePop;
  return restore;
}

void PosixPlatform::WatchResize(bool on) {
  if (!on) {
    sigaction(SIGWINCH, &savedResize_, nullptr);
    return;
  }
  struct sigaction action = {};
  action.sa_handler = NoteResize;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, &savedResize_);
}

void PosixPlatform::RefreshSize() {
  winsize size = {};
  if (ioctl(ttyFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    terminal_->SetSize(size.ws_row, size.ws_col);
  }
}

void PosixPlatform::UpdateTerminal() {
  RefreshSize();
  WriteTerminal(terminal_->Update(*screen_, LockStatusText(shiftState_)));
  lastUpdate_ = Now();
}

// The terminal fd does not block; a terminal that takes no bytes for a long
// while loses the rest, and the next update draws everything again.
void PosixPlatform::WriteTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(ttyFd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    pollfd wait = {ttyFd_, POLLOUT, 0};
    if (n < 0 && errno == EAGAIN && poll(&wait, 1, kWriteWaitMs) > 0) continue;
    if (terminal_) terminal_->Invalidate();
    return;
  }
}

PosixPlatform::Wait PosixPlatform::WaitForBytes(int timeoutMs) {
  pollfd wait = {ttyFd_, POLLIN, 0};
  int ready = poll(&wait, 1, timeoutMs);
  if (ready < 0) return errno == EINTR ? Wait::Interrupted : Wait::Closed;
  if (ready == 0) return Wait::Timeout;
  char bytes[256];
  ssize_t n = read(ttyFd_, bytes, sizeof bytes);
  if (n > 0) {
    keyBytes_.append(bytes, static_cast<size_t>(n));
    pendingSince_ = Now();
    return Wait::Bytes;
  }
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return Wait::Interrupted;
  return Wait::Closed;
}

// Reads what the terminal has sent without waiting. The rest of a sequence
// that has not come within the usual wait is not waited for any longer.
void PosixPlatform::PollKeys() {
  char bytes[256];
  bool got = false;
  for (;;) {
    ssize_t n = read(ttyFd_, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    keyBytes_.append(bytes, static_cast<size_t>(n));
    got = true;
  }
  if (got) pendingSince_ = Now();
  DecodeKeys(true);
  if (!keyBytes_.empty() && Now() - pendingSince_ >= std::chrono::milliseconds(kSequenceWaitMs)) {
    DecodeKeys(false);
  }
}

void PosixPlatform::DecodeKeys(bool moreMayFollow) {
  while (!keyBytes_.empty()) {
    DecodedKey decoded = DecodeKey(keyBytes_, moreMayFollow);
    if (decoded.status == DecodeStatus::NeedMore) return;
    keyBytes_.erase(0, decoded.length);
    TakeKey(decoded);
  }
}

void PosixPlatform::TakeKey(const DecodedKey& decoded) {
  if (kittyKeys_ && decoded.report.present) TakeReport(decoded.report);
  if (decoded.status != DecodeStatus::Key) return;
  std::optional<KeyWord> key = prefix_.Feed(decoded.key);
  if (!key) return;
  if (std::optional<LockKey> lock = LockKeyFor(*key)) {
    uint8_t toggle = lock->toggle;
    if (kittyKeys_) toggle &= kScrollLock;  // the keyboard tells Num and Caps Lock itself
    shiftState_ ^= toggle;
    momentaryShift_ |= lock->momentary;
    return;
  }
  if (keyQueue_.size() < kMaxQueuedKeys) keyQueue_.push_back(*key);
}

// The lock states and the Shift keys as the kitty protocol reports them.
void PosixPlatform::TakeReport(const KeyReport& report) {
  constexpr unsigned kShiftBit = 1;
  constexpr unsigned kCapsBit = 64;
  constexpr unsigned kNumBit = 128;
  shiftState_ &= static_cast<uint8_t>(~(kCapsLock | kNumLock));
  if (report.modifiers & kCapsBit) shiftState_ |= kCapsLock;
  if (report.modifiers & kNumBit) shiftState_ |= kNumLock;
  if (report.shiftKey != 0) {
    if (report.release) {
      heldShift_ &= static_cast<uint8_t>(~report.shiftKey);
    } else {
      heldShift_ |= report.shiftKey;
    }
  } else if ((report.modifiers & kShiftBit) == 0) {
    heldShift_ = 0;
  } else if (heldShift_ == 0) {
    heldShift_ = kShiftLeft;
  }
}

std::chrono::milliseconds PosixPlatform::Now() const {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace mojikit
