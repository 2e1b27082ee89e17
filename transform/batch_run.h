// The one entry of every batch operation: a whole run into a new, empty output
// font, the header and every glyph, through one GlyphStream.
#pragma once

#include <cstdint>

#include "font/glyph_buffer.h"
#include "transform/batch_job.h"
#include "transform/thick_outline.h"

namespace mojikit {

struct BatchRequest {
  enum class Operation : uint8_t { Negate, Flip, Rotate, Enlarge, Increase, Thick };
  Operation operation = Operation::Negate;
  bool rotateExceptions = false;  // R: /R0
  uint8_t holeFill = kPaperByte;  // L: kInkByte with /LD
  uint16_t newSize = 0;           // I
  ThickSettings thick;            // T
};

// L and I refuse a font they do not apply to before anything is written.
BatchResult RunBatch(BatchJob& job, const BatchRequest& request);

}  // namespace mojikit
