/*
 * Parses the command line, acts on the outcome and turns the way the run ends into an exit code.
 * That code reaches Run as an ExitRequest, after which the terminal is restored.
 */
#include "cli/mojikit_main.h"

#include <exception>
#include <new>

#include "cli/options.h"
#include "cli/run_sequence.h"
#include "cli/usage_screens.h"
#include "core/console.h"
#include "core/run_state.h"

namespace mojikit {
namespace {

[[noreturn]] void Start(RunState& run, ParseOutcome parsed) {
  // The cases without a break rely on their calls not returning.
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
  RunSequence(run);
}

template <typename ParseFunction>
int Run(Platform& platform, ParseFunction parse, const std::string& backupSuffix) {
  // Stays as it is when memory runs out, as that handler sets no code.
  int code = kExitError;
  try {
    RunState run(platform);
    run.backupSuffix = backupSuffix;
    try {
      // The parser is called inside this try, so running out of memory while parsing is reported
      // too.
      Start(run, parse());
    } catch (const std::bad_alloc&) {
      platform.Teletype(DosErrorMessage(kDosNotEnoughMemory), OutputStream::Error);
    }
  } catch (const ExitRequest& exit) {
    code = exit.code;
  }
  platform.Restore();
  return code;
}

}  // namespace

int RunMojikit(Platform& platform, std::string_view tail, const std::string& backupSuffix) {
  return Run(
      platform, [&] { return ParseCommandLine(tail); }, backupSuffix);
}

int RunMojikit(Platform& platform, const std::vector<std::string>& arguments,
               const std::string& backupSuffix) {
  return Run(
      platform, [&] { return ParseArguments(arguments, platform); }, backupSuffix);
}

}  // namespace mojikit
