#include "platform/posix/posix_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/key_codes.h"

namespace mojikit {
namespace {

constexpr size_t kMaxQueuedKeys = 256;
constexpr KeyWord kCtrlC = ControlCode('C');
constexpr std::string_view kLockHint = "  F5 F6 F7 switch, F4 = both Shift";
// F6 and F7 give way to the keyboard's own lock keys.
constexpr std::string_view kKittyLockHint = "  F5 = Scroll Lock, F4 = both Shift";

}  // namespace

PosixKeyboard::PosixKeyboard(int input, PosixTerminal& terminal)
    : input_(input), terminal_(terminal), reader_(terminal.reader()) {}

std::optional<uint8_t> PosixKeyboard::ReadInputByte() {
  while (inputAt_ == inputEnd_) {
    ssize_t n = read(input_, inputBytes_, sizeof inputBytes_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    inputAt_ = 0;
    inputEnd_ = static_cast<uint16_t>(n);
  }
  momentaryShift_ = 0;  // a key of the stream read after F4
  return inputBytes_[inputAt_++];
}

bool PosixKeyboard::InputWaiting() const {
  if (inputAt_ != inputEnd_) return true;
  pollfd ready = {input_, POLLIN, 0};
  return poll(&ready, 1, 0) != 0;
}

std::optional<KeyWord> PosixKeyboard::WaitLineKey() {
  if (!terminal_.Open()) return std::nullopt;
  terminal_.EnterRawMode(PosixTerminal::Mode::Keys);
  using Wait = TerminalReader::Wait;
  for (;;) {
    terminal_.TakeContinued();  // raw mode is set again after a stop
    if (reader_.empty()) {
      Wait wait = reader_.Fill(-1);
      if (wait == Wait::Closed) return std::nullopt;
      if (wait != Wait::Bytes) continue;
    }
    DecodedKey decoded = reader_.TakeKey(true);
    if (decoded.status == DecodeStatus::NeedMore) {
      Wait more = reader_.Fill(kSequenceWaitMs);
      if (more == Wait::Bytes || more == Wait::Interrupted) continue;
      decoded = reader_.TakeKey(false);
    }
    if (decoded.status == DecodeStatus::Key) return decoded.key;
  }
}

// A full queue leaves the rest undecoded until keys are taken: no key is dropped.
void PosixKeyboard::DecodeKeys(bool moreMayFollow) {
  while (!reader_.empty() && keyQueue_.size() < kMaxQueuedKeys) {
    DecodedKey decoded = reader_.TakeKey(moreMayFollow);
    if (decoded.status == DecodeStatus::NeedMore) return;
    TakeKey(decoded);
  }
}

std::optional<PosixKeyboard::Input> PosixKeyboard::TakeQueued() {
  if (keyQueue_.empty()) return std::nullopt;
  Input input = keyQueue_.front();
  keyQueue_.pop_front();
  if (momentaryShift_ != 0) {
    if (keysBeforeMomentary_ == 0) {
      momentaryShift_ = 0;  // typed after F4: the Shift keys are let go
    } else {
      --keysBeforeMomentary_;
    }
  }
  return input;
}

// The rest of a sequence that has not come within the usual wait is not
// waited for any longer.
void PosixKeyboard::PollKeys() {
  reader_.FillReady();
  DecodeKeys(true);
  if (reader_.Stale()) DecodeKeys(false);
}

void PosixKeyboard::SetKittyKeys(bool on) {
  kittyKeys_ = on;
  locksReported_ = false;
}

uint8_t PosixKeyboard::KnownLocks() const {
  if (kittyKeys_ && !locksReported_) return kScrollLock;
  return kScrollLock | kNumLock | kCapsLock;
}

std::string_view PosixKeyboard::LockHint() const { return kittyKeys_ ? kKittyLockHint : kLockHint; }

void PosixKeyboard::LeaveFullScreen() {
  keyQueue_.clear();
  prefix_ = {};
  kittyKeys_ = false;
  locksReported_ = false;
  heldShift_ = 0;
  momentaryShift_ = 0;
  keysBeforeMomentary_ = 0;
  interruptDue_ = false;
}

uint8_t PosixKeyboard::ShiftState() const { return shiftState_ | heldShift_ | momentaryShift_; }

// The Shift keys are held or not; writing the byte does not press them.
void PosixKeyboard::SetShiftState(uint8_t state) {
  shiftState_ = state & static_cast<uint8_t>(~(kShiftLeft | kShiftRight));
}

void PosixKeyboard::TakeKey(const DecodedKey& decoded) {
  if (kittyKeys_ && decoded.report.present) TakeReport(decoded.report);
  if (decoded.status == DecodeStatus::Mouse) {
    keyQueue_.push_back({0, decoded.mouse});
  }
  if (decoded.text != 0) keyQueue_.push_back({0, std::nullopt, decoded.text});
  if (decoded.status != DecodeStatus::Key) return;
  // The kitty protocol sends Ctrl-C as a key where the terminal would interrupt.
  if (kittyKeys_ && decoded.report.present && decoded.key == kCtrlC) interruptDue_ = true;
  std::optional<KeyWord> key = prefix_.Feed(decoded.key);
  if (!key) return;
  if (std::optional<LockKey> lock = LockKeyFor(*key)) {
    uint8_t toggle = lock->toggle;
    if (kittyKeys_) toggle &= kScrollLock;  // the keyboard tells Num and Caps Lock itself
    shiftState_ ^= toggle;
    if (lock->momentary != 0) {
      momentaryShift_ |= lock->momentary;
      keysBeforeMomentary_ = keyQueue_.size();
    }
    return;
  }
  if (*key == kViewSwitchKey) {
    squareView_ = !squareView_;
    return;
  }
  keyQueue_.push_back({*key, std::nullopt});
}

// The lock states and the Shift keys as the kitty protocol reports them.
void PosixKeyboard::TakeReport(const KeyReport& report) {
  constexpr unsigned kShiftBit = 1;
  constexpr unsigned kCapsBit = 64;
  constexpr unsigned kNumBit = 128;
  uint8_t locks = 0;
  if (report.modifiers & kCapsBit) locks |= kCapsLock;
  if (report.modifiers & kNumBit) locks |= kNumLock;
  // A lock key's own reports carry its bit as it was before the press, and
  // on the release too: its press toggles the lock instead.
  if (const uint8_t own = report.lockKey; own != 0) {
    const uint8_t before = locksReported_ ? shiftState_ & own : locks & own;
    const uint8_t now = report.press ? before ^ own : before;
    locks = static_cast<uint8_t>((locks & ~own) | now);
  }
  locksReported_ = true;
  shiftState_ &= static_cast<uint8_t>(~(kCapsLock | kNumLock));
  shiftState_ |= locks;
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

}  // namespace mojikit
