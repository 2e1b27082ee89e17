/*
 * Carries glyphs out of a font into PNG or PBM files and back in, with the JIS code in the file
 * name as the link between image and glyph. Export picks a span, encodes every image in memory and
 * then hands them all to WriteImageFolder. Import collects the files, checks each header against
 * the font's box, reads the pixels into an InkImage, packs them with SetGlyph and writes the
 * changed glyphs once at the end. Polarity differs between the two forms: true in an InkImage is
 * ink, while a set bit in the glyph bytes is paper.
 */
#include "fonttool/glyph_images.h"

#include <dirent.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "fonttool/glyph_codes.h"
#include "fonttool/glyph_lookup.h"
#include "fonttool/in_place.h"
#include "fonttool/jis_unicode.h"
#include "fonttool/png_writer.h"
#include "platform/posix/file_safety.h"

namespace mojikit {
namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kMaxImageSide = 1 << 14;  // far above any box; keeps a bad header from
                                             // asking for gigabytes
constexpr uint8_t kOpaque = 128;             // alpha from which a PNG pixel counts
// The largest image file taken: a glyph of the largest box in the plainest
// netpbm form, a few bytes a pixel, with room for comments.
constexpr uint64_t kMaxImageFileBytes = uint64_t{1} << 20;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string Hex4(uint16_t code) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", code);
  return text;
}

Expected<InkImage> Failure(const std::string& why) { return Expected<InkImage>::Failure(why); }

// Zero is refused as well, so the pixel buffers are never empty. At the limit width times height
// is 2^28, which still fits 32 bits.
bool SizeIsSane(uint32_t width, uint32_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

Expected<InkImage> ReadPng(std::span<const uint8_t> bytes, uint8_t threshold,
                           const std::string& name) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // This call reads only the header, so the size can be judged before a pixel buffer is allocated.
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    const std::string why = image.message;
    png_image_free(&image);
    return Failure(Quoted(name) + " is a damaged PNG image: " + why);
  }
  if (!SizeIsSane(image.width, image.height)) {
    // libpng holds its read state from the begin call on. The finish call releases it, so a return
    // before that has to free it here.
    png_image_free(&image);
    return Failure(Quoted(name) + " is too large for a glyph image");
  }
  // libpng converts whatever the file holds to two bytes a pixel, grey then alpha: pixel i has its
  // grey at 2i and its alpha at 2i + 1.
  image.format = PNG_FORMAT_GA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A stride of 0 means rows packed without gaps, as the loop below expects. No background is
  // needed, because alpha is kept in the output.
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    const std::string why = image.message;
    png_image_free(&image);
    return Failure(Quoted(name) + " is a damaged PNG image: " + why);
  }
  InkImage ink{image.width, image.height, {}};
  ink.ink.resize(size_t{ink.width} * ink.height);
  for (size_t i = 0; i < ink.ink.size(); ++i) {
    // With a threshold of 128, an opaque grey 127 is ink and 128 is paper. A pixel with alpha
    // below 128 is paper however dark it is.
    ink.ink[i] = pixels[2 * i + 1] >= kOpaque && pixels[2 * i] < threshold;
  }
  return ink;
}

// The fields of a netpbm header and its plain pixels: numbers between blanks and comments.
struct PnmReader {
  std::span<const uint8_t> bytes;
  // Starts after the two characters of the magic number, such as P4.
  size_t at = 2;

  void SkipBlanks() {
    while (at < bytes.size()) {
      // Stops on the newline itself, which the next turn skips as a blank. Comments and blanks may
      // therefore alternate freely.
      if (bytes[at] == '#') {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
      } else if (std::isspace(bytes[at])) {
        ++at;
      } else {
        return;
      }
    }
  }
  std::optional<uint32_t> Number() {
    SkipBlanks();
    uint32_t value = 0;
    const size_t start = at;
    // The cap stops the value from overflowing: at most 262144 is multiplied by ten, which fits 32
    // bits. A number cut short here is already above the limits ReadPnm sets for sides and maxval,
    // so it is refused there.
    while (at < bytes.size() && std::isdigit(bytes[at]) && value <= kMaxImageSide * 16) {
      value = value * 10 + (bytes[at++] - '0');
    }
    // No digit at this place means the end of the data or a stray character. Both count as damage
    // for the callers.
    if (at == start) return std::nullopt;
    return value;
  }
  // A plain PBM may run its 0s and 1s together.
  std::optional<bool> PlainBit() {
    SkipBlanks();
    // Takes a single digit at a time, so "0110" gives four pixels where Number would read one
    // value.
    if (at >= bytes.size() || (bytes[at] != '0' && bytes[at] != '1')) return std::nullopt;
    return bytes[at++] == '1';
  }
};

