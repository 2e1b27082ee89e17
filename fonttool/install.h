// `install` and `uninstall`: fonts put where fontconfig finds them, with the
// rule that lets a bitmap-only family past 70-no-bitmaps.conf, and taken out
// again.
#pragma once

#include <ostream>
#include <string>

#include "fonttool/command_line.h"
#include "fonttool/outcome.h"

namespace mojikit {

// The folders an install writes into, and nothing outside them.
struct InstallPlaces {
  std::string fontRoot;  // the font folder that fc-cache scans
  std::string fonts;     // ours within it
  std::string rules;     // fontconfig's conf.d
};

// The user's places from HOME, XDG_DATA_HOME and XDG_CONFIG_HOME as the
// environment gives them (null when unset); relative ones are ignored, as
// the XDG base directory rules ask.
Expected<InstallPlaces> UserPlaces(const char* home, const char* dataHome, const char* configHome);
InstallPlaces SystemPlaces();

// A family name as part of a file name: ASCII letters, digits, '-' and '_'
// kept, and when anything else was dropped a hash of the whole name added,
// so that two families never share a file.
std::string FamilyFileName(const std::string& family);

// The fontconfig rule that accepts `family` where a rule rejects bitmap fonts.
std::string AcceptRule(const std::string& family);

// The family names go to `out`, one a line; what was written where to `report`.
Outcome RunInstall(const Invocation& call, const InstallPlaces& places, std::ostream& out,
                   std::ostream& report);
Outcome RunUninstall(const Invocation& call, const InstallPlaces& places, std::ostream& report);

}  // namespace mojikit
