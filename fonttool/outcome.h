// What a subcommand hands back to main, and a value-or-failure for the steps
// on the way there.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace mojikit {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;       // the job could not be done
inline constexpr int kExitWrongCall = 2;    // the command line is wrong
inline constexpr int kExitDiffTrouble = 2;  // diff, as cmp: not compared (1 means they differ)

// The exit code and the message for standard error (empty: none).
struct Outcome {
  int exitCode = kExitDone;
  std::string message;

  static Outcome Done(std::string note = {}) { return {kExitDone, std::move(note)}; }
  static Outcome Failed(std::string why) { return {kExitFailed, std::move(why)}; }
  static Outcome WrongCall(std::string why) { return {kExitWrongCall, std::move(why)}; }
};

// A value, or the message that says why there is none.
template <class T>
class Expected {
 public:
  Expected(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
  static Expected Failure(std::string why) { return Expected(std::move(why), 0); }

  bool ok() const { return value_.has_value(); }
  const T& value() const& { return *value_; }
  T& value() & { return *value_; }
  T&& value() && { return std::move(*value_); }
  const std::string& error() const { return error_; }

 private:
  Expected(std::string why, int) : error_(std::move(why)) {}
  std::optional<T> value_;
  std::string error_;
};

// A step that yields nothing but may fail: an empty message means success.
using Status = std::string;

}  // namespace mojikit
