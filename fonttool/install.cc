/*
 * Installs fonts into a folder of the tool's own and removes them again by family name. RunInstall
 * first turns its operands into a plan, in which fonts of the tool that share a family and style
 * become one TrueType file, and then carries the plan out. A font with bitmaps only also gets a
 * fontconfig rule that accepts its family. RunUninstall finds the fonts by the names inside the
 * files and the rules by a file name derived from the family, so both commands must derive that
 * name alike. Each ends by running fc-cache on the font root.
 */
#include "fonttool/install.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "fonttool/export_sfnt.h"
#include "fonttool/font_file.h"
#include "fonttool/jis_unicode.h"
#include "fonttool/markup_text.h"
#include "fonttool/sfnt_names.h"
#include "fonttool/source_font.h"

extern char** environ;

namespace mojikit {
namespace {

// A folder apart from other fonts: uninstall searches here and nowhere else, and so leaves fonts
// put elsewhere alone.
constexpr const char* kOurFolder = "mojikit";
constexpr const char* kRulePrefix = "60-mojikit-";
constexpr const char* kFcCache = "fc-cache";
constexpr mode_t kUserFolderMode = 0700;  // as the XDG base directory rules ask
constexpr mode_t kSystemFolderMode = 0755;

// False for null, empty and relative paths, so UserPlaces treats all three as not set.
bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Changes ASCII letters only, whatever the locale; the bytes of a Japanese name pass through as
// they are.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Every missing folder on the way to `path`.
Status MakeFolders(const std::string& path, mode_t mode) {
  // The search starts at 1 to step over the leading slash. "/a/b" makes "/a" and then, when no
  // slash is left, "/a/b" itself. Folders that exist keep their mode.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) {
      return "cannot make the folder '" + folder + "': " + std::strerror(errno);
    }
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  // EEXIST above is also what a plain file of that name gives, so the end of the path is checked
  // to be a folder.
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "'" + path + "' is no folder";
  return {};
}

// Install and uninstall both come here for the name; a change to it would leave rules already
// written unfound.
std::string RulePath(const InstallPlaces& places, const std::string& family) {
  return places.rules + "/" + kRulePrefix + FamilyFileName(family) + ".conf";
}

// fc-cache on the font folder, run without a shell; its output goes to
// standard error, so that standard output holds only the family names.
Status RunFcCache(const std::string& folder) {
  std::vector<std::string> argv = {kFcCache, folder};
  std::vector<char*> args;
  // The pointers go into the strings of argv, which must not change or go away before the spawn.
  for (std::string& a : argv) args.push_back(a.data());
  // The argument list has to end in a null pointer.
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output is made a copy of its standard error.
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, kFcCache, &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself; errno is not the place to look.
  if (error == ENOENT) return "fc-cache is not installed: install the Debian package fontconfig";
  if (error != 0) return std::string("cannot run fc-cache: ") + std::strerror(error);
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so it is taken up again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::string("cannot wait for fc-cache: ") + std::strerror(errno);
  }
  // A child ended by a signal counts as failed, as does one with an exit code other than 0.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  return "fc-cache failed on '" + folder + "'";
}

// Keeps the order in which the families first came, and each name once.
void Record(const std::string& family, std::vector<std::string>& families) {
  if (std::find(families.begin(), families.end(), family) == families.end()) {
    families.push_back(family);
  }
}

// One file to install: any font FreeType reads, taken as it is, or the fonts
// of mojikit of one family and style (one a box), made into TrueType with
// their strikes.
struct Planned {
  // For made fonts also the key: sources with the same target go into one file.
  std::string target;
  std::string family;
  std::string style;
  std::vector<std::string> sources;
  // boxes[i] belongs to sources[i], so the two must grow together. Empty for a font taken as it
  // is.
  std::vector<uint16_t> boxes;  // of the fonts of mojikit, one a source
  std::vector<uint8_t> bytes;   // of a font taken as it is
  // True when the file is built from fonts of the tool, false when bytes is written unchanged.
  bool made = false;
  // False calls for an accept rule. Made fonts keep the default and get none.
  bool scalable = true;
};

