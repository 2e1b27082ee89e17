/*
 * Brings fonts into memory by two routes and puts output files in place through a temporary and a
 * rename. LoadFont reads the whole file, splits off the header, pads the last glyph and then
 * judges the header; OpenFont judges the header first and leaves the glyphs to a GlyphWindow,
 * which takes over the open descriptor. FontImage hides the difference: its const Glyph and
 * GlyphCount go to the window when there is one, else to glyphData. For output, Create must come
 * first, then writes to stream(), then one Commit; an AtomicFile destroyed before Commit removes
 * its temporary. Failures travel as message text, built from errno before a cleanup call can
 * change it.
 */
#include "fonttool/font_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "font/layout_table.h"
#include "platform/posix/file_safety.h"

namespace mojikit {
namespace {

// Bounds the search in AtomicFile::Create, so a folder full of leftover temporaries ends in an
// error and not an endless loop.
constexpr int kTemporaryNameTries = 100;
// A scan of the glyphs reads them a megabyte at a time; a glyph asked for out
// of turn brings only a few with it.
constexpr size_t kWindowBytes = size_t{1} << 20;
constexpr uint32_t kOutOfTurnGlyphs = 16;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Reads errno, so it has to run before any close, unlink or other call that may overwrite it.
std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + Quoted(path) + ": " + std::strerror(errno);
}

// Puts the header's own numbers into the message. For a width of 24 the bytes per glyph must be 24
// x 24 / 8 = 72, and any other value is reported beside that sum.
std::string GeometryReason(GeometryFault fault, const FontHeader& header) {
  const uint32_t width = HeaderWord(header, kWidthOffset);
  const std::string w = std::to_string(width);
  switch (fault) {
    case GeometryFault::None:
      return {};
    case GeometryFault::NotSquare:
      return "the box is " + w + " x " + std::to_string(HeaderWord(header, kHeightOffset)) +
             " dots, not square";
    case GeometryFault::ZeroWidth:
      return "the box width is 0";
    case GeometryFault::NotMultipleOf8:
      return "the box width " + w + " is not a multiple of 8";
    case GeometryFault::TooWide:
      return "the box width " + w + " is above " + std::to_string(kMaxGlyphWidth) + " dots";
    case GeometryFault::BadBytesPerGlyph:
      return "the bytes per glyph, " + std::to_string(HeaderWord(header, kBytesPerGlyphOffset)) +
             ", are not " + w + " x " + w + " / 8 = " + std::to_string(width * width / 8);
  }
  return {};
}

}  // namespace

// "a/b/c" gives "a/b" and "c" gives ".". For "/c" the slash itself is kept, because cutting at
// position 0 would leave an empty path.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

GlyphWindow::GlyphWindow(int fd, std::string path, uint64_t glyphBytes, uint32_t bytesPerGlyph,
                         ReadAtFunction readAt)
    : fd_(fd),
      path_(std::move(path)),
      glyphBytes_(glyphBytes),
      bytesPerGlyph_(bytesPerGlyph),
      readAt_(readAt) {
  // Reserves whole glyphs only, and at least one. At 2048 bytes a glyph the window holds 1048576 /
  // 2048 = 512 of them. Glyph later takes the size of a full read from this capacity.
  window_.reserve(std::max<size_t>(kWindowBytes / bytesPerGlyph_, 1) * bytesPerGlyph_);
}

GlyphWindow::~GlyphWindow() { close(fd_); }

// `n` must be from 1 to the font's glyph count; it is not checked here. Before the first read
// first_ and count_ are both 0, so every `n` misses and leads to a read.
const uint8_t* GlyphWindow::Glyph(uint32_t n) {
  if (n < first_ || n >= first_ + count_) {
    // Glyph 1, or the one just past the window, counts as a scan and fills the whole window. With
    // glyphs 513 to 1024 held, asking for 40 reads only 40 to 55; asking for 56 next is onward
    // again and reads a full window.
    const bool onward = n == 1 || n == first_ + count_;
    Fill(n, onward ? static_cast<uint32_t>(window_.capacity() / bytesPerGlyph_) : kOutOfTurnGlyphs);
  }
  return window_.data() + size_t{n - first_} * bytesPerGlyph_;
}

