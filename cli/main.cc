#include <cstdlib>

#include "cli/mojikit_main.h"
#include "core/backup.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
  mojikit::PrepareProcess();
  mojikit::PosixPlatform platform;
  const std::string backupSuffix = mojikit::BackupSuffixFrom(std::getenv("SIMPLE_BACKUP_SUFFIX"),
                                                             std::getenv("VERSION_CONTROL"));
  return mojikit::RunMojikit(platform, mojikit::CommandTail(argc, argv), backupSuffix);
}
