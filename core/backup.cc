#include "core/backup.h"

#include <string_view>

#include "core/console.h"

namespace mojikit {
namespace {

constexpr const char* kDefaultSuffix = "~";

}  // namespace

std::string BackupSuffixFrom(const char* simpleBackupSuffix, const char* versionControl) {
  if (versionControl != nullptr) {
    const std::string_view choice = versionControl;
    if (choice == "none" || choice == "off") return {};
  }
  // A suffix with a slash would put the copy in another folder.
  if (simpleBackupSuffix == nullptr || *simpleBackupSuffix == '\0' ||
      std::string_view(simpleBackupSuffix).find('/') != std::string_view::npos) {
    return kDefaultSuffix;
  }
  return simpleBackupSuffix;
}

void BackUpBeforeWriting(RunState& run, FileHandle font) {
  if (run.backedUp || run.backupSuffix.empty()) return;
  const std::string name = run.options.inputName + run.backupSuffix;
  const IoStatus copied = run.platform.CopyFile(font, name);
  if (!copied.ok) {
    FailWithMessage(run, "The backup copy " + name + " could not be made:\r\n" +
                             DosErrorMessage(copied.error) + "The font was left as it was.\r\n");
  }
  run.backedUp = true;
}

}  // namespace mojikit
