#include "editor/help_screen.h"

#include <array>

#include "core/console.h"
#include "editor/editor.h"
#include "editor/editor_screen.h"

namespace mojikit {
namespace {

constexpr size_t kInnerWidth = 75;
// nullptr stands for the frame's middle line.
constexpr std::array<const char*, 23> kHelpLines = {
    "Move cursor keys and INS to insert a dot, DEL deletes.",
    "HOME and END to go left/top and right/bottom.",
    "PGUP goes to last chr.  PGDN to next chr.  ^PGUP up 94 chrs. ^PGDN down 94.",
    "^HOME goes to the very first chr code.",
    "F2 exits without changing current chr(others change).",
    "F8 undo changed chr. Does not work once you go to another character.",
    "F9 write current chr to file even if not changed.  Makes sure changes saved",
    "F10 writes current chr to file (if changed) and exits.",
    "ShiftF1-F10 stores current chr on screen to buffers,^F1-10 retrieves them.",
    "^F10 superimposes its image on top of current, ^F9 flips them (xor op).",
    "Alt-W writes back the background if no dots changed but background deleted.",
    "Alt-R rotates one character to the left by 90 degrees.",
    "Alt-S switches between regular cursor, ins, del, neg.",
    "^W moves dots up, ^X down, ^A <=, ^D =>. <=^S ^F=>from cursor up(do italic)",
    "Alt1-9 store current chr location, 1-9 goes there.",
    "If /O was used, ^left overlays last chr, ^right next chr from the 2nd file.",
    "Alt-H makes top half double Height.  Alt-I makes left half double wIde.",
    "Alt-M mirrors top half to bottom. If Scroll Lock is ON, the edge is pointed",
    "Alt-L learns key strokes: Alt-L end, Alt-P plays. Scroll Lock ON=do forever",
    "  till Scroll Lock OFF or by pressing both shift keys.",
    "Alt-C copies current character to right for comparison with another chr.",
    nullptr,
    "Type command.  Others only exits help.",
};

std::string FrameLine(char left, char fill, char right) {
  return left + std::string(kInnerWidth, fill) + right + "\r\n";
}

std::string BuildHelpText() {
  const char bar = static_cast<char>(0xB3);
  const char dash = static_cast<char>(0xC4);
  std::string text;
  for (const char* line : kHelpLines) {
    if (line == nullptr) {
      text += FrameLine(static_cast<char>(0xC3), dash, static_cast<char>(0xB4));
      continue;
    }
    std::string inner(line);
    inner.resize(kInnerWidth, ' ');
    text += bar + inner + bar + "\r\n";
  }
  text += FrameLine(static_cast<char>(0xC0), dash, static_cast<char>(0xD9));
  return text;
}

}  // namespace

const std::string& HelpText() {
  static const std::string text = BuildHelpText();
  return text;
}

Key ShowHelp(EditorState& ed) {
  const EditCursor cursor = ed.cursor;
  const EditorFlags flags = ed.flags;
  CaptureScreen(ed, ed.run.buffers.work);
  SetCursor(ed.run, 0, 0);
  PrintText(ed.run, HelpText());
  DescribeView(ed, false);
  const Key key = ReadEditorKey(ed);
  // DrawGlyph lays the grid afresh under the saved picture.
  DrawGlyph(ed, ed.run.buffers.work);
  ed.flags = flags;
  ed.cursor = cursor;
  return key;
}

}  // namespace mojikit
