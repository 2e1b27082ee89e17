// The command tail parser on any bytes of any length.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cli/options.h"
#include "tests/fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view tail(reinterpret_cast<const char*>(data), size);
  if (!mojikit::fuzz::ParseFault(mojikit::ParseCommandLine(tail)).empty()) std::abort();
  return 0;
}
