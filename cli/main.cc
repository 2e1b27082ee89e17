#include "cli/mojikit_main.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
  mojikit::PrepareProcess();
  mojikit::PosixPlatform platform;
  return mojikit::RunMojikit(platform, mojikit::CommandTail(argc, argv));
}
