/*
 * Chooses the export format and produces OTB and PCF, leaving BDF to RunExport. For PCF the BDF
 * text is first written to a file in memory, which becomes the standard input of bdftopcf, while
 * the program's standard output goes straight into the temporary file behind the output path. Both
 * exporters choose their glyphs and ask the font for read errors before they create any output,
 * and the output is committed only after the steps before it have succeeded.
 */
#include "fonttool/export_formats.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "fonttool/export_bdf.h"
#include "fonttool/export_otb.h"
#include "fonttool/font_file.h"
#include "fonttool/jis_unicode.h"

// POSIX leaves this declaration to the program; Spawn passes it on so that the child gets the same
// environment as this process.
extern char** environ;

namespace mojikit {
namespace {

constexpr const char* kBdfToPcf = "bdftopcf";
constexpr const char* kBdfToPcfPackage = "xfonts-utils";

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The length test must come first, because the unsigned subtraction would wrap for a text shorter
// than `end`.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string FileStem(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  return base.substr(0, base.find('.'));
}

// write may take only part of the bytes: if 600 of 1000 are accepted, the next call starts at 600.
// An interrupted call is repeated, and a result of 0 counts as failure so the loop cannot spin
// forever.
bool WriteAll(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// An anonymous file in memory holding what `fill` writes to it, read from
// its start; -1 when it cannot be made or written.
int MemoryFile(const std::function<bool(int)>& fill) {
  const int fd = memfd_create("mojikit-font-input", MFD_CLOEXEC);
  if (fd < 0) return -1;
  // The child shares this descriptor's file offset, so without the rewind it would start at the
  // end and read nothing.
  if (!fill(fd) || lseek(fd, 0, SEEK_SET) != 0) {
    // close can overwrite errno, which RunFilterProgram still needs for its message.
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// The program's exit: empty when it ran and ended with 0.
Status Spawn(const std::vector<std::string>& argv, int in, int out, const std::string& package) {
  // These pointers lead into the strings of `argv`, which must stay unchanged until the program is
  // started. `argv` needs at least the program name, and the list must end with a null pointer.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 do not carry the close-on-exec flag, so the child keeps them as its
  // standard input and output. Standard error is not redirected, so the program's own messages
  // still reach the user.
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  pid_t pid = 0;
  // posix_spawnp returns its error number instead of setting errno.
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error == ENOENT) {
    return argv[0] + " is not installed: install the Debian package " + package;
  }
  if (error != 0) return "cannot run " + argv[0] + ": " + std::strerror(error);
  int status = 0;
  // A signal can interrupt the wait while the child is still running, so only other errors end it.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return "cannot wait for " + argv[0] + ": " + std::strerror(errno);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  // waitpid was called without options, so the child has ended, either by a signal or with the
  // nonzero exit code reported below.
  if (WIFSIGNALED(status))
    return argv[0] + " was ended by signal " + std::to_string(WTERMSIG(status));
  return argv[0] + " failed with exit code " + std::to_string(WEXITSTATUS(status));
}

Outcome ExportOtb(const Invocation& call, const FontImage& font, const JisUnicode& jis,
                  std::ostream& report) {
  const OtbWriter writer(font, jis, FileStem(call.operands[0]));
  const OtbFont& otb = writer.counts();
  if (Status why = font.ReadError(); !why.empty()) return Outcome::Failed(why);
  if (otb.glyphs == 0) return Outcome::Failed("'" + call.operands[0] + "' has no glyph to export");
  Expected<AtomicFile> file = AtomicFile::Create(call.output);
  if (!file.ok()) return Outcome::Failed(file.error());
  int writeError = 0;
  writer.Write([&](std::span<const uint8_t> piece) {
    if (writeError == 0 &&
        std::fwrite(piece.data(), 1, piece.size(), file.value().stream()) != piece.size()) {
      writeError = errno;
    }
  });
  if (writeError != 0) {
    return Outcome::Failed("cannot write '" + call.output + "': " + std::strerror(writeError));
  }
  if (Status why = file.value().Commit(); !why.empty()) return Outcome::Failed(why);
  report << call.output << ": " << otb.glyphs << " glyphs, Unicode codes, one " << font.Width()
         << "-pixel strike\n";
  if (otb.leftOut > 0) {
    report << "  " << otb.leftOut << " glyphs with ink have no Unicode character: left out\n";
  }
  if (otb.paperCells > 0) {
    report << "  " << otb.paperCells
           << " characters have a glyph of paper only: left out, for other fonts to fill\n";
  }
  return Outcome::Done();
}

Outcome ExportPcf(const Invocation& call, const FontImage& font, const JisUnicode& jis,
                  std::ostream& report) {
  // Without --encoding a PCF is coded by Unicode, whatever unicodeEncoding holds; RunExport takes
  // that field as it stands.
  const bool unicode = call.encodingGiven ? call.unicodeEncoding : true;
  const BdfWriter bdf(font, jis, unicode, FileStem(call.operands[0]));
  if (Status why = font.ReadError(); !why.empty()) return Outcome::Failed(why);
  if (bdf.glyphs() == 0) {
    return Outcome::Failed("'" + call.operands[0] + "' has no glyph to export");
  }
  const Status why = RunFilterProgram(
      {kBdfToPcf},
      [&](int fd) {
        bool written = true;
        // After a failed piece the && skips WriteAll for the rest, and the false result keeps
        // bdftopcf from being started.
        bdf.Write([&](std::string_view piece) { written = written && WriteAll(fd, piece); });
        return written;
      },
      [&font] { return font.ReadError(); }, call.output, kBdfToPcfPackage);
  if (!why.empty()) return Outcome::Failed(why);
  report << call.output << ": " << bdf.glyphs() << " glyphs, "
         << (unicode ? "Unicode" : "JIS X 0208") << " codes\n";
  if (bdf.leftOut() > 0) {
    report << "  " << bdf.leftOut() << " glyphs with ink have no code in that encoding: left out\n";
  }
  return Outcome::Done();
}

}  // namespace

// An explicit format wins over the suffix: --format bdf with -o x.otb gives BDF. Both are compared
// in lower case, so "X.PCF" is recognised, while the error quotes the format as it was typed.
Expected<ExportFormat> ChooseExportFormat(const Invocation& call) {
  const std::string format = Lower(call.format);
  const std::string output = Lower(call.output);
  if (format == "otb" || (format.empty() && EndsWith(output, ".otb"))) return ExportFormat::Otb;
  if (format == "pcf" || (format.empty() && EndsWith(output, ".pcf"))) return ExportFormat::Pcf;
  if (format == "bdf" || format.empty()) return ExportFormat::Bdf;
  return Expected<ExportFormat>::Failure("unknown export format '" + call.format +
                                         "': bdf, otb, pcf, png or pbm");
}

// Inode numbers are unique only within one device, so both values must match. When either path
// cannot be examined, as with an output that does not exist yet, the answer is false.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The text is complete from the start, so the readiness check returns an empty status, which means
// go ahead.
Status RunFilterProgram(const std::vector<std::string>& argv, const std::string& input,
                        const std::string& output, const std::string& package) {
  return RunFilterProgram(
      argv, [&input](int fd) { return WriteAll(fd, input); }, [] { return Status(); }, output,
      package);
}

Status RunFilterProgram(const std::vector<std::string>& argv,
                        const std::function<bool(int)>& writeInput,
                        const std::function<Status()>& inputReady, const std::string& output,
                        const std::string& package) {
  // The whole input is written before the program starts, so a failure while producing it is known
  // before anything runs or any output is created.
  const int in = MemoryFile(writeInput);
  if (in < 0)
    return std::string("cannot hold the input of ") + argv[0] + ": " + std::strerror(errno);
  if (Status why = inputReady(); !why.empty()) {
    close(in);
    return why;
  }
  Expected<AtomicFile> file = AtomicFile::Create(output);
  if (!file.ok()) {
    close(in);
    return file.error();
  }
  // The child writes to the descriptor beneath the stream, bypassing its buffer. The descriptor
  // still belongs to `file` and must not be closed here.
  const int out = fileno(file.value().stream());
  const Status why = Spawn(argv, in, out, package);
  // Spawn returns only after waiting for the child, and its message is already built, so closing
  // the input disturbs neither.
  close(in);
  if (!why.empty()) return why;  // the temporary output goes with `file`
  struct stat written {};
  // A program can exit with 0 and still produce nothing; stopping before Commit keeps an empty
  // file from being put at `output`.
  if (fstat(out, &written) != 0 || written.st_size == 0) return argv[0] + " wrote nothing";
  return file.value().Commit();
}

Outcome RunExportAnyFormat(const Invocation& call, std::ostream& report) {
  const Expected<ExportFormat> format = ChooseExportFormat(call);
  if (!format.ok()) return Outcome::Failed(format.error());
  // Compared by file identity and not by spelling, so "a.fnt" and "./a.fnt" are caught as one file
  // before anything is opened.
  if (SameFile(call.operands[0], call.output)) {
    return Outcome::Failed("the output '" + call.output + "' is the font being exported");
  }
  // RunExport opens the font and loads the JIS table itself, so BDF leaves before that is done
  // below.
  if (format.value() == ExportFormat::Bdf) return RunExport(call, report);
  // Only an explicit request for JIS is refused; with no --encoding given, an OTB export goes
  // ahead.
  if (format.value() == ExportFormat::Otb && call.encodingGiven && !call.unicodeEncoding) {
    return Outcome::Failed(
        "an OTB font is looked up by Unicode: --encoding jis is for BDF and PCF");
  }
  const Expected<FontImage> font = OpenFont(call.operands[0]);
  if (!font.ok()) return Outcome::Failed(font.error());
  const Expected<JisUnicode> jis = JisUnicode::Load();
  if (!jis.ok()) return Outcome::Failed(jis.error());
  if (format.value() == ExportFormat::Otb)
    return ExportOtb(call, font.value(), jis.value(), report);
  return ExportPcf(call, font.value(), jis.value(), report);
}

}  // namespace mojikit
