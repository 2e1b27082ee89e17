/*
 * Prepares the process, then hands the shell's arguments and a backup suffix drawn from the
 * environment to one run, whose result is the exit code.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/mojikit_main.h"
#include "platform/posix/file_safety.h"
#include "platform/posix/posix_platform.h"

int main(int argc, char** argv) {
  mojikit::PrepareProcess();
  mojikit::PosixPlatform platform;
  const std::string backupSuffix = mojikit::BackupSuffixFrom(std::getenv("SIMPLE_BACKUP_SUFFIX"),
                                                             std::getenv("VERSION_CONTROL"));
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return mojikit::RunMojikit(platform, arguments, backupSuffix);
}