// Adds one font to the plan, or joins it to an entry already there, and writes nothing. FreeType
// is asked first; what it cannot name is tried as a font of the tool, so the error for a file that
// is neither carries the reason of the second try.
Status Plan(const std::string& path, const InstallPlaces& places, const JisUnicode& jis,
            std::vector<Planned>& plan) {
  Expected<std::vector<uint8_t>> bytes = ReadFileBytes(path, kMaxSourceFontBytes);
  if (!bytes.ok()) return bytes.error();
  if (const std::optional<FontNames> names = ReadFontNames(bytes.value())) {
    Planned copy;
    copy.target = places.fonts + "/" + FamilyFileName(names->family) + "-" +
                  FamilyFileName(names->style) + names->suffix;
    copy.family = names->family;
    copy.style = names->style;
    copy.sources = {path};
    // The bytes go along in the plan, so the file written is the one whose names were read.
    copy.bytes = std::move(bytes).value();
    copy.scalable = names->scalable;
    plan.push_back(std::move(copy));
    return {};
  }
  const Expected<FontImage> font = LoadFont(path);
  if (!font.ok()) {
    return "'" + path + "' is neither a font FreeType reads nor one of mojikit: " + font.error();
  }
  const SfntNames names = DefaultNames(font.value(), jis, path);
  const std::string target = places.fonts + "/" + FamilyFileName(names.family) + "-" +
                             FamilyFileName(names.style) + ".ttf";
  const uint16_t box = font.value().Width();
  // Two fonts of one family and style with boxes of 16 and 24 dots end up as two sources of one
  // entry. A second one of 24 dots is refused, naming both files.
  for (Planned& p : plan) {
    if (!p.made || p.target != target) continue;
    for (size_t i = 0; i < p.sources.size(); ++i) {
      if (p.boxes[i] == box) {
        return "'" + p.sources[i] + "' and '" + path + "' are both " + p.family + " " + p.style +
               " of " + std::to_string(box) +
               " dots: one would replace the other (give one a name of its own)";
      }
    }
    p.sources.push_back(path);
    p.boxes.push_back(box);
    return {};
  }
  Planned made;
  made.target = target;
  made.family = names.family;
  made.style = names.style;
  made.sources = {path};
  made.boxes = {box};
  made.made = true;
  plan.push_back(std::move(made));
  return {};
}

// Carries out one entry. The folder is made here, after all operands have been planned, so a bad
// operand leaves no empty folder behind.
Status Install(const Planned& p, const InstallPlaces& places, mode_t folderMode,
               std::ostream& report) {
  if (Status why = MakeFolders(places.fonts, folderMode); !why.empty()) return why;
  if (p.made) {
    SfntRequest request;
    // Made fonts go on as paths, while a copied font is written from the bytes in the plan.
    request.fonts = p.sources;
    request.output = p.target;
    request.format = SfntFormat::Ttf;
    if (const Outcome made = ExportSfnt(request, report); made.exitCode != kExitDone) {
      return made.message;
    }
  } else if (Status why = WriteFileAtomically(
                 p.target, {reinterpret_cast<const char*>(p.bytes.data()), p.bytes.size()});
             !why.empty()) {
    return why;
  }
  for (const std::string& source : p.sources) {
    report << "installed '" << source << "' as " << p.family << " " << p.style << ": " << p.target
           << "\n";
  }
  // The rule follows the font: if it cannot be written, the font is already in place and the error
  // is returned.
  if (!p.scalable) {
    const std::string rule = RulePath(places, p.family);
    if (Status why = MakeFolders(places.rules, folderMode); !why.empty()) return why;
    if (Status why = WriteFileAtomically(rule, AcceptRule(p.family)); !why.empty()) return why;
    report << "  bitmaps only: " << rule << " accepts the family where a rule rejects bitmaps\n";
  }
  return {};
}

// Our fonts of `family` (named in any case), by their paths.
std::vector<std::string> InstalledFonts(const InstallPlaces& places, const std::string& family,
                                        std::vector<std::string>& families) {
  std::vector<std::string> paths;
  DIR* folder = opendir(places.fonts.c_str());
  // A folder that is not there is no error: nothing is installed.
  if (folder == nullptr) return paths;
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;  // also the temporaries being written
    const std::string path = places.fonts + "/" + entry->d_name;
    struct stat st {};
    // lstat does not follow links, so a link in the folder is passed over even when it leads to a
    // font.
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const Expected<std::vector<uint8_t>> bytes = ReadFileBytes(path, kMaxSourceFontBytes);
    // A file that cannot be read or named is passed over, and uninstall leaves it where it is.
    if (!bytes.ok()) continue;
    const std::optional<FontNames> names = ReadFontNames(bytes.value());
    if (!names || Lower(names->family) != Lower(family)) continue;
    paths.push_back(path);
    if (std::find(families.begin(), families.end(), names->family) == families.end()) {
      families.push_back(names->family);
    }
  }
  closedir(folder);
  // readdir gives no set order; sorting makes the report the same from run to run.
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

// HOME is needed only when one of the other two is missing or relative. With home "/home/u",
// dataHome "/d" and no configHome, the fonts go to "/d/fonts/mojikit" and the rules to
// "/home/u/.config/fontconfig/conf.d".
Expected<InstallPlaces> UserPlaces(const char* home, const char* dataHome, const char* configHome) {
  const bool haveHome = Absolute(home);
  if (!haveHome && (!Absolute(dataHome) || !Absolute(configHome))) {
    return Expected<InstallPlaces>::Failure(
        "HOME is not set to a folder: the user's font folder cannot be found");
  }
  const std::string data =
      Absolute(dataHome) ? std::string(dataHome) : std::string(home) + "/.local/share";
  const std::string config =
      Absolute(configHome) ? std::string(configHome) : std::string(home) + "/.config";
  return InstallPlaces{data + "/fonts", data + "/fonts/" + kOurFolder,
                       config + "/fontconfig/conf.d"};
}

