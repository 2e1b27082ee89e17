// One mojikit-font import of a decoded fuzz input, as the command line would
// call it: the source written to `folder`, the font written next to it.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fonttool/command_line.h"
#include "fonttool/import.h"
#include "fonttool/outcome.h"
#include "tests/fuzz/fuzz_inputs.h"

namespace mojikit::fuzz {

inline Outcome RunImportInput(const ImportInput& input, const std::filesystem::path& folder) {
  const std::string source = (folder / "source").string();
  const std::string output = (folder / "output.F00").string();
  std::ofstream(source, std::ios::binary)
      .write(reinterpret_cast<const char*>(input.source.data()),
             static_cast<std::streamsize>(input.source.size()));
  std::vector<std::string> args = {"import", source, "-o", output};
  if (input.size) args.insert(args.end(), {"--size", std::to_string(*input.size)});
  if (!input.fullLayout) args.insert(args.end(), {"--layout", "compact"});
  const ParsedCall call = ParseCall(args);
  if (call.kind != ParsedCall::Kind::Run) return Outcome::WrongCall(call.text);
  std::ostringstream report;
  const Outcome outcome = RunImport(call.invocation, report);
  std::filesystem::remove(output);
  return outcome;
}

}  // namespace mojikit::fuzz
