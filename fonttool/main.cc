// mojikit-font: the fonts of mojikit among today's font formats.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "fonttool/command.h"
#include "fonttool/command_line.h"
#include "fonttool/font_file.h"
#include "fonttool/lazy_libraries.h"
#include "fonttool/outcome.h"

namespace {

using namespace mojikit;

Outcome Run(const std::vector<std::string>& args) {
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
  return parsed.command->run(parsed.invocation, std::cout, std::cerr);
}

// A standard descriptor that came closed is opened on /dev/null, so that no
// file written is opened in its place; a file grown past the size limit
// gives a write error instead of ending the process.
void PrepareProcess() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int null = open("/dev/null", O_RDWR);  // the lowest free descriptor: this one
    if (null >= 0 && null != fd) close(null);
  }
  signal(SIGXFSZ, SIG_IGN);
  RemoveTemporariesOnSignals();
}

}  // namespace

int main(int argc, char** argv) {
  PrepareProcess();
  Outcome outcome;
  try {
    outcome = Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const LibraryMissing& missing) {
    outcome = Outcome::Failed(missing.what());
  } catch (const std::bad_alloc&) {
    // What was being written is gone with the unwinding.
    outcome = Outcome::Failed("out of memory: the job needs more memory than the system gives it");
  }
  std::cout.flush();
  if (!outcome.message.empty()) {
    std::cerr << "mojikit-font: " << outcome.message;
    if (outcome.message.back() != '\n') std::cerr << '\n';
  }
  return outcome.exitCode;
}
