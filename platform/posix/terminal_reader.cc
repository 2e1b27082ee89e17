/*
 * Collects the terminal's bytes in one buffer, bytes_, and decodes keys and replies from it, with
 * front_ marking where undecoded input begins. A wait polls and then reads at most once.
 * TakeReplies works past the bytes already held and cuts the answers out of the middle, leaving
 * the keys in order for later TakeKey calls.
 */
#include "platform/posix/terminal_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace mojikit {
namespace {

constexpr size_t kReadSize = 256;

}  // namespace

TerminalReader::TerminalReader(PlatformClock clock) : clock_(std::move(clock)) {}

std::chrono::milliseconds TerminalReader::Now() const {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void TerminalReader::Append(const char* bytes, size_t count) {
  // The decoded bytes at the front go once they are many, not with each key.
  if (front_ == bytes_.size() || front_ >= kHeldBytes) {
    bytes_.erase(0, front_);
    front_ = 0;
  }
  bytes_.append(bytes, count);
  // Each arrival restarts the clock, so Stale measures from the newest bytes, not from the first
  // of an unfinished sequence.
  pendingSince_ = Now();
}

TerminalReader::Wait TerminalReader::Fill(int timeoutMs) { return FillOrOther(timeoutMs, -1); }

TerminalReader::Wait TerminalReader::FillOrOther(int timeoutMs, int other) {
  if (Full()) return Wait::Bytes;  // keys enough to take first
  return WaitAndRead(timeoutMs, other);
}

TerminalReader::Wait TerminalReader::WaitAndRead(int timeoutMs, int other) {
  pollfd wait[] = {{fd_, POLLIN, 0}, {other, POLLIN, 0}};  // poll skips a negative descriptor
  int ready = poll(wait, 2, timeoutMs);
  if (ready < 0) return errno == EINTR ? Wait::Interrupted : Wait::Closed;
  if (ready == 0) return Wait::Timeout;
  // An event on the terminal comes first, a hangup included: the read below then reports it as
  // Closed, and `other` is left for a later call.
  if (wait[0].revents == 0) return Wait::OtherReady;
  char bytes[kReadSize];
  ssize_t n = read(fd_, bytes, sizeof bytes);
  if (n > 0) {
    Append(bytes, static_cast<size_t>(n));
    return Wait::Bytes;
  }
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return Wait::Interrupted;
  return Wait::Closed;
}

void TerminalReader::FillReady() {
  char bytes[kReadSize];
  while (!Full()) {
    ssize_t n = read(fd_, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    Append(bytes, static_cast<size_t>(n));
  }
}

DecodedKey TerminalReader::TakeKey(bool moreMayFollow) {
  const std::string_view rest = std::string_view(bytes_).substr(front_);
  std::optional<DecodedKey> mouse = DecodeMouse(rest, moreMayFollow);
  DecodedKey decoded = mouse ? *mouse : DecodeKey(rest, moreMayFollow);
  // An unfinished sequence stays at front_, so the next call decodes it again from its first byte.
  if (decoded.status != DecodeStatus::NeedMore) front_ += decoded.length;
  return decoded;
}

bool TerminalReader::Stale() const {
  return !empty() && Now() - pendingSince_ >= std::chrono::milliseconds(kSequenceWaitMs);
}

void TerminalReader::TakeReplies(std::chrono::milliseconds deadline,
                                 const std::function<bool(const TerminalReply&)>& take) {
  // Counted from front_, which a read may move: what came before the
  // questions is no answer. Answers are read however many keys wait.
  size_t at = bytes_.size() - front_;
  bool answered = false;
  while (!answered) {
    auto left = deadline - Now();
    if (left.count() <= 0) return;
    // Fill would return at once while the buffer is full, and this loop would spin without reading
    // an answer.
    Wait wait = WaitAndRead(static_cast<int>(left.count()), -1);
    if (wait == Wait::Timeout || wait == Wait::Closed) return;
    while (front_ + at < bytes_.size()) {
      std::string_view rest = std::string_view(bytes_).substr(front_ + at);
      TerminalReply reply = ParseReply(rest, true);
      if (reply.kind == ReplyKind::NeedMore) break;
      if (reply.kind == ReplyKind::None) {
        DecodedKey key = DecodeKey(rest, true);
        if (key.status == DecodeStatus::NeedMore) break;
        at += key.length;
        continue;
      }
      if (take(reply)) answered = true;
      // The offset stays put, as the bytes after the answer slide into its place.
      bytes_.erase(front_ + at, reply.length);
    }
  }
}

}  // namespace mojikit
