// `export` in any of its formats: BDF as written by export_bdf, OTB by our own
// writer, PCF through Debian's bdftopcf given that BDF.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fonttool/command_line.h"
#include "fonttool/outcome.h"

namespace mojikit {

enum class ExportFormat { Bdf, Otb, Pcf };

// --format when given, else the suffix of -o (.otb, .pcf; anything else is BDF).
Expected<ExportFormat> ChooseExportFormat(const Invocation& call);

// True when both name one existing file (through a link or another path).
bool SameFile(const std::string& a, const std::string& b);

// Runs `argv` (looked up in PATH, no shell) with `input` as its standard input
// and its standard output written to `output` through a temporary file in
// that folder; `package` is the Debian package to name when it is missing.
// Nothing is left at `output` unless the program succeeds.
Status RunFilterProgram(const std::vector<std::string>& argv, const std::string& input,
                        const std::string& output, const std::string& package);
// The same with the input written by `writeInput` (false when it could not
// write it all); the program is run only when `inputReady()` then says
// nothing against the input.
Status RunFilterProgram(const std::vector<std::string>& argv,
                        const std::function<bool(int)>& writeInput,
                        const std::function<Status()>& inputReady, const std::string& output,
                        const std::string& package);

Outcome RunExportAnyFormat(const Invocation& call, std::ostream& report);

}  // namespace mojikit
