// mojikit-font import of a BDF or PCF source of any bytes. The source goes to
// a folder of this process's own, as the tool reads it from a path.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/fuzz/fuzz_import.h"
#include "tests/fuzz/fuzz_inputs.h"

namespace {

std::filesystem::path WorkFolder() {
  const auto folder =
      std::filesystem::temp_directory_path() / ("mojikit_fuzz_import_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = WorkFolder();
  const mojikit::Outcome outcome =
      mojikit::fuzz::RunImportInput(mojikit::fuzz::DecodeImport(data, size), folder);
  // A source of any bytes is imported or refused, never a wrong call.
  if (outcome.exitCode != mojikit::kExitDone && outcome.exitCode != mojikit::kExitFailed) {
    std::abort();
  }
  return 0;
}
