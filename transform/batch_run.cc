#include "transform/batch_run.h"

#include "transform/enlarge_layout.h"
#include "transform/glyph_stream.h"
#include "transform/increase_box.h"
#include "transform/negate_flip.h"
#include "transform/rotate.h"

namespace mojikit {
namespace {

// Why the operation does not apply to the font; null when it does.
const char* Refusal(const BatchJob& job, const BatchRequest& request) {
  switch (request.operation) {
    case BatchRequest::Operation::Enlarge:
      return EnlargeRefusal(job.header);
    case BatchRequest::Operation::Increase:
      return IncreaseRefusal(job.header, request.newSize);
    default:
      return nullptr;
  }
}

// L and I change the header they write; the others write it as given.
void EditHeader(FontHeader& header, const BatchRequest& request) {
  if (request.operation == BatchRequest::Operation::Enlarge) EnlargeHeader(header);
  if (request.operation == BatchRequest::Operation::Increase) {
    IncreaseHeader(header, request.newSize);
  }
}

BatchResult StreamGlyphs(GlyphStream& stream, const BatchRequest& request) {
  using Operation = BatchRequest::Operation;
  switch (request.operation) {
    case Operation::Negate:
      return NegateFont(stream);
    case Operation::Flip:
      return FlipFont(stream);
    case Operation::Rotate:
      return RotateFont(stream, request.rotateExceptions);
    case Operation::Enlarge:
      return EnlargeLayout(stream, request.holeFill);
    case Operation::Increase:
      return IncreaseBoxSize(stream, request.newSize);
    case Operation::Thick:
      return ThickOutlineFont(stream, request.thick);
  }
  return stream.WriteGathered();
}

}  // namespace

BatchResult RunBatch(BatchJob& job, const BatchRequest& request) {
  // A refusal comes before anything is written.
  if (const char* refusal = Refusal(job, request)) return BatchResult::Refuse(refusal);
  EditHeader(job.header, request);
  GlyphStream stream(job);
  const BatchResult header = stream.WriteHeader();
  if (Stopped(header)) return header;
  return StreamGlyphs(stream, request);
}

}  // namespace mojikit
