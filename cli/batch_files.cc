/*
 * Hands the glyph stream's chunk requests on to the platform, with one read helper for input and
 * overlay that keeps a separate end flag for each.
 */
#include "cli/batch_files.h"

#include "core/console.h"

namespace mojikit {

IoResult BatchFiles::Read(FileHandle file, bool& atEnd, uint8_t* into, uint32_t count) {
  if (atEnd) return {true, 0, 0};
  const IoResult r = run_.platform.Read(file, into, count);
  if (!r.ok) return {false, 0, r.error};
  // A full chunk leaves the flag clear, so a file that ends on a chunk boundary takes one more
  // read, of zero bytes.
  atEnd = r.count < count;
  return {true, r.count, 0};
}

IoResult BatchFiles::ReadInput(uint8_t* into, uint32_t count) {
  return Read(run_.input.handle, inputAtEnd_, into, count);
}

IoResult BatchFiles::ReadOverlay(uint8_t* into, uint32_t count) {
  return Read(run_.third.handle, overlayAtEnd_, into, count);
}

IoResult BatchFiles::WriteOutput(const uint8_t* from, uint32_t count) {
  const IoResult r = run_.platform.Write(run_.second.handle, from, count);
  return {r.ok, r.count, r.error};
}

void BatchFiles::CountGlyph() { mojikit::CountGlyph(run_); }

}  // namespace mojikit
