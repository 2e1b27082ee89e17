#include "cli/batch_files.h"

#include "core/console.h"

namespace mojikit {

IoResult BatchFileIo::Read(FileHandle file, bool& atEnd, uint8_t* into, uint32_t count) {
  if (atEnd) return {true, 0, 0};
  const IoResult r = run_.platform.Read(file, into, count);
  if (!r.ok) return {false, 0, r.error};
  atEnd = r.count < count;
  return {true, r.count, 0};
}

IoResult BatchFileIo::ReadInput(uint8_t* into, uint32_t count) {
  return Read(files_.input, inputAtEnd_, into, count);
}

IoResult BatchFileIo::ReadOverlay(uint8_t* into, uint32_t count) {
  return Read(files_.overlay, overlayAtEnd_, into, count);
}

IoResult BatchFileIo::WriteOutput(const uint8_t* from, uint32_t count) {
  const IoResult r = run_.platform.Write(files_.output, from, count);
  return {r.ok, r.count, r.error};
}

void BatchFileIo::CountGlyph() { mojikit::CountGlyph(run_); }

}  // namespace mojikit