// The caller has already checked that the data starts with P and one of 1, 2, 4 or 5, so bytes[1]
// exists.
Expected<InkImage> ReadPnm(std::span<const uint8_t> bytes, uint8_t threshold,
                           const std::string& name) {
  const char kind = static_cast<char>(bytes[1]);
  // 1 and 4 are bitmaps, 2 and 5 are grey; 1 and 2 are written as text, 4 and 5 as raw bytes.
  const bool bitmap = kind == '1' || kind == '4';
  const bool raw = kind == '4' || kind == '5';
  PnmReader r{bytes};
  const std::optional<uint32_t> width = r.Number();
  const std::optional<uint32_t> height = r.Number();
  // A bitmap header has no maxval. Reading one would swallow the first pixels, so 1 is put in its
  // place and passes the check below.
  const std::optional<uint32_t> maxval = bitmap ? std::optional<uint32_t>(1) : r.Number();
  const std::string damaged = Quoted(name) + " is a damaged netpbm image";
  if (!width || !height || !maxval || *maxval == 0 || *maxval > 0xFFFF) return Failure(damaged);
  if (!SizeIsSane(*width, *height))
    return Failure(Quoted(name) + " is too large for a glyph image");
  InkImage ink{*width, *height, std::vector<bool>(size_t{*width} * *height)};
  // Exactly one byte is skipped. SkipBlanks would be wrong here, as the first pixel bytes may
  // happen to equal a blank or a '#'.
  if (raw) ++r.at;  // the one blank before the raster
  // Raw bitmap rows are padded to whole bytes, so 17 pixels take 3. Grey samples take two bytes
  // once maxval is above 255.
  const size_t rowBytes = bitmap ? (*width + 7) / 8 : size_t{*width} * (*maxval > 255 ? 2 : 1);
  // This one test covers all reads through row below. Plain files have no fixed length, so they
  // are checked value by value instead. Bytes after the raster are ignored.
  if (raw && bytes.size() < r.at + rowBytes * *height) return Failure(damaged);
  for (uint32_t y = 0; y < *height; ++y) {
    const uint8_t* row = bytes.data() + r.at + rowBytes * y;
    for (uint32_t x = 0; x < *width; ++x) {
      bool dot = false;
      if (bitmap) {
        // The leftmost pixel is the highest bit, and a set bit is black. Bitmaps need no
        // threshold.
        const std::optional<bool> bit =
            raw ? std::optional<bool>((row[x / 8] & (0x80 >> (x % 8))) != 0) : r.PlainBit();
        if (!bit) return Failure(damaged);
        dot = *bit;
      } else {
        const std::optional<uint32_t> value =
            !raw            ? r.Number()
            : *maxval > 255 ? std::optional<uint32_t>(row[2 * x] << 8 | row[2 * x + 1])
                            : std::optional<uint32_t>(row[x]);
        if (!value || *value > *maxval) return Failure(damaged);
        // Brings the sample to the 0 to 255 scale of the threshold. With maxval 15 and threshold
        // 128, 7 becomes 119 and is ink, 8 becomes 136 and is paper. The product stays within 32
        // bits even for 65535.
        dot = *value * 255 / *maxval < threshold;
      }
      ink.ink[size_t{y} * *width + x] = dot;
    }
  }
  return ink;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a folder counts as one. A path that can't be examined counts
  // as no folder.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The names in a folder, sorted, without "." and "..".
Expected<std::vector<std::string>> FolderNames(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    return Expected<std::vector<std::string>>::Failure("cannot open the folder " + Quoted(folder) +
                                                       ": " + std::strerror(errno));
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  // readdir promises no order. Sorting makes imports run, and report the first error, in the same
  // order each time.
  std::sort(names.begin(), names.end());
  return names;
}

// Handles a flat folder only, which is all that WriteImageFolder builds: unlink doesn't remove
// subfolders, and rmdir fails while anything is left. Errors are ignored, as this is cleanup.
void RemoveFolder(const std::string& folder) {
  if (const Expected<std::vector<std::string>> names = FolderNames(folder); names.ok()) {
    for (const std::string& name : names.value()) unlink((folder + "/" + name).c_str());
  }
  rmdir(folder.c_str());
}

// Both ends are included and glyph numbers start at 1, so the default, 1 to 0, is the empty span.
struct GlyphSpan {
  uint32_t first = 1;
  uint32_t last = 0;
};

Expected<GlyphSpan> ExportSpan(const Invocation& call, const FontImage& font) {
  // Without a range, glyphs beyond the layout's own count are not exported.
  const uint32_t grid =
      font.FullLayout() ? uint32_t{kGridRows} * kCellsPerRow : uint32_t{kCompactLayoutGlyphs};
  // A partial last glyph has no whole image to give or to take back.
  GlyphSpan span{1, std::min(font.WholeGlyphs(), grid)};
  if (!call.range) return span;
  const Expected<JisUnicode> jis = JisUnicode::Load();
  if (!jis.ok()) return Expected<GlyphSpan>::Failure(jis.error());
  const Expected<uint32_t> a = ResolveGlyph(call.range->first, font, jis.value());
  const Expected<uint32_t> b = ResolveGlyph(call.range->last, font, jis.value());
  // If both ends fail to resolve, the error of the first is reported.
  if (!a.ok() || !b.ok()) return Expected<GlyphSpan>::Failure(a.ok() ? b.error() : a.error());
  if (a.value() > b.value()) {
    return Expected<GlyphSpan>::Failure("the range of glyphs ends before it starts");
  }
  // Only the end is clipped. With 100 whole glyphs, 90 to 120 becomes 90 to 100, while 110 to 120
  // becomes the empty span 110 to 100, which RunExportImages reports as having no glyph to name.
  return GlyphSpan{a.value(), std::min(b.value(), font.WholeGlyphs())};
}

// Writes the images under a hidden name, so that a failed or interrupted run
// leaves nothing behind, and moves them into place at the end. The hidden
// folder is made inside a folder that is there already (a mount point, or
// through a link on another file system), else beside the new one.
Status WriteImageFolder(const std::string& target, const std::vector<std::string>& names,
                        const std::vector<std::vector<uint8_t>>& images) {
  const bool exists = IsFolder(target);
  // Staging must share a file system with its destination, since rename can't cross from one to
  // another. For a new target the links are followed first, so the neighbour is that of the real
  // place.
  const std::string staging = exists ? TemporaryNameBeside(target + "/images", 0)
                                     : TemporaryNameBeside(FollowLinks(target), 0);
  if (!MakeNotedFolder(staging)) {
    return std::string("cannot make a folder ") + (exists ? "in " : "beside ") + Quoted(target) +
           ": " + std::strerror(errno);
  }
  // Every return after the folder is made goes through here, except the one where the whole folder
  // has been renamed into place. Callers build their message first, so errno is read before the
  // cleanup can change it.
  const auto dropStaging = [&staging](Status why) {
    RemoveFolder(staging);
    ForgetNoted(staging);
    return why;
  };
  for (size_t i = 0; i < names.size(); ++i) {
    const std::vector<uint8_t>& bytes = images[i];
    const Status why = WriteFileAtomically(
        staging + "/" + names[i], {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!why.empty()) return dropStaging(why);
  }
  if (!exists) {
    // A new folder appears in one step with all its images.
    if (RenameNoted(staging, FollowLinks(target))) return {};
    return dropStaging("cannot make the folder " + Quoted(target) + ": " + std::strerror(errno));
  }
  // An existing folder is filled file by file. Images of the same name are replaced, and its other
  // files stay.
  for (const std::string& name : names) {
    if (rename((staging + "/" + name).c_str(), (target + "/" + name).c_str()) != 0) {
      return dropStaging("cannot put " + Quoted(target + "/" + name) +
                         " in place: " + std::strerror(errno));
    }
  }
  // The files have been moved out by now, so this removes the empty staging folder. The empty
  // status it passes through means success.
  return dropStaging({});
}

struct GlyphImageFile {
  std::string path;
  ImageName name;
};

// Takes a copy, which it lowers in place. The suffix only decides whether a file is accepted; the
// format is read from its first bytes, so a PNG named .pbm is still read as PNG.
bool KnownSuffix(std::string suffix) {
  // tolower is undefined for negative values, which a plain char may have, hence the cast to
  // unsigned char first.
  for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return suffix == "png" || suffix == "pbm" || suffix == "pgm" || suffix == "pnm";
}

// The images the operands name: the JIS-named files of each folder, and each file.
bool IsRegularFile(const std::string& path) {
  // Looks at the file without opening it. A link to a regular file passes.
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Expected<std::vector<GlyphImageFile>> CollectImages(const Invocation& call, uint32_t& passedOver,
                                                    uint32_t& skipped) {
  using Result = Expected<std::vector<GlyphImageFile>>;
  std::vector<GlyphImageFile> files;
  // Operand 0 is the font itself, so the images start at 1.
  for (size_t i = 1; i < call.operands.size(); ++i) {
    const std::string& operand = call.operands[i];
    // A file named outright must carry a JIS code, or the import fails. Inside a folder such a
    // file is only counted in passedOver, since folders may hold other things.
    if (!IsFolder(operand)) {
      const std::optional<ImageName> name = ParseImageName(BaseName(operand));
      if (!name) {
        return Result::Failure(Quoted(operand) +
                               " is not named by a JIS code in hex, such as 3021.png");
      }
      files.push_back({operand, *name});
      continue;
    }
    Expected<std::vector<std::string>> names = FolderNames(operand);
    if (!names.ok()) return Result::Failure(names.error());
    for (const std::string& entry : names.value()) {
      // Hidden entries are left out of both counts.
      if (entry.front() == '.') continue;
      const std::optional<ImageName> name = ParseImageName(entry);
      // A FIFO or device in the folder is never opened: it could wait or never end.
      if (name && !IsRegularFile(operand + "/" + entry)) {
        ++skipped;
      } else if (name) {
        files.push_back({operand + "/" + entry, *name});
      } else {
        ++passedOver;
      }
    }
  }
  // Runs before any image is read. It is also strict for files found in folders: a 3021.txt has a
  // JIS name, so it ends the import instead of being passed over.
  for (const GlyphImageFile& f : files) {
    if (!KnownSuffix(f.name.suffix)) {
      return Result::Failure(Quoted(f.path) + " is of an unknown format '." + f.name.suffix +
                             "': glyph images are PNG, PBM or PGM");
    }
  }
  return files;
}

// Ink and paper of an image the size of the box, as glyph bytes.
void SetGlyph(const InkImage& image, const GlyphGeometry& g, uint8_t* glyph) {
  // Starting from paper also leaves the padding bits after the last column as paper. The image
  // must already have the size of the box: nothing here checks it, and a larger one would write
  // past the glyph.
  std::fill_n(glyph, g.bytesPerGlyph, kPaperByte);
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      if (image.ink[size_t{y} * image.width + x]) {
        // Clears the bit of an ink dot. For x = 10 that is byte 1 of the row and mask 0x20, so the
        // byte is ANDed with 0xDF.
        glyph[y * g.bytesPerRow + x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
      }
    }
  }
}

}  // namespace

// n starts at 1. An empty result means the encoding failed, which RunExportImages checks.
std::vector<uint8_t> GlyphPng(const FontImage& font, uint32_t n) {
  const GlyphGeometry g = font.Geometry();
  const uint8_t* glyph = font.Glyph(n);
  // Grey 0 is black: the glyph bytes, paper bits set, are the rows as they are.
  return EncodePng({g.width, g.width, 1, false, false},
                   [&](uint32_t r) { return glyph + r * g.bytesPerRow; });
}

std::vector<uint8_t> GlyphPbm(const FontImage& font, uint32_t n) {
  const GlyphGeometry g = font.Geometry();
  // The single newline after the height is the one blank that must stand before raw pixels;
  // ReadPnm skips exactly that byte.
  const std::string head = "P4\n" + std::to_string(g.width) + " " + std::to_string(g.width) + "\n";
  std::vector<uint8_t> out(head.begin(), head.end());
  const uint8_t* glyph = font.Glyph(n);
  for (uint32_t i = 0; i < g.bytesPerGlyph; ++i) {
    out.push_back(static_cast<uint8_t>(~glyph[i]));  // 1 is black in PBM
  }
  return out;
}

// Reads only the header and sets no limit of its own, as the import compares the result with the
// exact box. It tells formats apart by the same tests as ReadInkImage, so both settle on the same
// format for a file.
Expected<ImageSize> ReadImageSize(std::span<const uint8_t> bytes, const std::string& name) {
  using Result = Expected<ImageSize>;
  if (bytes.size() >= sizeof kPngSignature &&
      std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
      const std::string why = image.message;
      png_image_free(&image);
      return Result::Failure(Quoted(name) + " is a damaged PNG image: " + why);
    }
    const ImageSize size{image.width, image.height};
    png_image_free(&image);
    return size;
  }
  // Three bytes are the least that can hold the magic number and something after it. The colour
  // formats P3 and P6 are not in the list and are refused.
  if (bytes.size() >= 3 && bytes[0] == 'P' &&
      std::string_view("1245").find(static_cast<char>(bytes[1])) != std::string_view::npos) {
    PnmReader r{bytes};
    const std::optional<uint32_t> width = r.Number();
    const std::optional<uint32_t> height = r.Number();
    if (!width || !height) return Result::Failure(Quoted(name) + " is a damaged netpbm image");
    return ImageSize{*width, *height};
  }
  return Result::Failure(Quoted(name) + " is neither a PNG nor a PBM or PGM image");
}

