// A font file in memory or read a window at a time, and writes that never
// leave a partial file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "font/font_header.h"
#include "font/glyph_buffer.h"
#include "fonttool/outcome.h"

namespace mojikit {

// pread(2), or a stand-in that fails for the tests.
using ReadAtFunction = ssize_t (*)(int fd, void* into, size_t bytes, off_t offset);

// The glyphs of an open font file, read on demand into a window that holds a
// megabyte of them, so that a large font is never held whole. The first read
// that fails is kept; it and every glyph asked for after it read as paper.
class GlyphWindow {
 public:
  GlyphWindow(int fd, std::string path, uint64_t glyphBytes, uint32_t bytesPerGlyph,
              ReadAtFunction readAt);
  GlyphWindow(const GlyphWindow&) = delete;
  GlyphWindow& operator=(const GlyphWindow&) = delete;
  ~GlyphWindow();

  uint64_t glyphBytes() const { return glyphBytes_; }  // in the file, after the header
  // Glyph `n` (1-based), valid until a glyph outside the window is asked for.
  const uint8_t* Glyph(uint32_t n);
  const Status& error() const { return error_; }

 private:
  void Fill(uint32_t first, uint32_t count);

  int fd_;
  std::string path_;
  uint64_t glyphBytes_;
  uint32_t bytesPerGlyph_;
  ReadAtFunction readAt_;
  uint32_t first_ = 0;  // the window's first glyph; 0 before the first read
  uint32_t count_ = 0;
  std::vector<uint8_t> window_;
  Status error_;
};

struct FontImage {
  FontHeader header{};
  std::vector<uint8_t> glyphData;  // whole glyphs; a partial last one is padded with paper
  uint32_t partialBytes = 0;       // bytes of that partial glyph in the file, 0 if none
  // When set, the glyphs are read from the file through it and glyphData is empty.
  std::shared_ptr<GlyphWindow> stream;

  uint16_t Width() const { return HeaderWord(header, kWidthOffset); }
  uint32_t BytesPerGlyph() const { return HeaderWord(header, kBytesPerGlyphOffset); }
  GlyphGeometry Geometry() const { return GlyphGeometry::ForWidth(Width()); }
  bool FullLayout() const { return IsFullLayout(header); }
  uint32_t GlyphCount() const;  // including a padded partial glyph
  uint32_t WholeGlyphs() const { return GlyphCount() - (partialBytes ? 1 : 0); }
  // 1-based. Of a streamed font: valid until the next glyph read from the file.
  const uint8_t* Glyph(uint32_t n) const;
  uint8_t* Glyph(uint32_t n);  // a font held in memory only
  // Of a streamed font, why a read failed (its glyphs from there on read as
  // paper): to be asked before anything made from the glyphs is given out.
  Status ReadError() const { return stream ? stream->error() : Status(); }
};

// A new font of the given box and layout, every glyph paper.
FontImage BlankFont(uint16_t width, bool fullLayout);

// Why mojikit would refuse a font with this header; nothing when it takes it.
std::optional<std::string> RefusalReason(const FontHeader& header);

// Every byte of a regular file no larger than `limit` (the most its format
// can need); anything else is refused without waiting. `slack`: room to spare.
Expected<std::vector<uint8_t>> ReadFileBytes(const std::string& path, uint64_t limit,
                                             size_t slack = 0);

// The same, of a file open as `fd`; `path` is for the messages.
Expected<std::vector<uint8_t>> ReadOpenFileBytes(int fd, const std::string& path, uint64_t limit,
                                                 size_t slack = 0);

// The file as it is; fails only when it cannot be read or has no whole header.
Expected<FontImage> ReadFontImage(const std::string& path);
// The same, of the bytes read from `path` (with room to spare for a partial glyph).
Expected<FontImage> FontImageOf(std::vector<uint8_t> bytes, const std::string& path);
// `font` when mojikit would take it, else why not.
Expected<FontImage> CheckedFont(Expected<FontImage> font, const std::string& path);
// A font that mojikit would take.
Expected<FontImage> LoadFont(const std::string& path);
// The same, but the glyphs of a regular file are read as they are asked for
// (anything else is read whole); `readAt` stands in for pread in the tests.
Expected<FontImage> OpenFont(const std::string& path, ReadAtFunction readAt = nullptr);

std::vector<uint8_t> FontBytes(const FontImage& font);

// A file written under a temporary name in the target's folder and renamed
// into place by Commit; dropped without a trace otherwise. A target that
// exists must be writable by the user, and keeps its permissions; a link is
// followed and kept; a character device is written through; a folder, FIFO
// or socket is refused before anything is written.
class AtomicFile {
 public:
  static Expected<AtomicFile> Create(const std::string& path);
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&&) = delete;
  AtomicFile(const AtomicFile&) = delete;
  ~AtomicFile();

  std::FILE* stream() const { return stream_; }
  Status Commit();

 private:
  AtomicFile(std::string path, std::string temporary, std::FILE* stream);
  void Discard();

  std::string path_;
  std::string temporary_;
  std::FILE* stream_ = nullptr;
};

Status WriteFileAtomically(const std::string& path, std::string_view bytes);

// The folder a path names its file in ("." for a bare name), and the name.
std::string FolderOf(const std::string& path);
std::string BaseName(const std::string& path);

// Refuses an output that is one of the inputs (by device and inode, through
// any path or link) before anything is written.
Status RefuseOutputOverInputs(const std::string& output, const std::vector<std::string>& inputs);

}  // namespace mojikit
