// What a batch transformation works with: the files, the input geometry, the
// buffers and the output header. Each operation streams every glyph through
// a GlyphStream and hands back how it ended; the caller prints and exits.
#pragma once

#include <cstdint>

#include "font/font_header.h"
#include "font/glyph_buffer.h"
#include "platform/platform.h"
#include "transform/glyph_counter.h"

namespace mojikit {

struct BatchJob {
  Platform& platform;
  // The files, read and written in file order: the inputs from their first
  // glyph on, the output new and empty. No overlay font: -1.
  FileHandle input = -1;
  FileHandle overlay = -1;
  FileHandle output = -1;
  GlyphGeometry geometry;  // the input font's
  GlyphBuffers& buffers;   // scratch for the kernels that work on whole buffers
  FontHeader& header;      // the output header, stamped
  // Bytes one read or write moves; 0 moves one input glyph at a time.
  uint32_t chunkBytes = 0;
  // Where the glyphs of the inputs start in their files: the first read of
  // each stops at a chunk boundary of the file, so that the later reads, like
  // every write, start on its pages.
  uint32_t inputStart = 0;
  GlyphCounter* counter = nullptr;  // the count of /B; null: none
};

struct BatchResult {
  enum class Kind {
    Finished,    // the input is used up
    FileError,   // a read or write failed with `error`
    ShortWrite,  // a write stored fewer bytes than asked
    Refused,     // the operation does not apply; `message` says why
  };
  Kind kind = Kind::Finished;
  uint16_t error = 0;
  const char* message = nullptr;  // code page 437, lines ended by CR LF

  static BatchResult Finish() { return {}; }
  static BatchResult Failed(uint16_t e) { return {Kind::FileError, e, nullptr}; }
  static BatchResult Short() { return {Kind::ShortWrite, 0, nullptr}; }
  static BatchResult Refuse(const char* text) { return {Kind::Refused, 0, text}; }
};

}  // namespace mojikit
