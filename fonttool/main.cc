// mojikit-font: the fonts of mojikit among today's font formats.
#include <iostream>
#include <string>
#include <vector>

#include "fonttool/command_line.h"
#include "fonttool/copy.h"
#include "fonttool/diff.h"
#include "fonttool/export_bdf.h"
#include "fonttool/export_formats.h"
#include "fonttool/glyph_images.h"
#include "fonttool/import.h"
#include "fonttool/info.h"
#include "fonttool/outcome.h"
#include "fonttool/preview.h"
#include "fonttool/render.h"
#include "fonttool/show.h"

namespace {

using namespace mojikit;

Outcome Dispatch(const Invocation& call) {
  switch (call.subcommand) {
    case Subcommand::Info:
      return RunInfo(call, std::cout);
    case Subcommand::Show:
      return RunShow(call, std::cout);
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
  return Dispatch(parsed.invocation);
}

}  // namespace

int main(int argc, char** argv) {
  const Outcome outcome = Run(std::vector<std::string>(argv + 1, argv + argc));
  std::cout.flush();
  if (!outcome.message.empty()) {
    std::cerr << "mojikit-font: " << outcome.message;
    if (outcome.message.back() != '\n') std::cerr << '\n';
  }
  return outcome.exitCode;
}
