#include "cli/mojikit_main.h"

#include <exception>
#include <new>

#include "cli/options.h"
#include "cli/run_sequence.h"
#include "cli/usage_screens.h"
#include "core/console.h"
#include "core/run_state.h"
#include "editor/editor.h"

namespace mojikit {
namespace {

[[noreturn]] void Start(RunState& run, std::string_view tail) {
  ParseOutcome parsed = ParseCommandLine(tail);
  switch (parsed.kind) {
    case ParseOutcome::Kind::UsageScreen1:
      ExitWithMessage(run, BannerText() + UsageScreen1());
    case ParseOutcome::Kind::UsageScreen2:
      ExitWithMessage(run, UsageScreen2());
    case ParseOutcome::Kind::Refused:
      FailWithMessage(run, parsed.message);
    case ParseOutcome::Kind::Run:
      break;
  }
  run.options = std::move(parsed.options);
  RunSequence(run, &RunEditor);
}

}  // namespace

int RunMojikit(Platform& platform, std::string_view tail, const std::string& backupSuffix) {
  int code = kExitError;
  try {
    RunState run(platform);
    run.backupSuffix = backupSuffix;
    try {
      Start(run, tail);
    } catch (const std::bad_alloc&) {
      platform.Teletype(DosErrorMessage(kDosNotEnoughMemory), OutputStream::Error);
    }
  } catch (const ExitRequest& exit) {
    code = exit.code;
  }
  platform.Restore();
  return code;
}

std::string CommandTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  tail += '\r';
  return tail;
}

}  // namespace mojikit
