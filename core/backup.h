// The backup copy of a font edited in place: made once a run, before the
// first write, beside the font (NAME~ unless the environment says otherwise:
// the suffix comes from BackupSuffixFrom in platform/posix/file_safety.h).
#pragma once

#include <string>

#include "core/run_state.h"

namespace mojikit {

// Copies the edited font, open as `font`, to its backup unless done before in
// this run; a run that cannot have one ends with a message before anything
// is written.
void BackUpBeforeWriting(RunState& run, FileHandle font);

}  // namespace mojikit
