/*
 * Runs one batch operation over a single GlyphStream, so that header and glyphs gather in the same
 * output chunks. Operations that keep the header get it written here first, and a failed write
 * ends the run.
 */
#include "transform/batch_run.h"

#include "transform/enlarge_layout.h"
#include "transform/glyph_stream.h"
#include "transform/increase_box.h"
#include "transform/negate_flip.h"
#include "transform/rotate.h"

namespace mojikit {

BatchResult RunBatch(BatchJob& job, const BatchRequest& request) {
  using Operation = BatchRequest::Operation;
  GlyphStream stream(job);
  // L and I change the header before they write it.
  if (request.operation == Operation::Enlarge) return EnlargeLayout(stream, request.holeFill);
  // Both may also refuse the job, which they do before anything is written.
  if (request.operation == Operation::Increase) return IncreaseBoxSize(stream, request.newSize);

  const BatchResult header = stream.WriteHeader();
  if (Stopped(header)) return header;
  switch (request.operation) {
    case Operation::Negate:
      return NegateFont(stream);
    case Operation::Flip:
      return FlipFont(stream);
    case Operation::Rotate:
      return RotateFont(stream, request.rotateExceptions);
    case Operation::Thick:
      return ThickOutlineFont(stream, request.thick);
    // Already returned above; listed so that the switch names every operation.
    case Operation::Enlarge:
    case Operation::Increase:
      break;
  }
  return stream.Finish();
}

}  // namespace mojikit
