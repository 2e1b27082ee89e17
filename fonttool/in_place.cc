/*
 * Writes changed glyphs straight into an existing font file. Open locks the file and then reads
 * it, and the object it returns owns the descriptor until it is destroyed. The caller changes the
 * font in memory and names the changed glyphs to WriteGlyphs, which saves a backup if one is due
 * and then writes those glyphs at their offsets.
 */
#include "fonttool/in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/posix/file_safety.h"

namespace mojikit {

// An unset variable is passed on as a null pointer.
std::string BackupSuffixOfEnvironment() {
  return BackupSuffixFrom(std::getenv("SIMPLE_BACKUP_SUFFIX"), std::getenv("VERSION_CONTROL"));
}

Expected<FontInPlace> FontInPlace::Open(const std::string& path, std::string backupSuffix) {
  using Result = Expected<FontInPlace>;
  // Without waiting: a FIFO would hold the open until a reader came.
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Result::Failure("cannot open '" + path + "': " + std::strerror(errno));
  // Built before the checks, so that its destructor closes the descriptor on each failing return
  // below.
  FontInPlace opened(fd, path, std::move(backupSuffix), {});
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    return Result::Failure("'" + path +
                           "' is no regular file: only a font file is changed in place");
  }
  if (!LockForWriting(fd)) return Result::Failure("The file is in use by another run: " + path);
  // Read once the lock is held, so that no other writer changes it meanwhile.
  Expected<std::vector<uint8_t>> bytes =
      ReadOpenFileBytes(fd, path, kMaxWholeFontBytes, kGlyphBufferBytes);
  if (!bytes.ok()) return Result::Failure(bytes.error());
  Expected<FontImage> font = CheckedFont(FontImageOf(std::move(bytes).value(), path), path);
  if (!font.ok()) return Result::Failure(font.error());
  opened.font_ = std::move(font).value();
  return opened;
}

FontInPlace::FontInPlace(int fd, std::string path, std::string backupSuffix, FontImage font)
    : fd_(fd),
      path_(std::move(path)),
      backupSuffix_(std::move(backupSuffix)),
      font_(std::move(font)) {}

// The moved-from object is left with -1; otherwise both destructors would close the same
// descriptor.
FontInPlace::FontInPlace(FontInPlace&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      backupSuffix_(std::move(other.backupSuffix_)),
      backedUp_(other.backedUp_),
      font_(std::move(other.font_)) {}

FontInPlace::~FontInPlace() {
  if (fd_ >= 0) close(fd_);
}

Status FontInPlace::WriteGlyphs(const std::vector<uint32_t>& numbers) {
  // No change, no backup.
  if (numbers.empty()) return {};
  // Copied from the open descriptor before the first glyph is written. Later calls skip this, or
  // the backup would be replaced by a font already changed.
  if (!backedUp_ && !backupSuffix_.empty()) {
    const std::string backup = path_ + backupSuffix_;
    if (const int err = CopyWholeFile(fd_, backup); err != 0) {
      return "The backup copy " + backup + " could not be made: " + std::strerror(err) +
             ". The font was left as it was.";
    }
  }
  // Set after the copy has succeeded, so a failed backup is tried again on the next call.
  backedUp_ = true;
  const uint32_t size = font_.BytesPerGlyph();
  for (const uint32_t n : numbers) {
    // Glyphs count from 1, so n must not be 0. With 72 bytes a glyph, glyph 3 starts at 64 + 2 *
    // 72 = 208. The 64-bit product keeps large fonts from wrapping.
    const off_t at = static_cast<off_t>(kHeaderBytes + uint64_t{n - 1} * size);
    // A failure here leaves the glyphs before it written.
    if (!WriteAllAt(fd_, font_.Glyph(n), size, at)) {
      return "cannot write into '" + path_ + "': " + std::strerror(errno) +
             (backupSuffix_.empty() ? "" : "; the font as it was is in " + path_ + backupSuffix_);
    }
  }
  // EINVAL means the file cannot be synced at all, which is not taken as a failed write.
  if (fdatasync(fd_) != 0 && errno != EINVAL) {
    return "cannot write into '" + path_ + "': " + std::strerror(errno);
  }
  return {};
}

}  // namespace mojikit
