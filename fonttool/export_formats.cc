/*
 * Picks the export format from the option or the output name, refuses options that do not suit it
 * and passes the work to the matching exporter. RunExportAnyFormat makes these checks before it
 * opens a font. BDF goes to RunExport and OTB, TrueType and WOFF2 to ExportSfnt, each with the
 * font paths, while for PCF the font and the JIS table are loaded here. PCF output builds on
 * BdfWriter, which chooses the glyphs, and is committed only after reads and writes are found free
 * of errors.
 */
#include "fonttool/export_formats.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

#include "fonttool/export_bdf.h"
#include "fonttool/export_pcf.h"
#include "fonttool/export_sfnt.h"
#include "fonttool/font_file.h"
#include "fonttool/jis_unicode.h"

namespace mojikit {
namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The length is compared first, as the subtraction would wrap for a text shorter than the ending.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string FileStem(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  return base.substr(0, base.find('.'));
}

// Whatever is neither Otb nor Ttf becomes WOFF2 here, so the caller must have dealt with BDF and
// PCF before.
Outcome ExportSfntFormat(const Invocation& call, ExportFormat format, std::ostream& report) {
  SfntRequest request;
  request.fonts = call.operands;
  request.output = call.output;
  request.format = format == ExportFormat::Otb   ? SfntFormat::Otb
                   : format == ExportFormat::Ttf ? SfntFormat::Ttf
                                                 : SfntFormat::Woff2;
  request.strike = !call.noStrike;
  request.names = call.names;
  return ExportSfnt(request, report);
}

Outcome ExportPcf(const Invocation& call, const FontImage& font, const JisUnicode& jis,
                  std::ostream& report) {
  // PCF is encoded by Unicode unless an encoding was asked for, whatever unicodeEncoding holds by
  // default.
  const bool unicode = call.encodingGiven ? call.unicodeEncoding : true;
  const BdfWriter bdf(font, jis, unicode, FileStem(call.operands[0]));
  const PcfWriter pcf(font, bdf);
  // Checked ahead of the count, so that a font that cannot be read is not reported as one without
  // glyphs.
  if (Status why = font.ReadError(); !why.empty()) return Outcome::Failed(why);
  if (pcf.glyphs() == 0) {
    return Outcome::Failed("'" + call.operands[0] + "' has no glyph to export");
  }
  Expected<AtomicFile> file = AtomicFile::Create(call.output);
  if (!file.ok()) return Outcome::Failed(file.error());
  int writeError = 0;
  pcf.Write([&](std::span<const uint8_t> piece) {
    // Once a write fails, later pieces are skipped and the first errno is kept for the message.
    if (writeError == 0 &&
        std::fwrite(piece.data(), 1, piece.size(), file.value().stream()) != piece.size()) {
      writeError = errno;
    }
  });
  // A glyph that could not be read would have gone out as paper.
  if (Status why = font.ReadError(); !why.empty()) return Outcome::Failed(why);
  if (writeError != 0) {
    return Outcome::Failed("cannot write '" + call.output + "': " + std::strerror(writeError));
  }
  if (Status why = file.value().Commit(); !why.empty()) return Outcome::Failed(why);
  report << call.output << ": " << pcf.glyphs() << " glyphs, "
         << (unicode ? "Unicode" : "JIS X 0208") << " codes\n";
  // Adds the glyphs BdfWriter found no code for to those PcfWriter reports as left out itself.
  if (const uint32_t leftOut = bdf.leftOut() + pcf.leftOut(); leftOut > 0) {
    report << "  " << leftOut << " glyphs with ink have no code in that encoding: left out\n";
  }
  return Outcome::Done();
}

}  // namespace

// A format given outranks the ending: "bdf" with the output "a.ttf" gives BDF. Without one the
// ending decides, and an ending not known here means BDF. Case is ignored in both.
Expected<ExportFormat> ChooseExportFormat(const Invocation& call) {
  const std::string format = Lower(call.format);
  const std::string output = Lower(call.output);
  if (format == "otb" || (format.empty() && EndsWith(output, ".otb"))) return ExportFormat::Otb;
  if (format == "pcf" || (format.empty() && EndsWith(output, ".pcf"))) return ExportFormat::Pcf;
  if (format == "ttf" || (format.empty() && EndsWith(output, ".ttf"))) return ExportFormat::Ttf;
  if (format == "woff2" || (format.empty() && EndsWith(output, ".woff2"))) {
    return ExportFormat::Woff2;
  }
  if (format == "bdf" || format.empty()) return ExportFormat::Bdf;
  return Expected<ExportFormat>::Failure("unknown export format '" + call.format +
                                         "': bdf, otb, pcf, ttf, woff2, png or pbm");
}

// Compares device and inode, so a link or another spelling of the path is still recognised. If
// either file does not exist the answer is false, which lets a new output file pass.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

Outcome RunExportAnyFormat(const Invocation& call, std::ostream& report) {
  const Expected<ExportFormat> format = ChooseExportFormat(call);
  if (!format.ok()) return Outcome::Failed(format.error());
  // Every font is checked, since several can go into one output.
  for (const std::string& font : call.operands) {
    if (SameFile(font, call.output)) {
      return Outcome::Failed("the output '" + call.output + "' is the font being exported");
    }
  }
  const bool sfnt = format.value() != ExportFormat::Bdf && format.value() != ExportFormat::Pcf;
  if (!sfnt && call.operands.size() > 1) {
    return Outcome::Failed("several fonts go into one OTB, TrueType or WOFF2 file only");
  }
  const SfntNameChoices& n = call.names;
  if (!sfnt && (call.noStrike || n.family || n.style || n.version || n.copyright || n.license ||
                n.licenseUrl || n.vendor)) {
    return Outcome::Failed("--no-strike and the names are for OTB, TrueType and WOFF2");
  }
  if (format.value() == ExportFormat::Bdf) return RunExport(call, report);
  // An encoding of JIS is refused only when it was asked for; unicodeEncoding alone cannot tell
  // that from a default.
  if (sfnt && call.encodingGiven && !call.unicodeEncoding) {
    return Outcome::Failed(
        "an OTB, TrueType or WOFF2 font is looked up by Unicode: --encoding jis is for BDF and "
        "PCF");
  }
  if (sfnt) return ExportSfntFormat(call, format.value(), report);
  // Only PCF gets this far, and with a single font, since several were refused above.
  const Expected<FontImage> font = OpenFont(call.operands[0]);
  if (!font.ok()) return Outcome::Failed(font.error());
  const Expected<JisUnicode> jis = JisUnicode::Load();
  if (!jis.ok()) return Outcome::Failed(jis.error());
  return ExportPcf(call, font.value(), jis.value(), report);
}

}  // namespace mojikit
