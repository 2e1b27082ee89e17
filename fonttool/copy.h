// `copy`: glyphs from one font into another of the same box, in place.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "fonttool/command_line.h"
#include "fonttool/font_file.h"
#include "fonttool/outcome.h"

namespace mojikit {

// Which glyph of `dst` takes each glyph `first` to `last` of `src`: the one of
// the same JIS cell, or with `to` the cells from `to` on in code order, so that
// fonts of either layout pair up. Fails when one has no place in `dst`.
Expected<std::vector<std::pair<uint32_t, uint32_t>>> CopyPairs(const FontImage& src,
                                                               const FontImage& dst, uint32_t first,
                                                               uint32_t last,
                                                               std::optional<uint32_t> to);

Outcome RunCopy(const Invocation& call, std::ostream& report);

}  // namespace mojikit
