#include "platform/posix_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/terminal_keys.h"

namespace mojikit {
namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kBel = 0x07;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kBlank = 0x20;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kInvalidHandle = 6;
constexpr size_t kOutputFlushSize = 8192;
// How long the rest of an escape sequence may take to arrive after its ESC.
constexpr int kSequenceWaitMs = 50;
constexpr int kRestoredSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal handler cannot reach the platform object, so while raw mode is on
// the terminal settings to put back are kept here as well. This is the one
// piece of process-wide state: a signal may end the process at any moment and
// must not leave the user's terminal without echo.
struct RawModeRescue {
  volatile sig_atomic_t active = 0;
  int fd = -1;
  termios saved{};
};
RawModeRescue rawModeRescue;

void RestoreTerminalAndDie(int signal) {
  if (rawModeRescue.active) tcsetattr(rawModeRescue.fd, TCSANOW, &rawModeRescue.saved);
  // SA_RESETHAND has put back the default action; it takes effect on return.
  raise(signal);
}

void WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the screen has no error path
    data.remove_prefix(static_cast<size_t>(n));
  }
}

// Linux says ENOENT for a missing directory on the way as well; DOS tells
// "path not found" apart from "file not found".
uint16_t ErrorForPath(const std::string& name, int err) {
  if (err == ENOENT) {
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) {
      std::string parent = slash == 0 ? "/" : name.substr(0, slash);
      struct stat st;
      if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
    }
  }
  return DosErrorFromErrno(err);
}

OpenResult OpenFailed(uint16_t error) { return {false, -1, error}; }

// Text bytes as a terminal or a plain stream should get them.
void Render(uint8_t byte, bool terminal, std::string& out) {
  switch (byte) {
    case kLf:
      out += '\n';
      return;
    case kCr:
    case kBel:
    case kBackspace:
      if (terminal) out += static_cast<char>(byte);
      return;
    default:
      AppendUtf8(out, kCp437Unicode[byte]);
  }
}

std::string CursorMove(unsigned count, char direction) {
  return "\x1b[" + std::to_string(count) + direction;
}

}  // namespace

PosixPlatform::PosixPlatform(PosixStreams streams)
    : streams_(streams),
      outputIsTerminal_(isatty(streams.output) == 1),
      errorIsTerminal_(isatty(streams.error) == 1) {}

PosixPlatform::~PosixPlatform() {
  Restore();
  for (FileHandle file : openFiles_) close(file);
  if (ttyFd_ >= 0) close(ttyFd_);
}

// Files.

OpenResult PosixPlatform::OpenWithFlags(const std::string& name, int flags) {
  int fd = open(name.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return OpenFailed(ErrorForPath(name, errno));
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    return OpenFailed(DosErrorFromErrno(EISDIR));
  }
  openFiles_.push_back(fd);
  return {true, fd, 0};
}

bool PosixPlatform::IsOpenFile(FileHandle file) const {
  return std::find(openFiles_.begin(), openFiles_.end(), file) != openFiles_.end();
}

OpenResult PosixPlatform::Open(const std::string& name, OpenMode mode) {
  int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
  return OpenWithFlags(name, flags);
}

OpenResult PosixPlatform::Create(const std::string& name) {
  return OpenWithFlags(name, O_WRONLY | O_CREAT | O_TRUNC);
}

IoResult PosixPlatform::Read(FileHandle file, void* buffer, uint32_t count) {
  if (!IsOpenFile(file)) return IoResult::Failed(kInvalidHandle);
  auto* bytes = static_cast<char*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    ssize_t n = read(file, bytes + done, count - done);
    if (n > 0) {
      done += static_cast<uint32_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      if (done == 0) return IoResult::Failed(DosErrorFromErrno(errno));
      break;
    }
  }
  return IoResult::Done(done);
}

IoResult PosixPlatform::Write(FileHandle file, const void* buffer, uint32_t count) {
  if (!IsOpenFile(file)) return IoResult::Failed(kInvalidHandle);
  const auto* bytes = static_cast<const char*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    ssize_t n = write(file, bytes + done, count - done);
    if (n > 0) {
      done += static_cast<uint32_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      if (done == 0) return IoResult::Failed(DosErrorFromErrno(errno));
      break;  // the caller sees the short count
    }
  }
  return IoResult::Done(done);
}

IoResult PosixPlatform::Seek(FileHandle file, uint32_t offset) {
  if (!IsOpenFile(file)) return IoResult::Failed(kInvalidHandle);
  if (lseek(file, static_cast<off_t>(offset), SEEK_SET) < 0) {
    return IoResult::Failed(DosErrorFromErrno(errno));
  }
  return IoResult::Done(offset);
}

IoResult PosixPlatform::Close(FileHandle file) {
  auto it = std::find(openFiles_.begin(), openFiles_.end(), file);
  if (it == openFiles_.end()) return IoResult::Failed(kInvalidHandle);
  openFiles_.erase(it);
  if (close(file) != 0 && errno != EINTR) return IoResult::Failed(DosErrorFromErrno(errno));
  return IoResult::Done(0);
}

IoResult PosixPlatform::Delete(const std::string& name) {
  if (unlink(name.c_str()) != 0) return IoResult::Failed(ErrorForPath(name, errno));
  return IoResult::Done(0);
}

