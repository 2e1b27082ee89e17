// Writing a font back over its own file.
#pragma once

#include <string>

#include "fonttool/font_file.h"
#include "fonttool/outcome.h"

namespace mojikit {

// Replaces the file (the target of a link) atomically with `font`, keeping its
// permissions and a partial last glyph as short as it was.
Status SaveFontInPlace(const std::string& path, const FontImage& font);

}  // namespace mojikit