// Goes by the content alone; name serves only for the messages.
Expected<InkImage> ReadInkImage(std::span<const uint8_t> bytes, uint8_t threshold,
                                const std::string& name) {
  if (bytes.size() >= sizeof kPngSignature &&
      std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0) {
    return ReadPng(bytes, threshold, name);
  }
  if (bytes.size() >= 3 && bytes[0] == 'P' &&
      std::string_view("1245").find(static_cast<char>(bytes[1])) != std::string_view::npos) {
    return ReadPnm(bytes, threshold, name);
  }
  return Failure(Quoted(name) + " is neither a PNG nor a PBM or PGM image");
}

std::optional<ImageName> ParseImageName(std::string_view name) {
  constexpr size_t kDigits = 4;
  // The shortest name taken is four digits, a dot and one more character. "3021.png" gives 0x3021
  // and "png"; "3021.old.png" gives the suffix "old.png", which KnownSuffix later refuses.
  if (name.size() < kDigits + 2 || name[kDigits] != '.') return std::nullopt;
  uint16_t code = 0;
  const char* end = name.data() + kDigits;
  const auto [stop, error] = std::from_chars(name.data(), end, code, 16);
  // from_chars stops at the first character that is no hex digit, so "30x1.png" fails on stop !=
  // end. Four good digits still have to name a cell of the grid.
  if (error != std::errc() || stop != end || !CellOfJis(code)) return std::nullopt;
  return ImageName{code, std::string(name.substr(kDigits + 1))};
}