InstallPlaces SystemPlaces() {
  return {"/usr/local/share/fonts", std::string("/usr/local/share/fonts/") + kOurFolder,
          "/etc/fonts/conf.d"};
}

// Makes a file name of ASCII letters, digits, "-" and "_", so no slash or dot from a font can lead
// out of the folder. "Foo Bar" becomes "FooBar_" and eight hex digits, which keeps it apart from a
// family really called "FooBar". A name all in kanji leaves just the digits.
std::string FamilyFileName(const std::string& family) {
  std::string name;
  for (const char c : family) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
    if (kept) name += c;
  }
  constexpr size_t kLongest = 64;
  // A name that needed no change and is not too long stays as it is, without digits.
  if (name == family && !name.empty() && name.size() <= kLongest) return name;
  // FNV-1a: short, and the same on every machine.
  uint32_t hash = 2166136261u;
  // Taken over the whole family name, so names that differ in dropped characters or after the 64th
  // still get different digits, barring a chance collision.
  for (const char c : family) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", hash);
  return name.substr(0, kLongest) + (name.empty() ? "" : "_") + hex;
}

// The family enters the XML twice and goes through MarkupText both times, since a bare "&" or "<"
// in a name would break the file. An acceptfont pattern wins over a rejectfont one in fontconfig.
std::string AcceptRule(const std::string& family) {
  return "<?xml version=\"1.0\"?>\n"
         "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
         "<!-- Written by mojikit-font install; mojikit-font uninstall removes it. -->\n"
         "<fontconfig>\n"
         "  <description>Accept the bitmap font " +
         MarkupText(family) +
         "</description>\n"
         "  <selectfont>\n"
         "    <acceptfont>\n"
         "      <pattern><patelt name=\"family\"><string>" +
         MarkupText(family) +
         "</string></patelt></pattern>\n"
         "    </acceptfont>\n"
         "  </selectfont>\n"
         "</fontconfig>\n";
}

Outcome RunInstall(const Invocation& call, const InstallPlaces& places, std::ostream& out,
                   std::ostream& report) {
  const Expected<JisUnicode> jis = JisUnicode::Load();
  if (!jis.ok()) return Outcome::Failed(jis.error());
  const mode_t folderMode = call.system ? kSystemFolderMode : kUserFolderMode;
  // Every font read before anything is written.
  std::vector<Planned> plan;
  for (const std::string& path : call.operands) {
    if (Status why = Plan(path, places, jis.value(), plan); !why.empty()) {
      return Outcome::Failed(why);
    }
  }
  std::vector<std::string> families;
  // A failure partway leaves the fonts before it installed, and fc-cache is then not run.
  for (const Planned& p : plan) {
    if (Status why = Install(p, places, folderMode, report); !why.empty()) {
      return Outcome::Failed(why);
    }
    Record(p.family, families);
  }
  // Run on the root above our folder.
  if (Status why = RunFcCache(places.fontRoot); !why.empty()) {
    return Outcome::Failed("the fonts are in place, but " + why);
  }
  // The names come last, so a caller that reads standard output gets none from a failed run.
  for (const std::string& family : families) out << family << "\n";
  return Outcome::Done();
}

Outcome RunUninstall(const Invocation& call, const InstallPlaces& places, std::ostream& report) {
  const std::string& family = call.operands[0];
  std::vector<std::string> families;
  const std::vector<std::string> paths = InstalledFonts(places, family, families);
  if (std::find(families.begin(), families.end(), family) == families.end()) {
    families.push_back(family);  // a rule left behind by fonts removed by hand
  }
  struct stat st {};
  // Fails only when there is neither a font nor a rule; a rule alone is enough to go on and clear
  // it away.
  if (paths.empty() && stat(RulePath(places, family).c_str(), &st) != 0) {
    return Outcome::Failed("no font of the family '" + family + "' is installed in '" +
                           places.fonts + "'");
  }
  // Fonts go before rules. A run that stops in between leaves the rule, which a later run still
  // finds when given the family in the same spelling.
  for (const std::string& path : paths) {
    if (unlink(path.c_str()) != 0) {
      return Outcome::Failed("cannot remove '" + path + "': " + std::strerror(errno));
    }
    report << "removed " << path << "\n";
  }
  for (const std::string& name : families) {
    const std::string rule = RulePath(places, name);
    if (unlink(rule.c_str()) == 0) {
      report << "removed " << rule << "\n";
    } else if (errno != ENOENT) {
      // A missing rule is the usual case for scalable fonts and no error.
      return Outcome::Failed("cannot remove '" + rule + "': " + std::strerror(errno));
    }
  }
  // The result is not looked at: rmdir refuses a folder that still holds other fonts, and it is
  // meant to stay then.
  rmdir(places.fonts.c_str());  // when it is empty now
  if (Status why = RunFcCache(places.fontRoot); !why.empty()) {
    return Outcome::Failed("the fonts are removed, but " + why);
  }
  return Outcome::Done();
}

}  // namespace mojikit
