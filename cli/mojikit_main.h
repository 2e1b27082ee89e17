// One whole run of the tool on a given platform: parse the command tail, run,
// and come back with the exit code, the terminal restored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace mojikit {

// `tail` is the command tail ended by a carriage return; `backupSuffix`
// names the backup copy of an edited font (empty: none).
int RunMojikit(Platform& platform, std::string_view tail, const std::string& backupSuffix = "~");
// The same with the arguments as the shell split them, so that a path keeps
// its blanks and its leading `/`.
int RunMojikit(Platform& platform, const std::vector<std::string>& arguments,
               const std::string& backupSuffix = "~");

}  // namespace mojikit
