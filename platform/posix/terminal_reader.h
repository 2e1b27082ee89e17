// The one way bytes come in from the terminal: a bounded wait, the bytes read
// but not used yet, and the key decoder over them. Line keys, full screen keys
// and the terminal's answers to the start-up questions all come through here.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/terminal/terminal_keys.h"

namespace mojikit {

// The time in milliseconds, for the pacing and the waits; the steady clock
// when empty. Tests hand in their own.
using PlatformClock = std::function<std::chrono::milliseconds()>;

class TerminalReader {
 public:
  enum class Wait { Bytes, Timeout, Interrupted, Closed, OtherReady };

  explicit TerminalReader(PlatformClock clock = {});
  void SetFd(int fd) { fd_ = fd; }  // a non-blocking terminal descriptor
  std::chrono::milliseconds Now() const;

  // Waits up to timeoutMs (-1: without bound) and adds what came. Interrupted:
  // woken by a signal or for nothing, so the caller may look around and wait again.
  Wait Fill(int timeoutMs);
  // The same, and woken as well when `other` can be read (OtherReady, once
  // the terminal has nothing more).
  Wait FillOrOther(int timeoutMs, int other);
  // Adds what has come, without waiting.
  void FillReady();

  bool empty() const { return front_ == bytes_.size(); }
  void Clear() {
    bytes_.clear();
    front_ = 0;
  }
  // The key at the front, taken from the bytes unless more of it is needed.
  DecodedKey TakeKey(bool moreMayFollow);
  // Whether the bytes have waited as long as the rest of a sequence may take.
  bool Stale() const;

  // Reads the terminal's answers to questions just sent, handing each to
  // `take` until it says the last has come or the clock passes `deadline`.
  // The answers leave the bytes; keys typed meanwhile stay, in order.
  void TakeReplies(std::chrono::milliseconds deadline,
                   const std::function<bool(const TerminalReply&)>& take);

 private:
  void Append(const char* bytes, size_t count);
  Wait WaitAndRead(int timeoutMs, int other);
  // Holding this much, the reader reads no more until keys are taken.
  bool Full() const { return bytes_.size() - front_ >= kHeldBytes; }

  // Bytes past this stay in the terminal's own buffer, which then holds up
  // whatever sends them: a flood of input waits there instead of growing here.
  static constexpr size_t kHeldBytes = 64 * 1024;

  PlatformClock clock_;
  int fd_ = -1;
  std::string bytes_;  // read; those from front_ on are not decoded yet
  size_t front_ = 0;
  std::chrono::milliseconds pendingSince_{};  // when bytes last came
};

// How long the rest of an escape sequence may take to arrive after its ESC.
inline constexpr int kSequenceWaitMs = 50;

}  // namespace mojikit
