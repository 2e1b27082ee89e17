// A whole batch run through the fake platform: fonts of any bytes, options
// drawn from the input.
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mojikit::fuzz::RunInput run;
  mojikit::fuzz::DecodeBatchRun(data, size, run);
  if (mojikit::fuzz::Run(run) < 0) std::abort();
  return 0;
}
