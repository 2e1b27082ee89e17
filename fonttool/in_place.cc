/*
 * Saves a font over its own file through an AtomicFile; a failure before Commit returns with the
 * old file still in place.
 */
#include "fonttool/in_place.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace mojikit {

Status SaveFontInPlace(const std::string& path, const FontImage& font) {
  char resolved[PATH_MAX];
  // Resolved first, so that a link stays a link and its target is replaced.
  const std::string target = realpath(path.c_str(), resolved) != nullptr ? resolved : path;
  struct stat st;
  const bool known = stat(target.c_str(), &st) == 0;
  std::vector<uint8_t> bytes = FontBytes(font);
  // The last glyph is padded in memory; with 72 bytes per glyph and 10 real ones, 62 come off.
  if (font.partialBytes != 0) bytes.resize(bytes.size() - font.BytesPerGlyph() + font.partialBytes);
  Expected<AtomicFile> file = AtomicFile::Create(target);
  if (!file.ok()) return file.error();
  std::FILE* stream = file.value().stream();
  if (known) fchmod(fileno(stream), st.st_mode & 07777);
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
    return "cannot write '" + path + "'";
  }
  return file.value().Commit();
}

}  // namespace mojikit
