// The command line of mojikit-font: a subcommand, its operands and long options,
// read by the entries of command.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fonttool/export_sfnt.h"
#include "fonttool/glyph_codes.h"

namespace mojikit {

// export --format png|pbm: one image file per glyph.
enum class GlyphImageFormat { Png, Pbm };

inline constexpr uint8_t kDefaultThreshold = 128;

struct Invocation {
  std::string_view subcommand;                  // its name, as the table spells it
  std::vector<std::string> operands;            // the fonts (or the source) named
  std::vector<GlyphRef> glyphs;                 // show: the glyphs to draw
  std::string output;                           // -o
  std::optional<GlyphRange> range;              // render --glyphs
  uint16_t scale = 1;                           // render --scale: pixels per dot
  std::optional<uint16_t> size;                 // import --size: the box in dots
  bool fullLayout = true;                       // import --layout
  std::vector<uint16_t> name;                   // import --name: JIS codes
  bool unicodeEncoding = false;                 // export --encoding unicode
  bool fullBlocks = false;                      // show --blocks: two full blocks per dot
  std::string format;                           // export --format (empty: from the suffix of -o)
  bool encodingGiven = false;                   // export --encoding was written
  std::optional<std::string> text;              // preview TEXT, show --text: UTF-8 as written
  bool vertical = false;                        // preview, show --vertical
  std::optional<GlyphImageFormat> imageFormat;  // export --format png|pbm
  uint8_t threshold = kDefaultThreshold;        // import-glyphs --threshold: ink below it
  std::optional<GlyphRef> to;                   // copy --to: where the first glyph goes
  std::string png;                              // diff --png: the picture of the differences
  uint32_t face = 0;                            // import --face: in a collection
  int baselineShift = 0;                        // import --baseline-shift: dots down
  bool system = false;                          // install, uninstall --system
  bool noStrike = false;                        // export --no-strike: outlines only
  SfntNameChoices names;                        // export --family, --style, ...
};

struct CommandEntry;

struct ParsedCall {
  enum class Kind { Run, Help, Version, Wrong };
  Kind kind = Kind::Run;
  Invocation invocation;
  const CommandEntry* command = nullptr;  // what runs it
  std::string text;  // the help or version text, or what is wrong with the call
};

inline constexpr uint16_t kMaxScale = 16;

// The arguments after the program name.
ParsedCall ParseCall(const std::vector<std::string>& args);

}  // namespace mojikit
