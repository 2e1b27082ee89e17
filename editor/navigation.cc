#include "editor/navigation.h"

#include <cstring>
#include <optional>

#include "core/backup.h"
#include "core/console.h"
#include "editor/editor_screen.h"
#include "font/font_header.h"

namespace mojikit {
namespace {

constexpr uint16_t kHighestSecondStart = 6860;  // ^Right reaches one past it

// Computed from the glyph count: the 16-bit byte count of a code row overflows
// for the widest boxes.
uint32_t LastStepSize(const GlyphFile& f) { return uint32_t{f.lastStepGlyphs} * f.bytesPerGlyph; }

void SetLastStep(GlyphFile& f, uint16_t glyphs) {
  f.lastStepGlyphs = glyphs;
  f.lastStepBytes = static_cast<uint16_t>(LastStepSize(f));
}

// Whether the file holds at least one byte of glyph n; nothing when the read
// failed, which says nothing about where the file ends (the message line
// tells of the failure).
std::optional<bool> GlyphHasData(EditorState& ed, const GlyphFile& f, uint32_t n) {
  uint8_t byte;
  const IoResult r = ed.run.platform.ReadAt(f.handle, GlyphOffset(n, f.bytesPerGlyph), &byte, 1);
  if (!r.ok) {
    ed.diskError = r.error;
    return std::nullopt;
  }
  return r.count > 0;
}

// The highest glyph from 1 to `upTo` that holds a byte of the file, 0 if none;
// nothing when a probe failed.
std::optional<uint32_t> LastGlyphUpTo(EditorState& ed, const GlyphFile& f, uint32_t upTo) {
  const std::optional<bool> first = GlyphHasData(ed, f, 1);
  if (!first) return std::nullopt;
  if (!*first) return 0;
  uint32_t low = 1;  // holds data
  uint32_t high = upTo + 1;
  while (high - low > 1) {
    const uint32_t middle = low + (high - low) / 2;
    const std::optional<bool> has = GlyphHasData(ed, f, middle);
    if (!has) return std::nullopt;
    if (*has) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace

bool ReadGlyph(EditorState& ed) {
  RunState& run = ed.run;
  GlyphFile& f = *ed.active;
  for (;;) {
    const IoResult r = run.platform.ReadAt(f.handle, f.position, f.buffer->bytes, f.bytesPerGlyph);
    // A glyph that could not be read shows paper, never what the buffer held
    // (an edit would write that into this glyph); the message line says why.
    if (!r.ok) {
      std::memset(f.buffer->bytes, kPaperByte, f.bytesPerGlyph);
      ed.diskError = r.error;
      return true;
    }
    if (r.count > 0) {
      // The file ends inside the glyph: the part it lacks is paper.
      std::memset(f.buffer->bytes + r.count, kPaperByte, f.bytesPerGlyph - r.count);
      return true;
    }
    // Stepping back by nothing, or to before glyph 1, would never find data.
    if (f.lastStepGlyphs == 0 || f.glyphNumber <= f.lastStepGlyphs) return false;
    f.position -= LastStepSize(f);
    f.glyphNumber = static_cast<uint16_t>(f.glyphNumber - f.lastStepGlyphs);
    SwitchScrollLockOff(run.platform);
    Beep(run);
  }
}

bool WriteGlyph(EditorState& ed) {
  RunState& run = ed.run;
  const GlyphFile& f = *ed.active;
  BackUpBeforeWriting(run);
  IoResult r = run.platform.WriteAt(f.handle, f.position, f.buffer->bytes, f.bytesPerGlyph);
  if (r.ok && r.count < f.bytesPerGlyph) r = IoResult::Failed(kShortWriteCode);
  if (!r.ok) {
    // The edit stays in the buffer, marked, for the next commit to try again;
    // a repetition that would go on failing stops.
    ed.flags.glyphModified = true;
    ed.unwrittenGlyphs.insert(f.glyphNumber);
    ed.diskError = r.error;
    SwitchScrollLockOff(run.platform);
    return false;
  }
  ed.flags.glyphModified = false;
  ed.unwrittenGlyphs.erase(f.glyphNumber);
  return true;
}

bool WriteHeaderCopy(EditorState& ed) {
  const GlyphFile& f = ed.run.input;
  BackUpBeforeWriting(ed.run);
  IoResult r = ed.run.platform.WriteAt(f.handle, 0, ed.run.header.data(), kHeaderBytes);
  if (r.ok && r.count < kHeaderBytes) r = IoResult::Failed(kShortWriteCode);
  ed.headerUnwritten = !r.ok;
  if (!r.ok) ed.diskError = r.error;
  return r.ok;
}

void CaptureIfChanged(EditorState& ed) {
  if (!ed.flags.screenChanged) return;
  CaptureCurrentGlyph(ed);
  ed.flags.glyphModified = true;
}

bool CommitGlyph(EditorState& ed) {
  if (ed.headerUnwritten) WriteHeaderCopy(ed);
  CaptureIfChanged(ed);
  return !ed.flags.glyphModified || WriteGlyph(ed);
}

bool StepGlyphs(EditorState& ed, uint16_t count, StepDirection direction) {
  GlyphFile& f = ed.run.input;
  if (direction == StepDirection::Back && f.glyphNumber <= count) return false;
  if (!CommitGlyph(ed)) return false;
  SetLastStep(f, count);
  if (direction == StepDirection::Back) {
    f.position -= LastStepSize(f);
    f.glyphNumber = static_cast<uint16_t>(f.glyphNumber - count);
  } else {
    f.position += LastStepSize(f);
    f.glyphNumber = static_cast<uint16_t>(f.glyphNumber + count);
  }
  return true;
}

bool GoToFirstGlyph(EditorState& ed) {
  if (!CommitGlyph(ed)) return false;
  ed.run.input.position = kHeaderBytes;
  ed.run.input.glyphNumber = 1;
  return true;
}

bool ApplyStartGlyph(EditorState& ed) {
  RunState& run = ed.run;
  GlyphFile& f = run.input;
  // A failed probe proves nothing: the start glyph stands as given, and the
  // glyph reads, which report nothing, take it from there.
  const uint32_t last = LastGlyphUpTo(ed, f, f.glyphNumber).value_or(f.glyphNumber);
  if (last == 0) return false;
  if (last < f.glyphNumber) {
    f.glyphNumber = static_cast<uint16_t>(last);
    Beep(run);
  }
  f.position = GlyphOffset(f.glyphNumber, f.bytesPerGlyph);
  return true;
}

void StoreBookmark(EditorState& ed, int slot) {
  ed.bookmarks[slot - 1] = {ed.run.input.position, ed.run.input.glyphNumber};
}

bool GoToBookmark(EditorState& ed, int slot) {
  if (!CommitGlyph(ed)) return false;
  const Bookmark& b = ed.bookmarks[slot - 1];
  ed.run.input.position = b.position;
  ed.run.input.glyphNumber = b.glyphNumber;
  return true;
}

void StepSecondFont(EditorState& ed, StepDirection direction) {
  RunState& run = ed.run;
  GlyphFile& f = run.second;
  if (!run.options.hasSecondFile) return;
  const bool back = direction == StepDirection::Back;
  if (back ? f.glyphNumber <= 1 : f.glyphNumber > kHighestSecondStart) return;
  SetLastStep(f, 1);
  f.position = back ? f.position - f.bytesPerGlyph : f.position + f.bytesPerGlyph;
  f.glyphNumber = static_cast<uint16_t>(back ? f.glyphNumber - 1 : f.glyphNumber + 1);
  ed.active = &f;
  // A font without a glyph shows paper, never the header it was opened with.
  if (!ReadGlyph(ed)) std::memset(f.buffer->bytes, kPaperByte, sizeof f.buffer->bytes);
  DrawWorkGlyph(ed);
  ed.active = &run.input;
}

}  // namespace mojikit