bool PosixPlatform::IsSameFile(const std::string& name, FileHandle file) {
  struct stat named;
  struct stat open;
  if (!IsOpenFile(file) || stat(name.c_str(), &named) != 0 || fstat(file, &open) != 0) {
    return false;
  }
  return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Screen.

void PosixPlatform::PutCell(uint8_t character) {
  if (cells_.size() <= cursor_.row) cells_.resize(cursor_.row + 1u);
  std::string& row = cells_[cursor_.row];
  if (row.size() <= cursor_.column) row.resize(cursor_.column + 1u, static_cast<char>(kBlank));
  row[cursor_.column] = static_cast<char>(character);
}

// The teletype's own cursor rules, for the model.
void PosixPlatform::AdvanceCursor(uint8_t byte) {
  switch (byte) {
    case kCr:
      cursor_.column = 0;
      break;
    case kLf:
      ++cursor_.row;
      break;
    case kBackspace:
      if (cursor_.column > 0) --cursor_.column;
      break;
    case kBel:
      break;
    default:
      PutCell(byte);
      ++cursor_.column;
  }
}

void PosixPlatform::Teletype(std::string_view cp437, OutputStream stream) {
  if (stream == OutputStream::Error) {
    FlushOutput();
    std::string text;
    for (char c : cp437) {
      Render(static_cast<uint8_t>(c), errorIsTerminal_, text);
      AdvanceCursor(static_cast<uint8_t>(c));
    }
    WriteAll(streams_.error, text);
    return;
  }
  for (char c : cp437) {
    auto byte = static_cast<uint8_t>(c);
    Render(byte, outputIsTerminal_, positioned_ ? pendingText_ : outputBuffer_);
    if (positioned_ && byte == kLf) {
      outputBuffer_ += pendingText_;
      pendingText_.clear();
      positioned_ = false;
    }
    AdvanceCursor(byte);
  }
  if (outputBuffer_.size() >= kOutputFlushSize) {
    WriteAll(streams_.output, outputBuffer_);
    outputBuffer_.clear();
  }
}

CursorPos PosixPlatform::GetCursor() { return cursor_; }

void PosixPlatform::SetCursor(CursorPos pos) {
  if (!outputIsTerminal_) {
    // A plain stream cannot move back. Text from here on is held; a jump
    // elsewhere drops it as overwritten, a line end writes it out.
    if (pos != cursor_) pendingText_.clear();
    positioned_ = true;
    cursor_ = pos;
    return;
  }
  if (pos == cursor_) return;
  // Relative moves, as the run may have started anywhere on the screen. Down
  // goes by line feeds so that the terminal scrolls when it has to.
  if (pos.row < cursor_.row) outputBuffer_ += CursorMove(cursor_.row - pos.row, 'A');
  if (pos.row > cursor_.row) outputBuffer_.append(pos.row - cursor_.row, '\n');
  outputBuffer_ += '\r';
  if (pos.column > 0) outputBuffer_ += CursorMove(pos.column, 'C');
  cursor_ = pos;
}

uint8_t PosixPlatform::ReadCell() {
  if (cursor_.row >= cells_.size() || cursor_.column >= cells_[cursor_.row].size()) return kBlank;
  return static_cast<uint8_t>(cells_[cursor_.row][cursor_.column]);
}

void PosixPlatform::WriteCell(uint8_t character, uint8_t /*attribute*/) {
  PutCell(character);
  if (!outputIsTerminal_) return;
  AppendUtf8(outputBuffer_, kCp437Unicode[character]);
  outputBuffer_ += '\b';
}

void PosixPlatform::FlushOutput() {
  outputBuffer_ += pendingText_;
  pendingText_.clear();
  WriteAll(streams_.output, outputBuffer_);
  outputBuffer_.clear();
}

// Keys.

std::optional<uint8_t> PosixPlatform::ReadInputByte() {
  FlushOutput();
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

void PosixPlatform::EnterRawMode() {
  if (rawMode_ || tcgetattr(ttyFd_, &savedTermios_) != 0) return;
  termios raw = savedTermios_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);  // ISIG stays: Ctrl-C still works
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  rawModeRescue.fd = ttyFd_;
  rawModeRescue.saved = savedTermios_;
  rawModeRescue.active = 1;
  struct sigaction action = {};
  action.sa_handler = RestoreTerminalAndDie;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kRestoredSignals); ++i) {
    sigaction(kRestoredSignals[i], &action, &savedActions_[i]);
  }
  tcsetattr(ttyFd_, TCSANOW, &raw);
  rawMode_ = true;
}

void PosixPlatform::LeaveRawMode() {
  if (!rawMode_) return;
  tcsetattr(ttyFd_, TCSANOW, &savedTermios_);
  rawModeRescue.active = 0;
  for (size_t i = 0; i < std::size(kRestoredSignals); ++i) {
    sigaction(kRestoredSignals[i], &savedActions_[i], nullptr);
  }
  rawMode_ = false;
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
  FlushOutput();
  if (!OpenKeyboard()) return std::nullopt;
  EnterRawMode();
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

uint8_t PosixPlatform::ShiftState() { return shiftState_; }

void PosixPlatform::SetShiftState(uint8_t state) { shiftState_ = state; }

void PosixPlatform::Beep() {
  FlushOutput();
  if (ttyFd_ >= 0) {
    WriteAll(ttyFd_, "\a");
  } else if (outputIsTerminal_) {
    WriteAll(streams_.output, "\a");
  }
}

void PosixPlatform::Restore() {
  FlushOutput();
  LeaveRawMode();
}

// The editor's screen is not mirrored to the terminal yet.
void PosixPlatform::EnterFullScreen(uint16_t, uint16_t) {}
void PosixPlatform::LeaveFullScreen() {}

}  // namespace mojikit
