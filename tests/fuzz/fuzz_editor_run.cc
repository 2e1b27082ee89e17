// A whole editor run through the fake platform: a font of any bytes, /M keys,
// shift states and macro files from the input.
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mojikit::fuzz::RunInput run;
  mojikit::fuzz::DecodeEditorRun(data, size, run);
  if (mojikit::fuzz::Run(run) < 0) std::abort();
  return 0;
}