void GlyphWindow::Fill(uint32_t first, uint32_t count) {
  const uint64_t from = uint64_t{first - 1} * bytesPerGlyph_;
  // Rounded up, so a partial last glyph counts: 5000 bytes at 2048 a glyph are 3 glyphs. The count
  // is then cut to what remains from `first`, which relies on `first` not lying past the last
  // glyph.
  const uint64_t glyphs = (glyphBytes_ + bytesPerGlyph_ - 1) / bytesPerGlyph_;
  count = static_cast<uint32_t>(std::min<uint64_t>(count, glyphs - (first - 1)));
  first_ = first;
  count_ = count;
  window_.resize(size_t{count} * bytesPerGlyph_);
  // Stops at the end of the file's glyph bytes, not at the end of the window. In the 5000-byte
  // case glyph 3 starts at 4096, so 904 bytes are wanted. After an earlier error nothing is
  // wanted, and the file is not touched again.
  const size_t wanted =
      error_.empty() ? static_cast<size_t>(std::min<uint64_t>(window_.size(), glyphBytes_ - from))
                     : 0;
  size_t got = 0;
  while (got < wanted) {
    const ssize_t n = readAt_(fd_, window_.data() + got, wanted - got,
                              static_cast<off_t>(kHeaderBytes + from + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? SystemError("cannot read", path_)
                     : Quoted(path_) + " became shorter while it was read";
      // Drops what this fill had already read, so the whole window turns to paper and no glyph is
      // half ink from a broken read.
      got = 0;
      break;
    }
    got += static_cast<size_t>(n);
  }
  // Covers both the missing tail of a partial last glyph and, after an error, the entire window.
  std::fill(window_.begin() + static_cast<ptrdiff_t>(got), window_.end(), kPaperByte);
}

// A header that has not been judged yet may give 0 bytes per glyph, hence the early return before
// the division. The streamed size is rounded up because the file is not padded; glyphData already
// is.
uint32_t FontImage::GlyphCount() const {
  const uint32_t size = BytesPerGlyph();
  if (size == 0) return 0;
  if (stream) return static_cast<uint32_t>((stream->glyphBytes() + size - 1) / size);
  return static_cast<uint32_t>(glyphData.size() / size);
}

const uint8_t* FontImage::Glyph(uint32_t n) const {
  // Copies of a FontImage share one window, so a glyph asked for through one copy can move the
  // window under a pointer got through another.
  if (stream) return stream->Glyph(n);
  return glyphData.data() + size_t{n - 1} * BytesPerGlyph();
}

// Overload resolution picks this one for any non-const FontImage, and it looks only in glyphData.
// A streamed font therefore has to be read through a const reference.
uint8_t* FontImage::Glyph(uint32_t n) { return glyphData.data() + size_t{n - 1} * BytesPerGlyph(); }

// Header bytes not set here stay zero, from FontImage's own initialiser. A box of 16 dots takes 16
// x 16 / 8 = 32 bytes for each glyph of the layout.
FontImage BlankFont(uint16_t width, bool fullLayout) {
  const GlyphGeometry g = GlyphGeometry::ForWidth(width);
  FontImage font;
  SetHeaderWord(font.header, kWidthOffset, width);
  SetHeaderWord(font.header, kHeightOffset, width);
  SetHeaderWord(font.header, kBytesPerGlyphOffset, g.bytesPerGlyph);
  font.header[kLayoutOffset] = fullLayout ? kFullLayout : 0;
  font.glyphData.assign(size_t{LayoutGlyphs(fullLayout)} * g.bytesPerGlyph, kPaperByte);
  return font;
}

std::optional<std::string> RefusalReason(const FontHeader& header) {
  const GeometryFault fault = CheckGeometry(header);
  if (fault != GeometryFault::None) return GeometryReason(fault, header);
  return std::nullopt;
}

Expected<std::vector<uint8_t>> ReadFileBytes(const std::string& path, uint64_t limit,
                                             size_t slack) {
  // Without waiting: a FIFO would hold the open until a writer came.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Expected<std::vector<uint8_t>>::Failure(SystemError("cannot open", path));
  Expected<std::vector<uint8_t>> bytes = ReadOpenFileBytes(fd, path, limit, slack);
  close(fd);
  return bytes;
}

// Reads from the descriptor's current position and leaves it open on every path; closing is the
// caller's part.
Expected<std::vector<uint8_t>> ReadOpenFileBytes(int fd, const std::string& path, uint64_t limit,
                                                 size_t slack) {
  using Result = Expected<std::vector<uint8_t>>;
  struct stat st {};
  // Type and size are asked of the descriptor and not of the path, so they describe the very file
  // that is read below, even if the path is renamed meanwhile.
  if (fstat(fd, &st) != 0) return Result::Failure(SystemError("cannot read", path));
  if (!S_ISREG(st.st_mode)) {
    return Result::Failure(
        Quoted(path) + " is " +
        (S_ISDIR(st.st_mode) ? "a folder, not a file" : "no regular file: only files are read"));
  }
  if (static_cast<uint64_t>(st.st_size) > limit) {
    return Result::Failure(Quoted(path) + " is " + std::to_string(st.st_size) +
                           " bytes, more than the " + std::to_string(limit) +
                           " bytes its format can need: refused");
  }
  // Read straight into room sized from the file, with `slack` to spare, so a
  // large font is held once. A file that grows while it is read is read up
  // to the limit and no further.
  std::vector<uint8_t> bytes;
  const size_t expected = static_cast<size_t>(st.st_size);
  bytes.reserve(expected + slack);
  bytes.resize(expected);
  size_t have = 0;
  uint8_t more[1 << 12];
  for (;;) {
    // Once the sized room is full, reads go to the side buffer. A 1000-byte file fills its room,
    // and one more read into `more` returns 0 and ends the loop. If 50 bytes were appended
    // meanwhile, they arrive in `more` and are inserted, which keeps bytes.size() equal to `have`.
    const bool inRoom = have < bytes.size();
    uint8_t* into = inRoom ? bytes.data() + have : more;
    const size_t room = inRoom ? bytes.size() - have : sizeof more;
    const ssize_t n = read(fd, into, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      return Result::Failure(SystemError("cannot read", path));
    }
    if (n == 0) break;
    if (!inRoom) bytes.insert(bytes.end(), more, more + n);
    have += static_cast<size_t>(n);
    if (have > limit) {
      return Result::Failure(Quoted(path) + " grew past the " + std::to_string(limit) +
                             " bytes its format can need while it was read: refused");
    }
  }
  // Cuts off the zeros left by the first resize when the file turned out shorter than fstat said.
  bytes.resize(have);
  return bytes;
}

Expected<FontImage> ReadFontImage(const std::string& path) {
  // Room for the paper that completes a partial last glyph.
  Expected<std::vector<uint8_t>> read = ReadFileBytes(path, kMaxWholeFontBytes, kGlyphBufferBytes);
  if (!read.ok()) return Expected<FontImage>::Failure(read.error());
  return FontImageOf(std::move(read).value(), path);
}

Expected<FontImage> FontImageOf(std::vector<uint8_t> bytes, const std::string& path) {
  if (bytes.size() < kHeaderBytes) {
    return Expected<FontImage>::Failure(Quoted(path) +
                                        " is not a font: " + std::to_string(bytes.size()) +
                                        " bytes, less than the 64-byte header");
  }
  FontImage font;
  std::copy_n(bytes.begin(), kHeaderBytes, font.header.begin());
  // The glyphs stay where they were read: the header is taken off the front.
  bytes.erase(bytes.begin(), bytes.begin() + kHeaderBytes);
  font.glyphData = std::move(bytes);
  const uint32_t size = font.BytesPerGlyph();
  // A size of 0 is let through unpadded, since the header is judged later, in CheckedFont. With
  // 5000 glyph bytes at 2048 each, partialBytes is 904 and the data grows to 5000 + 2048 - 904 =
  // 6144, three whole glyphs.
  if (size != 0 && font.glyphData.size() % size != 0) {
    font.partialBytes = static_cast<uint32_t>(font.glyphData.size() % size);
    font.glyphData.resize(font.glyphData.size() + size - font.partialBytes, kPaperByte);
  }
  return font;
}

Expected<FontImage> LoadFont(const std::string& path) {
  Expected<FontImage> font = ReadFontImage(path);
  return CheckedFont(std::move(font), path);
}

// A read failure passes through unchanged, so its message is not hidden behind one about the
// header.
Expected<FontImage> CheckedFont(Expected<FontImage> font, const std::string& path) {
  if (!font.ok()) return font;
  if (const auto reason = RefusalReason(font.value().header)) {
    return Expected<FontImage>::Failure(Quoted(path) + " cannot be used: " + *reason);
  }
  return font;
}

Expected<FontImage> OpenFont(const std::string& path, ReadAtFunction readAt) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Expected<FontImage>::Failure(SystemError("cannot open", path));
  struct stat st {};
  FontImage font;
  if (readAt == nullptr) readAt = pread;
  // What is no regular file, or too short for a header, is read whole, as before.
  bool header = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= off_t{kHeaderBytes};
  // Loops because a read may return fewer bytes than asked. A return of 0 means the file shrank
  // after fstat; `header` turns false and the path is opened afresh by LoadFont, which words the
  // refusal.
  for (size_t got = 0; header && got < kHeaderBytes;) {
    const ssize_t n =
        readAt(fd, font.header.data() + got, kHeaderBytes - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string why = SystemError("cannot read", path);
      close(fd);
      return Expected<FontImage>::Failure(why);
    }
    header = n > 0;
    got += static_cast<size_t>(n);
  }
  if (!header) {
    close(fd);
    return LoadFont(path);
  }
  // Must precede the division below: a header that passes has a nonzero glyph size, which
  // GlyphWindow divides by as well.
  if (const auto reason = RefusalReason(font.header)) {
    close(fd);
    return Expected<FontImage>::Failure(Quoted(path) + " cannot be used: " + *reason);
  }
  const uint64_t glyphBytes = static_cast<uint64_t>(st.st_size) - kHeaderBytes;
  font.partialBytes = static_cast<uint32_t>(glyphBytes % font.BytesPerGlyph());
  // The window owns the descriptor from here on and closes it when the last FontImage sharing it
  // goes.
  font.stream = std::make_shared<GlyphWindow>(fd, path, glyphBytes, font.BytesPerGlyph(), readAt);
  return font;
}

