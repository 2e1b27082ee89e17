// install FONT... [--system], uninstall FAMILY [--system]
#include <cstdlib>

#include "fonttool/command.h"
#include "fonttool/install.h"

namespace mojikit {
namespace {

constexpr std::string_view kInstallHelp =
    "Usage: mojikit-font install FONT... [--system]\n"
    "Puts the fonts where desktop programs find them: a font of mojikit is made\n"
    "into TrueType with its bitmap strike on the way, any other font FreeType\n"
    "reads is copied.\n"
    "A bitmap-only family gets the fontconfig rule that accepts it where Debian's\n"
    "70-no-bitmaps.conf would hide it. Then fc-cache runs, and the family names\n"
    "to use are printed on standard output.\n"
    "  --system  for every user: /usr/local/share/fonts and /etc/fonts/conf.d\n"
    "            (default: $XDG_DATA_HOME/fonts, else ~/.local/share/fonts, and\n"
    "            $XDG_CONFIG_HOME/fontconfig/conf.d, else ~/.config/fontconfig/conf.d)\n";

constexpr std::string_view kUninstallHelp =
    "Usage: mojikit-font uninstall FAMILY [--system]\n"
    "Takes out the fonts of FAMILY that install put in, and their fontconfig rule,\n"
    "then runs fc-cache.\n"
    "  --system  from /usr/local/share/fonts and /etc/fonts/conf.d\n";

// An option of kind None comes with an empty value list, so the setter must not touch it;
// values.front() would be undefined here.
Status SetSystem(const std::vector<std::string>&, Invocation& call) {
  call.system = true;
  return {};
}

// Both commands use this one table and the same Places, so uninstall with the same switch and the
// same environment looks where install wrote.
constexpr OptionEntry kOptions[] = {{"system", 0, ValueKind::None, SetSystem}};

// With --system the environment is not read at all. Otherwise the three variables are handed on as
// getenv returns them, which is a null pointer for one that is not set; a failure to find the
// places comes back as the error of the Expected.
Expected<InstallPlaces> Places(const Invocation& call) {
  if (call.system) return SystemPlaces();
  return UserPlaces(std::getenv("HOME"), std::getenv("XDG_DATA_HOME"),
                    std::getenv("XDG_CONFIG_HOME"));
}

// The places are settled first, so when they cannot be found RunInstall is never entered. Both
// streams are passed on, since the family names belong on standard output apart from the messages.
Outcome Install(const Invocation& call, std::ostream& out, std::ostream& report) {
  const Expected<InstallPlaces> places = Places(call);
  if (!places.ok()) return Outcome::Failed(places.error());
  return RunInstall(call, places.value(), out, report);
}

// Same order as Install, but there is no result to print, so only the report stream is handed on.
Outcome Uninstall(const Invocation& call, std::ostream&, std::ostream& report) {
  const Expected<InstallPlaces> places = Places(call);
  if (!places.ok()) return Outcome::Failed(places.error());
  return RunUninstall(call, places.value(), report);
}

}  // namespace

extern const CommandEntry kInstallCommand{
    .name = "install",
    .summary = "  install FONT...           fonts for desktop programs, found by fontconfig\n",
    .help = kInstallHelp,
    .namesGlyphs = false,
    .minOperands = 1,
    .maxOperands = kManyOperands,
    .operandsWanted = "one font or more",
    .needsOutput = false,
    .writesInPlace = false,
    .options = kOptions,
    .takeOperands = TakeFileOperands,
    .run = Install,
};

// TakeFileOperands suits a family name too, because it counts the operands and stores them without
// opening anything. With exactly one allowed, a name with spaces must be quoted: two bare words
// make two operands and a wrong call.
extern const CommandEntry kUninstallCommand{
    .name = "uninstall",
    .summary = "  uninstall FAMILY          takes out the fonts install put in\n",
    .help = kUninstallHelp,
    .namesGlyphs = false,
    .minOperands = 1,
    .maxOperands = 1,
    .operandsWanted = "one family name",
    .needsOutput = false,
    .writesInPlace = false,
    .options = kOptions,
    .takeOperands = TakeFileOperands,
    .run = Uninstall,
};

}  // namespace mojikit
