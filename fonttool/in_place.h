// A font changed where it is, as the editor changes it: locked for the run,
// backed up once before the first write, its glyphs written into the file
// itself, so that links, hard links, owner and mode all stay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fonttool/font_file.h"
#include "fonttool/outcome.h"

namespace mojikit {

class FontInPlace {
 public:
  // Opens the font for writing, takes the lock every writer of a font takes,
  // and reads it whole. `backupSuffix` empty: no backup.
  static Expected<FontInPlace> Open(const std::string& path, std::string backupSuffix);
  FontInPlace(FontInPlace&& other) noexcept;
  FontInPlace& operator=(FontInPlace&&) = delete;
  FontInPlace(const FontInPlace&) = delete;
  ~FontInPlace();

  FontImage& font() { return font_; }
  // Writes the glyphs `numbers` of font() into the file; the backup is made
  // before the first write, and when it cannot be, nothing is written.
  Status WriteGlyphs(const std::vector<uint32_t>& numbers);

 private:
  FontInPlace(int fd, std::string path, std::string backupSuffix, FontImage font);

  int fd_ = -1;
  std::string path_;
  std::string backupSuffix_;
  bool backedUp_ = false;
  FontImage font_;
};

// The backup suffix of this process's environment.
std::string BackupSuffixOfEnvironment();

}  // namespace mojikit
