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

int64_t& FileOffset(EditorState& ed, const GlyphFile& f) {
  return ed.fileOffsets[&f == &ed.run.input ? 0 : 1];
}

// Seeks only where the file does not stand already.
IoResult SeekTo(EditorState& ed, const GlyphFile& f, uint64_t offset) {
  int64_t& known = FileOffset(ed, f);
  if (known >= 0 && static_cast<uint64_t>(known) == offset) return IoResult::Done(offset);
  known = -1;
  const IoResult r = ed.run.platform.Seek(f.handle, offset);
  if (r.ok) known = static_cast<int64_t>(offset);
  return r;
}

IoResult Transfer(EditorState& ed, const GlyphFile& f, IoResult r) {
  int64_t& known = FileOffset(ed, f);
  known = r.ok && known >= 0 ? known + static_cast<int64_t>(r.count) : -1;
  return r;
}

// Whether the file holds at least one byte of glyph n; nothing when the seek
// or the read failed, which says nothing about where the file ends (the
// message line tells of the failure).
std::optional<bool> GlyphHasData(EditorState& ed, const GlyphFile& f, uint32_t n) {
  uint8_t byte;
  IoResult r = SeekTo(ed, f, GlyphOffset(n, f.bytesPerGlyph));
  if (r.ok) r = Transfer(ed, f, ed.run.platform.Read(f.handle, &byte, 1));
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
    IoResult r = SeekTo(ed, f, f.position);
    if (r.ok) r = Transfer(ed, f, run.platform.Read(f.handle, f.buffer->bytes, f.bytesPerGlyph));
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
  IoResult r = SeekTo(ed, f, f.position);
  if (r.ok) r = Transfer(ed, f, run.platform.Write(f.handle, f.buffer->bytes, f.bytesPerGlyph));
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
  IoResult r = SeekTo(ed, f, 0);
  const uint8_t* header = ed.run.header.data();
  if (r.ok) r = Transfer(ed, f, ed.run.platform.Write(f.handle, header, kHeaderBytes));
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
