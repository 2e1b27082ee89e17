#include "editor/editor.h"

#include "cli/console.h"

namespace mojikit {
namespace {

constexpr const char* kNotYetMessage =
    "The glyph editor is not part of this build yet; the header edits were written.\r\n";

// The header edits of /F, /GV and /GH go back into the font first.
void WriteHeaderEdits(RunState& run) {
  const RunOptions& o = run.options;
  if (!o.nameGiven && o.gapVertical.kind != GapVertical::Kind::Value && !o.gapHorizontal) return;
  run.platform.Seek(run.input.handle, 0);
  run.platform.Write(run.input.handle, run.header.data(), kHeaderBytes);
}

}  // namespace

void RunEditor(RunState& run) {
  WriteHeaderEdits(run);
  // The editing loop itself comes next; until then E stops here, honestly.
  FailWithMessage(run, kNotYetMessage);
}

}  // namespace mojikit
