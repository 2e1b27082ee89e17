// mojikit-font: the fonts of mojikit among today's font formats.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "fonttool/command_line.h"
#include "fonttool/copy.h"
#include "fonttool/diff.h"
#include "fonttool/export_bdf.h"
#include "fonttool/export_formats.h"
#include "fonttool/font_file.h"
#include "fonttool/glyph_images.h"
#include "fonttool/import.h"
#include "fonttool/info.h"
#include "fonttool/outcome.h"
#include "fonttool/preview.h"
#include "fonttool/render.h"
#include "fonttool/show.h"
#include "fonttool/terminal_width.h"

namespace {

using namespace mojikit;

Outcome Dispatch(const Invocation& call) {
  switch (call.subcommand) {
    case Subcommand::Info:
      return RunInfo(call, std::cout);
    case Subcommand::Show: {
      TerminalWidth terminal(STDOUT_FILENO, std::getenv("TERM"));
      return RunShow(call, std::cout, terminal);
    }
    case Subcommand::Render:
      return RunRender(call, std::cerr);
    case Subcommand::Import:
      return RunImport(call, std::cerr);
    case Subcommand::Export:
      return call.imageFormat ? RunExportImages(call, std::cerr)
                              : RunExportAnyFormat(call, std::cerr);
    case Subcommand::Diff:
      return RunDiff(call, std::cout);
    case Subcommand::Preview:
      return RunPreview(call, std::cerr);
    case Subcommand::ImportGlyphs:
      return RunImportGlyphs(call, std::cerr);
    case Subcommand::Copy:
      return RunCopy(call, std::cerr);
  }
  return Outcome::WrongCall("unknown subcommand");
}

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
  const Invocation& call = parsed.invocation;
  // export, preview and diff --png say it in their own words.
  const bool ownCheck = call.subcommand == Subcommand::Export ||
                        call.subcommand == Subcommand::Preview ||
                        call.subcommand == Subcommand::Diff;
  if (!ownCheck) {
    if (Status why = RefuseOutputOverInputs(call.output, call.operands); !why.empty()) {
      return Outcome::Failed(why);
    }
  }
  return Dispatch(call);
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
