// The backup copy of a font edited in place: made once a run, before the
// first write, beside the font (NAME~ unless the environment says otherwise).
#pragma once

#include <string>

#include "core/run_state.h"

namespace mojikit {

// The suffix as GNU tools take it from the environment: SIMPLE_BACKUP_SUFFIX,
// or "~"; empty, for no backup, when VERSION_CONTROL is "none" or "off".
// Either may be null (not set).
std::string BackupSuffixFrom(const char* simpleBackupSuffix, const char* versionControl);

// Copies the edited font, open as `font`, to its backup unless done before in
// this run; a run that cannot have one ends with a message before anything
// is written.
void BackUpBeforeWriting(RunState& run, FileHandle font);

}  // namespace mojikit