// Meant for a font held in memory, as a streamed one has no glyphData and would give the header
// alone. Padding is included: 5064 bytes read at 2048 a glyph come back as 64 + 6144 = 6208.
std::vector<uint8_t> FontBytes(const FontImage& font) {
  std::vector<uint8_t> bytes(font.header.begin(), font.header.end());
  bytes.insert(bytes.end(), font.glyphData.begin(), font.glyphData.end());
  return bytes;
}

Expected<AtomicFile> AtomicFile::Create(const std::string& path) {
  using Result = Expected<AtomicFile>;
  // A link stays a link: the file it leads to is the one replaced.
  const std::string target = FollowLinks(path);
  const OutputEntry entry = JudgeOutput(target);
  if (entry == OutputEntry::CharDevice) {
    // Opened without waiting, so a device that is not ready cannot hang the open; the flag is then
    // cleared, because stdio expects its writes to block.
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
      const Status why = SystemError("cannot write", path);
      if (fd >= 0) close(fd);
      return Result::Failure(why);
    }
    std::FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) {
      close(fd);
      return Result::Failure(SystemError("cannot write", path));
    }
    return AtomicFile(path, {}, stream);  // written through, nothing to rename
  }
  if (entry != OutputEntry::Missing && entry != OutputEntry::Regular) {
    return Result::Failure("cannot put in place " + Quoted(path) + ": it is " +
                           DescribeEntry(entry) + "; nothing was written");
  }
  struct stat existing;
  // `existing` is filled only when this is true, and is read further down only under the same
  // condition.
  const bool replaces = entry == OutputEntry::Regular && stat(target.c_str(), &existing) == 0;
  // A rename needs rights on the folder, not on the file, so without this test a read-only target
  // would be replaced.
  if (replaces && access(target.c_str(), W_OK) != 0) {
    return Result::Failure(SystemError("cannot write", path));
  }
  if (!NameFits(target)) {
    // No call has failed at this point, so errno is set by hand to give SystemError its text.
    errno = ENAMETOOLONG;
    return Result::Failure(SystemError("cannot create", path));
  }
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    const std::string temporary = TemporaryNameBeside(target, attempt);
    const int fd = CreateNotedTemporary(temporary, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return Result::Failure(SystemError("cannot create", path));
    // Done before any content is written, so the new file carries the old one's permissions from
    // its first byte. The mask leaves out the file type bits of st_mode.
    if (replaces) fchmod(fd, existing.st_mode & 07777);
    std::FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) {
      close(fd);
      unlink(temporary.c_str());
      ForgetNoted(temporary);
      return Result::Failure(SystemError("cannot create", path));
    }
    // Keeps the resolved target and not the given path, so that Commit's rename replaces the file
    // and leaves the link alone.
    return AtomicFile(target, temporary, stream);
  }
  return Result::Failure("cannot find a free temporary name for " + Quoted(path));
}

