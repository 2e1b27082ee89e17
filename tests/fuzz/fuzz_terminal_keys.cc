// The terminal decoder on any bytes: keys, SGR mouse reports, kitty key
// reports, the answers to the start-up questions and the Ctrl-] prefix.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (auto fault = mojikit::fuzz::RunTerminalInput(data, size)) {
    std::fprintf(stderr, "terminal decoder: %s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