Outcome RunExportImages(const Invocation& call, std::ostream& report) {
  const Expected<FontImage> loaded = OpenFont(call.operands[0]);
  if (!loaded.ok()) return Outcome::Failed(loaded.error());
  const FontImage& font = loaded.value();
  struct stat st;
  // A path that doesn't exist yet is fine, as WriteImageFolder creates it.
  if (stat(call.output.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    return Outcome::Failed(Quoted(call.output) +
                           " is a file: the glyph images go into a folder, new or already there");
  }
  const Expected<GlyphSpan> span = ExportSpan(call, font);
  if (!span.ok()) return Outcome::Failed(span.error());
  const bool png = call.imageFormat == GlyphImageFormat::Png;
  std::vector<std::string> names;
  std::vector<std::vector<uint8_t>> images;
  for (uint32_t n = span.value().first; n <= span.value().last; ++n) {
    const std::optional<uint16_t> jis = JisOfGlyphNumber(font.FullLayout(), n);
    // Without a JIS code there is no file name, so such a glyph is passed over.
    if (!jis) continue;
    names.push_back(Hex4(*jis) + (png ? ".png" : ".pbm"));
    images.push_back(png ? GlyphPng(font, n) : GlyphPbm(font, n));
    if (images.back().empty()) return Outcome::Failed("cannot make the PNG image " + names.back());
  }
  // Glyph returns a bare pointer and can't report a failure, so the font is asked once after the
  // loop, while nothing has been written yet.
  if (Status why = font.ReadError(); !why.empty()) return Outcome::Failed(why);
  if (names.empty()) return Outcome::Failed("no glyph of the range has a JIS code to name it");
  // Each target path is checked, since the font may lie in the output folder under one of these
  // names.
  for (const std::string& name : names) {
    const Status why = RefuseOutputOverInputs(call.output + "/" + name, {call.operands[0]});
    if (!why.empty()) return Outcome::Failed(why);
  }
  if (Status why = WriteImageFolder(call.output, names, images); !why.empty()) {
    return Outcome::Failed(why);
  }
  report << call.output << ": " << names.size() << " glyph images of " << font.Width() << " x "
         << font.Width() << " dots, " << (png ? "PNG" : "PBM") << "\n";
  return Outcome::Done();
}

// All images are applied to the font in memory, and WriteGlyphs is called once after the last of
// them. Any bad image returns before that point, so a set of images is taken whole or not at all.
Outcome RunImportGlyphs(const Invocation& call, std::ostream& report) {
  const std::string& path = call.operands[0];
  Expected<FontInPlace> opened = FontInPlace::Open(path, BackupSuffixOfEnvironment());
  if (!opened.ok()) return Outcome::Failed(opened.error());
  FontImage& font = opened.value().font();
  uint32_t passedOver = 0;
  uint32_t skipped = 0;
  const Expected<std::vector<GlyphImageFile>> files = CollectImages(call, passedOver, skipped);
  if (!files.ok()) return Outcome::Failed(files.error());
  if (files.value().empty()) return Outcome::Failed("no glyph image found; the font is as it was");
  const GlyphGeometry g = font.Geometry();
  // One more than the count, as glyph numbers start at 1. The range test on n comes before the
  // first use as an index.
  std::vector<bool> taken(font.GlyphCount() + 1, false);
  std::vector<uint32_t> changed;
  std::vector<uint8_t> glyph(g.bytesPerGlyph);
  for (const GlyphImageFile& f : files.value()) {
    const std::optional<uint32_t> n = GlyphNumberOfJis(font.FullLayout(), f.name.jis);
    if (!n || *n > font.WholeGlyphs()) {
      return Outcome::Failed(Quoted(f.path) + ": the font has no glyph for " +
                             DescribeJis(f.name.jis));
    }
    // 3021.png beside 3021.pbm, or the same name in two folders, ends the import; otherwise the
    // order of the files would decide which one wins.
    if (taken[*n]) return Outcome::Failed("two images for " + DescribeJis(f.name.jis));
    taken[*n] = true;
    Expected<std::vector<uint8_t>> bytes = ReadFileBytes(f.path, kMaxImageFileBytes);
    if (!bytes.ok()) return Outcome::Failed(bytes.error() + ". The font is as it was");
    // The size from the header first: no pixel of a wrong image is decoded.
    const Expected<ImageSize> size = ReadImageSize(bytes.value(), f.path);
    if (!size.ok()) return Outcome::Failed(size.error());
    // Glyph boxes are square, so both sides are compared with the width. This is also what
    // SetGlyph depends on.
    if (size.value().width != g.width || size.value().height != g.width) {
      return Outcome::Failed(Quoted(f.path) + " is " + std::to_string(size.value().width) + " x " +
                             std::to_string(size.value().height) + " pixels; the glyphs of " +
                             Quoted(path) + " are " + std::to_string(g.width) + " x " +
                             std::to_string(g.width) + ". The font is as it was");
    }
    const Expected<InkImage> image = ReadInkImage(bytes.value(), call.threshold, f.path);
    if (!image.ok()) return Outcome::Failed(image.error());
    const InkImage& ink = image.value();
    SetGlyph(ink, g, glyph.data());
    // An image equal to the glyph already there counts as taken but not as changed, and its number
    // isn't passed to WriteGlyphs.
    if (!std::equal(glyph.begin(), glyph.end(), font.Glyph(*n))) {
      std::copy(glyph.begin(), glyph.end(), font.Glyph(*n));
      changed.push_back(*n);
    }
  }
  if (Status why = opened.value().WriteGlyphs(changed); !why.empty()) return Outcome::Failed(why);
  report << path << ": " << files.value().size() << " glyph images taken, " << changed.size()
         << (changed.size() == 1 ? " glyph" : " glyphs") << " changed\n";
  if (passedOver > 0) {
    report << "  " << passedOver << " files not named by a JIS code were passed over\n";
  }
  if (skipped > 0) {
    report << "  " << skipped << (skipped == 1 ? " entry" : " entries")
           << " named like an image but no regular file skipped\n";
  }
  return Outcome::Done();
}

}  // namespace mojikit