AtomicFile::AtomicFile(std::string path, std::string temporary, std::FILE* stream)
    : path_(std::move(path)), temporary_(std::move(temporary)), stream_(stream) {}

// Emptying the other's stream_ marks it as finished, so its destructor neither closes the stream
// nor unlinks the temporary that now belongs here.
AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      stream_(std::exchange(other.stream_, nullptr)) {}

AtomicFile::~AtomicFile() { Discard(); }

// A null stream_ means committed or moved from, and there is nothing to undo. An empty temporary_
// marks a character device: it is closed but nothing is unlinked.
void AtomicFile::Discard() {
  if (stream_ == nullptr) return;
  std::fclose(stream_);
  stream_ = nullptr;
  if (temporary_.empty()) return;
  unlink(temporary_.c_str());
  ForgetNoted(temporary_);
}

// Call it once, while the stream is open. Buffered bytes may fail only when flushed, and ferror
// also catches earlier writes whose result the caller did not look at.
Status AtomicFile::Commit() {
  const bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
  if (!written) {
    const Status why = SystemError("cannot write", path_);
    Discard();
    return why;
  }
  // stream_ is cleared whatever fclose returns, since the stream is gone even after a failure and
  // the destructor must not close it twice.
  const bool closed = std::fclose(std::exchange(stream_, nullptr)) == 0;
  if (temporary_.empty()) return closed ? Status{} : SystemError("cannot write", path_);
  if (!closed || !RenameNoted(temporary_, path_)) {
    const Status why = SystemError(closed ? "cannot put in place" : "cannot write", path_);
    // Discard would do nothing here, as stream_ is already null, so the temporary is removed
    // directly.
    unlink(temporary_.c_str());
    ForgetNoted(temporary_);
    return why;
  }
  return {};
}

Status RefuseOutputOverInputs(const std::string& output, const std::vector<std::string>& inputs) {
  struct stat out;
  // An output that does not exist yet cannot be one of the inputs.
  if (output.empty() || stat(output.c_str(), &out) != 0) return {};
  for (const std::string& input : inputs) {
    struct stat in;
    // Inode numbers are unique only within one device, so both have to match. An input that cannot
    // be examined is passed over here.
    if (stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
      return "the output " + Quoted(output) + " is " + Quoted(input) +
             ", which is read: nothing was written";
    }
  }
  return {};
}

Status WriteFileAtomically(const std::string& path, std::string_view bytes) {
  Expected<AtomicFile> file = AtomicFile::Create(path);
  if (!file.ok()) return file.error();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.value().stream()) != bytes.size()) {
    // The message is built before `file` is destroyed, so errno is still that of the write; the
    // destructor then drops the temporary.
    return SystemError("cannot write", path);
  }
  return file.value().Commit();
}

}  // namespace mojikit
