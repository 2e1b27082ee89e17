// A whole font file in memory, and writes that never leave a partial file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "font/font_header.h"
#include "font/glyph_buffer.h"
#include "fonttool/outcome.h"

namespace mojikit {

struct FontImage {
  FontHeader header{};
  std::vector<uint8_t> glyphData;  // whole glyphs; a partial last one is padded with paper
  uint32_t partialBytes = 0;       // bytes of that partial glyph in the file, 0 if none

  uint16_t Width() const { return HeaderWord(header, kWidthOffset); }
  uint32_t BytesPerGlyph() const { return HeaderWord(header, kBytesPerGlyphOffset); }
  GlyphGeometry Geometry() const { return GlyphGeometry::ForWidth(Width()); }
  bool FullLayout() const { return IsFullLayout(header); }
  uint32_t GlyphCount() const;  // including a padded partial glyph
  uint32_t WholeGlyphs() const { return GlyphCount() - (partialBytes ? 1 : 0); }
  const uint8_t* Glyph(uint32_t n) const;  // 1-based
  uint8_t* Glyph(uint32_t n);
};

// A new font of the given box and layout, every glyph paper.
FontImage BlankFont(uint16_t width, bool fullLayout);

// Why mojikit would refuse a font with this header; nothing when it takes it.
std::optional<std::string> RefusalReason(const FontHeader& header);

// Every byte of a file.
Expected<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t slack = 0);

// The file as it is; fails only when it cannot be read or has no whole header.
Expected<FontImage> ReadFontImage(const std::string& path);
// A font that mojikit would take.
Expected<FontImage> LoadFont(const std::string& path);

std::vector<uint8_t> FontBytes(const FontImage& font);

// A file written under a temporary name in the target's folder and renamed
// into place by Commit; dropped without a trace otherwise. A target that
// exists must be writable by the user, and keeps its permissions.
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

// Refuses an output that is one of the inputs (by device and inode, through
// any path or link) before anything is written.
Status RefuseOutputOverInputs(const std::string& output, const std::vector<std::string>& inputs);

// SIGINT, SIGTERM and SIGHUP remove the temporary files being written before
// they end the process (unless the process was started ignoring them).
void RemoveTemporariesOnSignals();

}  // namespace mojikit
