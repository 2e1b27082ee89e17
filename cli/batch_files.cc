/*
 * Passes a batch run's reads and writes to the platform and remembers, separately for the font and
 * the overlay, that the end was reached.
 */
#include "cli/batch_files.h"

#include "core/console.h"

namespace mojikit {

IoCount BatchFileIo::Read(FileHandle file, bool& atEnd, uint8_t* into, uint32_t count) {
  if (atEnd) return IoCount::Done(0);
  const IoCount r = run_.platform.Read(file, into, count);
  if (!r.ok) return r;
  // A file that ends exactly at count needs one more read, returning 0, to set this.
  atEnd = r.count < count;
  return r;
}

IoCount BatchFileIo::ReadInput(uint8_t* into, uint32_t count) {
  return Read(files_.input, inputAtEnd_, into, count);
}

IoCount BatchFileIo::ReadOverlay(uint8_t* into, uint32_t count) {
  return Read(files_.overlay, overlayAtEnd_, into, count);
}

IoCount BatchFileIo::WriteOutput(const uint8_t* from, uint32_t count) {
  return run_.platform.Write(files_.output, from, count);
}

void BatchFileIo::CountGlyph() { mojikit::CountGlyph(run_); }

}  // namespace mojikit
