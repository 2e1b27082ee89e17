/*
 * Copies the open font to its input name plus the suffix; an empty suffix turns this off.
 */
#include "core/backup.h"

#include "core/console.h"

namespace mojikit {
void BackUpBeforeWriting(RunState& run, FileHandle font) {
  if (run.backedUp || run.backupSuffix.empty()) return;
  const std::string name = run.options.inputName + run.backupSuffix;
  const IoStatus copied = run.platform.CopyFile(font, name);
  if (!copied.ok) {
    FailWithMessage(run, "The backup copy " + name + " could not be made:\r\n" +
                             DosErrorMessage(copied.error) + "The font was left as it was.\r\n");
  }
  // Reached only after a successful copy, because FailWithMessage throws.
  run.backedUp = true;
}

}  // namespace mojikit
