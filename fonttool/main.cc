// mojikit-font: the fonts of mojikit among today's font formats.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <streambuf>
#include <string>
#include <vector>

#include "fonttool/command.h"
#include "fonttool/command_line.h"
#include "fonttool/font_file.h"
#include "fonttool/lazy_libraries.h"
#include "fonttool/outcome.h"
#include "platform/posix/file_safety.h"

namespace {

using namespace mojikit;

// `failedExit`: the exit code of this subcommand when its job cannot be done.
Outcome Run(const std::vector<std::string>& args, int& failedExit) {
  const ParsedCall parsed = ParseCall(args);
  switch (parsed.kind) {
    case ParsedCall::Kind::Help:
    case ParsedCall::Kind::Version:
      std::cout << parsed.text;
      return Outcome::Done();
    case ParsedCall::Kind::Wrong:
      return Outcome::WrongCall(parsed.text);
    case ParsedCall::Kind::Run:
      break;
  }
  failedExit = parsed.command->failedExitCode;
  return parsed.command->run(parsed.invocation, std::cout, std::cerr);
}

// Standard output written whole with write(2), keeping the first error, so
// that the message names it however much was written after it.
class StandardOutput : public std::streambuf {
 public:
  StandardOutput() { setp(buffer_, buffer_ + sizeof buffer_); }
  ~StandardOutput() override { sync(); }
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // 0 when everything reached standard output and it closed without error.
  int Finish() {
    sync();
    if (close(STDOUT_FILENO) != 0 && errno != EINTR && error_ == 0) error_ = errno;
    return error_;
  }

 protected:
  int sync() override {
    const size_t bytes = static_cast<size_t>(pptr() - pbase());
    if (bytes > 0 && error_ == 0 && !WriteAll(STDOUT_FILENO, pbase(), bytes)) error_ = errno;
    setp(buffer_, buffer_ + sizeof buffer_);
    return 0;
  }
  int_type overflow(int_type c) override {
    sync();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }

 private:
  char buffer_[1 << 16];
  int error_ = 0;
};

// What was written to standard output has reached it, or the run failed: a
// full disk or a closed pipe is not a job done.
Outcome CheckStandardOutput(Outcome outcome, StandardOutput& out, int failedExit) {
  std::cout.flush();
  const int err = out.Finish();
  if (err == 0 || !outcome.message.empty()) return outcome;
  return {failedExit, std::string("cannot write to standard output: ") + std::strerror(err)};
}

// Standard descriptors, SIGXFSZ and the temporaries' signals set up once.
void PrepareProcess() {
  PrepareStandardDescriptors();
  RemoveNotedOnEndingSignals();
}

}  // namespace

int main(int argc, char** argv) {
  PrepareProcess();
  StandardOutput standardOutput;
  std::streambuf* const saved = std::cout.rdbuf(&standardOutput);
  Outcome outcome;
  int failedExit = kExitFailed;
  try {
    outcome = Run(std::vector<std::string>(argv + 1, argv + argc), failedExit);
  } catch (const LibraryMissing& missing) {
    outcome = {failedExit, missing.what()};
  } catch (const std::bad_alloc&) {
    // What was being written is gone with the unwinding.
    outcome = {failedExit, "out of memory: the job needs more memory than the system gives it"};
  }
  outcome = CheckStandardOutput(std::move(outcome), standardOutput, failedExit);
  std::cout.rdbuf(saved);
  if (!outcome.message.empty()) {
    std::cerr << "mojikit-font: " << outcome.message;
    if (outcome.message.back() != '\n') std::cerr << '\n';
  }
  return outcome.exitCode;
}
