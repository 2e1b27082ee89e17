// `export` in any of its formats: BDF as written by export_bdf, OTB, TrueType
// and WOFF2 by export_sfnt, PCF by export_pcf.
#pragma once

#include <ostream>
#include <string>

#include "fonttool/command_line.h"
#include "fonttool/outcome.h"

namespace mojikit {

enum class ExportFormat { Bdf, Otb, Pcf, Ttf, Woff2 };

// --format when given, else the suffix of -o (.otb, .pcf, .ttf, .woff2; anything
// else is BDF).
Expected<ExportFormat> ChooseExportFormat(const Invocation& call);

// True when both name one existing file (through a link or another path).
bool SameFile(const std::string& a, const std::string& b);

Outcome RunExportAnyFormat(const Invocation& call, std::ostream& report);

}  // namespace mojikit
