/*
 * Each glyph's last seen picture sits between two stacks of whole pictures; a look that finds a
 * change pushes onto the back stack, while undo and redo pass pictures across through one shared
 * swap.
 */
#include "editor/undo.h"

#include <utility>

namespace mojikit {
namespace {

// A glyph of 80 x 80 dots is 800 bytes: a few thousand steps of every glyph
// touched stay small, and the oldest go first.
constexpr size_t kMaxSteps = 4096;

}  // namespace

void GlyphHistory::Look(uint64_t glyph, const uint8_t* bytes, size_t size) {
  Picture now(bytes, bytes + size);
  auto [at, first] = glyphs_.try_emplace(glyph);
  Steps& steps = at->second;
  if (first) {
    steps.last = std::move(now);
    return;
  }
  // A picture just returned by Undo or Redo is already `last`, so looking at it again adds no step
  // and keeps `forward`.
  if (steps.last == now) return;
  steps.back.push_back(std::exchange(steps.last, std::move(now)));
  if (steps.back.size() > kMaxSteps) steps.back.erase(steps.back.begin());
  steps.forward.clear();
}

std::optional<GlyphHistory::Picture> GlyphHistory::Turn(Steps& steps, std::vector<Picture>& from,
                                                        std::vector<Picture>& to) {
  if (from.empty()) return std::nullopt;
  // With back [A, B] and last C, an undo leaves back [A], last B and forward [C].
  to.push_back(std::exchange(steps.last, std::move(from.back())));
  from.pop_back();
  return steps.last;
}

std::optional<GlyphHistory::Picture> GlyphHistory::Undo(uint64_t glyph) {
  const auto at = glyphs_.find(glyph);
  if (at == glyphs_.end()) return std::nullopt;
  return Turn(at->second, at->second.back, at->second.forward);
}

std::optional<GlyphHistory::Picture> GlyphHistory::Redo(uint64_t glyph) {
  const auto at = glyphs_.find(glyph);
  if (at == glyphs_.end()) return std::nullopt;
  return Turn(at->second, at->second.forward, at->second.back);
}

}  // namespace mojikit
