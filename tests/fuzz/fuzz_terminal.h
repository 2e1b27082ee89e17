// How a fuzzer's bytes become what a terminal sends: the bytes are read as the
// keyboard reads them (a mouse report first, else a key; answers to the
// start-up questions; the Ctrl-] prefix and the lock keys on every key), once
// whole and once arriving in two parts. Shared by the fuzz target and the
// regression test, so that a saved input replays exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal_keys.h"

namespace mojikit::fuzz {

// What one pass over the bytes decoded, in order.
struct DecodedStream {
  std::vector<DecodedKey> keys;
  std::vector<KeyWord> handedOn;  // after the Ctrl-] prefix
};

inline bool SameKey(const DecodedKey& a, const DecodedKey& b) {
  return a.status == b.status && a.key == b.key && a.length == b.length &&
         a.report.present == b.report.present && a.report.modifiers == b.report.modifiers &&
         a.report.release == b.report.release && a.report.shiftKey == b.report.shiftKey &&
         a.mouse == b.mouse;
}

inline DecodedKey DecodeOne(std::string_view rest, bool moreMayFollow) {
  const std::optional<DecodedKey> mouse = DecodeMouse(rest, moreMayFollow);
  return mouse ? *mouse : DecodeKey(rest, moreMayFollow);
}

// The first rule a reply breaks, if any: a reply lies within the bytes, and a
// decided one takes at least its introducer.
inline std::optional<std::string> CheckReply(std::string_view rest, bool moreMayFollow) {
  const TerminalReply reply = ParseReply(rest, moreMayFollow);
  if (reply.length > rest.size()) return "a reply longer than the bytes";
  if (reply.kind == ReplyKind::NeedMore && !moreMayFollow) return "a reply waits for no more";
  const bool decided = reply.kind == ReplyKind::CursorPosition ||
                       reply.kind == ReplyKind::KeyboardFlags ||
                       reply.kind == ReplyKind::DeviceAttributes;
  if (decided && reply.length < 3) return "a reply shorter than its introducer";
  return std::nullopt;
}

// Decodes `bytes` as it would be read once the terminal went quiet: a
// sequence still open when the bytes end is decided at once.
inline std::optional<std::string> DecodeStream(std::string_view bytes, DecodedStream& out) {
  KeyPrefix prefix;
  size_t at = 0;
  while (at < bytes.size()) {
    const std::string_view rest = bytes.substr(at);
    if (auto fault = CheckReply(rest, true)) return fault;
    if (auto fault = CheckReply(rest, false)) return fault;
    DecodedKey decoded = DecodeOne(rest, true);
    if (decoded.status == DecodeStatus::NeedMore) decoded = DecodeOne(rest, false);
    if (decoded.status == DecodeStatus::NeedMore) return "a key waits for no more";
    if (decoded.length == 0) return "a key that takes no bytes";
    if (decoded.length > rest.size()) return "a key longer than the bytes";
    out.keys.push_back(decoded);
    if (decoded.status == DecodeStatus::Key) {
      if (std::optional<KeyWord> key = prefix.Feed(decoded.key)) {
        out.handedOn.push_back(*key);
        (void)LockKeyFor(*key);
      }
    }
    at += decoded.length;
  }
  return std::nullopt;
}

// The decoder waits this long for the end of a sequence, and then gives up
// on the bytes it has: a longer one reads differently when split.
inline constexpr size_t kLongestAwaited = 32;

// The same bytes arriving in two reads, split after `split` bytes: a key
// decided from the first part alone, while more may follow, is the key the
// whole bytes give there.
inline std::optional<std::string> CheckSplit(std::string_view bytes, size_t split,
                                             const DecodedStream& whole) {
  size_t at = 0;
  for (const DecodedKey& expected : whole.keys) {
    if (at >= split || split - at >= kLongestAwaited) break;
    const DecodedKey early = DecodeOne(bytes.substr(at, split - at), true);
    if (early.status != DecodeStatus::NeedMore && !SameKey(early, expected)) {
      return "a key decided early differs from the key of the whole bytes";
    }
    at += expected.length;
  }
  return std::nullopt;
}

// Byte 0 and 1 say where the bytes split in two reads; the rest is what the
// terminal sent.
inline std::optional<std::string> RunTerminalInput(const uint8_t* data, size_t size) {
  if (size < 2) return std::nullopt;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  DecodedStream whole;
  if (auto fault = DecodeStream(bytes, whole)) return fault;
  const size_t split = bytes.empty() ? 0 : (data[0] | data[1] << 8) % bytes.size();
  return CheckSplit(bytes, split, whole);
}

}  // namespace mojikit::fuzz
