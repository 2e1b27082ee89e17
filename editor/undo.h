// Undo and redo for the whole run: each glyph keeps the pictures it went
// through, looked at whenever the editor waits for a key typed at the
// terminal, so a drag, a played macro or any command is one step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace mojikit {

class GlyphHistory {
 public:
  using Picture = std::vector<uint8_t>;

  // What the glyph at `glyph` (its file position) shows now; a change since
  // the last look there becomes one step back.
  void Look(uint64_t glyph, const uint8_t* bytes, size_t size);
  // The picture to show instead of the one last looked at, which becomes the
  // step the other way; nothing when there is no step.
  std::optional<Picture> Undo(uint64_t glyph);
  std::optional<Picture> Redo(uint64_t glyph);

 private:
  struct Steps {
    std::vector<Picture> back;
    std::vector<Picture> forward;
    Picture last;
  };
  static std::optional<Picture> Turn(Steps& steps, std::vector<Picture>& from,
                                     std::vector<Picture>& to);

  std::map<uint64_t, Steps> glyphs_;
};

}  // namespace mojikit
