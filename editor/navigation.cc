#include "editor/navigation.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/backup.h"
#include "core/console.h"
#include "editor/editor_screen.h"
#include "font/bitmap_ops.h"
#include "font/font_header.h"
#include "font/layout_table.h"

namespace mojikit {
namespace {

constexpr uint16_t kHighestSecondStart = 6860;  // ^Right reaches one past it
constexpr std::string_view kNoGlyphsMessage = "This font file has no characters to edit.\r\n";
// One read of this many bytes serves the steps through them.
constexpr uint32_t kReadAheadBytes = 1 << 16;

// Computed from the glyph count: the 16-bit byte count of a code row overflows
// for the widest boxes.
uint32_t LastStepSize(const GlyphFile& f) { return uint32_t{f.lastStepGlyphs} * f.bytesPerGlyph; }

ReadAhead& ReadAheadOf(EditorState& ed, const GlyphFile& f) {
  return ed.readAhead[&f == &ed.fonts.font ? 0 : 1];
}

// `count` bytes from `offset`, from what was read ahead when it holds them
// all. A read that follows on from the last one reads ahead; any other reads
// only what it asks for. Short only at the end of the file, as a read is.
IoCount ReadBytes(EditorState& ed, const GlyphFile& f, uint64_t offset, uint8_t* into,
                  uint32_t count) {
  ReadAhead& ahead = ReadAheadOf(ed, f);
  const bool follows = offset == ahead.next;
  ahead.next = offset + count;
  if (offset >= ahead.start && offset - ahead.start + count <= ahead.held) {
    std::memcpy(into, ahead.bytes.data() + (offset - ahead.start), count);
    return IoCount::Done(count);
  }
  ahead.held = 0;
  if (!follows) return ed.run.platform.ReadAt(f.handle, offset, into, count);
  if (ahead.bytes.size() < count) ahead.bytes.resize(std::max(kReadAheadBytes, count));
  const auto room = static_cast<uint32_t>(ahead.bytes.size());
  const IoCount r = ed.run.platform.ReadAt(f.handle, offset, ahead.bytes.data(), room);
  if (!r.ok) return r;
  ahead.start = offset;
  ahead.held = static_cast<uint32_t>(r.count);
  const uint32_t n = std::min(count, ahead.held);
  std::memcpy(into, ahead.bytes.data(), n);
  return IoCount::Done(n);
}

// Writes `count` bytes at `offset`; what was read ahead takes them too, or is
// dropped when the write failed or reaches past it. The other font may be the
// same file: its read-ahead is dropped.
IoCount WriteBytes(EditorState& ed, const GlyphFile& f, uint64_t offset, const uint8_t* from,
                   uint32_t count) {
  IoCount r = ed.run.platform.WriteAt(f.handle, offset, from, count);
  if (r.ok && r.count < count) r = IoFailed(kShortWriteCode);
  ReadAhead& ahead = ReadAheadOf(ed, f);
  ed.readAhead[&ahead == &ed.readAhead[0] ? 1 : 0].held = 0;
  const uint64_t end = ahead.start + ahead.held;
  if (ahead.held == 0 || offset >= end || offset + count <= ahead.start) return r;
  if (r.ok && offset >= ahead.start && offset + count <= end) {
    std::memcpy(ahead.bytes.data() + (offset - ahead.start), from, count);
  } else {
    ahead.held = 0;
  }
  return r;
}

}  // namespace

void ForgetReadAhead(EditorState& ed) {
  for (ReadAhead& ahead : ed.readAhead) ahead = {};
}

namespace {

// Whether the file holds at least one byte of glyph n; nothing when the read
// failed, which says nothing about where the file ends (the message line
// tells of the failure).
std::optional<bool> GlyphHasData(EditorState& ed, const GlyphFile& f, uint32_t n) {
  uint8_t byte;
  const IoCount r = ed.run.platform.ReadAt(f.handle, GlyphOffset(n, f.bytesPerGlyph), &byte, 1);
  if (!r.ok) {
    ed.diskError = r.error;
    return std::nullopt;
  }
  return r.count > 0;
}

std::string NoGlyphOfJisMessage(uint16_t code) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (int shift = 12; shift >= 0; shift -= 4) hex += kDigits[(code >> shift) & 0xF];
  return "This font has no glyph for JIS " + hex + ".\r\n";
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

bool ReadGlyph(EditorState& ed, GlyphFile& f) {
  RunState& run = ed.run;
  for (;;) {
    const IoCount r = ReadBytes(ed, f, f.position, f.buffer->bytes, f.bytesPerGlyph);
    // A glyph that could not be read shows paper, never what the buffer held
    // (an edit would write that into this glyph); the message line says why.
    if (!r.ok) {
      FillGlyph(f.Geometry(), *f.buffer, kPaperByte);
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
  const GlyphFile& f = ed.fonts.font;
  BackUpBeforeWriting(run, f.handle);
  const IoCount r = WriteBytes(ed, f, f.position, f.buffer->bytes, f.bytesPerGlyph);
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
  BackUpBeforeWriting(ed.run, ed.fonts.font.handle);
  const IoCount r = WriteBytes(ed, ed.fonts.font, 0, ed.run.header.data(), kHeaderBytes);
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
  GlyphFile& f = ed.fonts.font;
  if (direction == StepDirection::Back && f.glyphNumber <= count) return false;
  if (!CommitGlyph(ed)) return false;
  f.lastStepGlyphs = count;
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
  ed.fonts.font.position = kHeaderBytes;
  ed.fonts.font.glyphNumber = 1;
  return true;
}

std::optional<std::string> ApplyStartGlyph(EditorState& ed) {
  GlyphFile& f = ed.fonts.font;
  const std::optional<uint16_t> code = ed.run.options.startCode;
  if (code) {
    const std::optional<uint32_t> n = GlyphNumberOfJis(IsFullLayout(ed.run.header), *code);
    if (!n) return NoGlyphOfJisMessage(*code);
    f.glyphNumber = static_cast<uint16_t>(*n);
  }
  // A failed probe proves nothing: the start glyph stands as given, and the
  // glyph reads, which report nothing, take it from there.
  const uint32_t last = LastGlyphUpTo(ed, f, f.glyphNumber).value_or(f.glyphNumber);
  if (last == 0) return std::string(kNoGlyphsMessage);
  if (last < f.glyphNumber) {
    // Short of the glyph, the probe has found the font's last one.
    if (code) return NoGlyphOfJisMessage(*code);
    return "The character number must be in the range 1 - " + std::to_string(last) + ".\r\n";
  }
  f.position = GlyphOffset(f.glyphNumber, f.bytesPerGlyph);
  return std::nullopt;
}

void StoreBookmark(EditorState& ed, int slot) {
  ed.bookmarks[slot - 1] = {ed.fonts.font.position, ed.fonts.font.glyphNumber};
  ed.terminal.bookmarksSet.set(static_cast<size_t>(slot - 1));
}

bool GoToBookmark(EditorState& ed, int slot) {
  if (!CommitGlyph(ed)) return false;
  const Bookmark& b = ed.bookmarks[slot - 1];
  ed.fonts.font.position = b.position;
  ed.fonts.font.glyphNumber = b.glyphNumber;
  return true;
}

void StepSecondFont(EditorState& ed, StepDirection direction) {
  GlyphFile& f = ed.fonts.second;
  if (!ed.run.options.hasSecondFile) return;
  const bool back = direction == StepDirection::Back;
  if (back ? f.glyphNumber <= 1 : f.glyphNumber > kHighestSecondStart) return;
  f.lastStepGlyphs = 1;
  f.position = back ? f.position - f.bytesPerGlyph : f.position + f.bytesPerGlyph;
  f.glyphNumber = static_cast<uint16_t>(back ? f.glyphNumber - 1 : f.glyphNumber + 1);
  // A font without a glyph shows paper, never the header it was opened with.
  if (!ReadGlyph(ed, f)) std::memset(f.buffer->bytes, kPaperByte, sizeof f.buffer->bytes);
  DrawSecondGlyph(ed);
}

}  // namespace mojikit
