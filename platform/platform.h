// The one interface through which the tool reaches files, the console, the
// keyboard and the speaker. A real implementation (posix_platform.h) is chosen
// in main; tests use an in-memory fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"
#include "platform/io_result.h"
#include "platform/key_codes.h"

namespace mojikit {

enum class OpenMode { Read, Write, ReadWrite };

// What a name stands for, through links: nothing, a regular file, a folder, a
// character device (/dev/null), or something else (a FIFO, a socket, a block
// device), which the tool never writes.
enum class FileKind { Missing, Regular, Directory, CharDevice, Other };

struct CursorPos {
  uint16_t row = 0;
  uint16_t column = 0;
  bool operator==(const CursorPos&) const = default;
};

// How a terminal draws the cursor of a dot view: the characters of its two
// halves and a PC colour (1 to 7), which colour terminals show bright.
struct DotCursor {
  char left = '[';
  char right = ']';
  uint8_t colour = 1;
  bool operator==(const DotCursor&) const = default;
};

// Where the page holds glyph views, one cell a dot, so that a terminal can
// show them with square dots (two columns a dot). The page itself stays as
// it was drawn.
struct DotView {
  uint16_t width = 0;  // the glyph box; 0 while the page shows no glyph view
  uint16_t editColumn = 0;
  uint16_t compareColumn = 0;  // the second view, beside the first once shown
  bool compareShown = false;
  uint8_t dotChar = 0;  // the page character of an ink dot
  CursorPos cursor;     // the editing position inside the first view
  DotCursor cursorLook;
  // A rectangle of the first view marked on its paper, corners inside.
  std::optional<CursorPos> markFrom;
  CursorPos markTo;
  std::string info;          // UTF-8 text for the terminal's own status row
  size_t infoNoteBytes = 0;  // its end that says what a key did (0: it ends in the file name)
  // The page's status row as its texts (code page 437), which the page lets
  // overlap: the first view's status, the compare view's (empty: none), and
  // the message printed last (empty: none), for the terminal to lay apart.
  std::string status;
  std::string compareStatus;
  std::string message;
  // A picture shown beside the views where the terminal leaves room for it
  // whole: rows of code page 437 half blocks (blank, upper, lower, full), two
  // dots high a character, which the terminal may draw denser where room is
  // short.
  std::vector<std::string> side;
  // Code page 437 rows drawn over everything from the top left (the help),
  // as far as the rows above the status rows go; what they covered comes back
  // whole once they are gone.
  std::vector<std::string> overlay;
  bool operator==(const DotView&) const = default;
};

// The mouse on the page, as the terminal reports it: a button pressed, the
// mouse moved with a button held, or a button let go.
enum class MouseAction : uint8_t { Press, Motion, Release };
// The wheel and buttons beyond the three (back, forward) are reported as such.
enum class MouseButton : uint8_t { Left, Middle, Right, None, Wheel, Other };
struct MouseEvent {
  MouseAction action = MouseAction::Press;
  MouseButton button = MouseButton::Left;
  std::optional<CursorPos> cell;  // the page cell shown under it; none off the page
  bool shift = false;
  bool operator==(const MouseEvent&) const = default;
};

// What the keyboard and the mouse gave: a key, or a mouse event.
struct TerminalInput {
  KeyWord key = 0;
  std::optional<MouseEvent> mouse;
  char32_t text = 0;  // a character typed or pasted that no PC key gives (key 0)
  bool operator==(const TerminalInput&) const = default;
};

// Where teletype text goes: messages of an orderly end and of an error end
// carry the same text but go to different streams.
enum class OutputStream { Normal, Error };

// Bits of the BIOS keyboard shift-state byte.
inline constexpr uint8_t kShiftRight = 0x01;
inline constexpr uint8_t kShiftLeft = 0x02;
inline constexpr uint8_t kScrollLock = 0x10;
inline constexpr uint8_t kNumLock = 0x20;
inline constexpr uint8_t kCapsLock = 0x40;

class Platform {
 public:
  virtual ~Platform() = default;

  // File services. A read or write that meets an error fails as a whole, even
  // after some bytes: a read delivers fewer bytes than asked only at the end
  // of the file. File positions are 64-bit.
  // A file opened for writing, or created, is held with an exclusive lock
  // until it is closed; one that another run holds fails with
  // kDosSharingViolation, and Create then leaves it as it was.
  virtual IoHandle Open(const std::string& name, OpenMode mode) = 0;
  virtual IoHandle Create(const std::string& name) = 0;  // empties an existing file
  virtual IoCount Read(FileHandle file, void* buffer, uint32_t count) = 0;
  virtual IoCount Write(FileHandle file, const void* buffer, uint32_t count) = 0;
  // A read or write at `offset`, in one call and leaving the file's position
  // where it was; an offset the system cannot reach fails the call.
  virtual IoCount ReadAt(FileHandle file, uint64_t offset, void* buffer, uint32_t count) = 0;
  virtual IoCount WriteAt(FileHandle file, uint64_t offset, const void* buffer, uint32_t count) = 0;
  virtual IoStatus Close(FileHandle file) = 0;
  virtual IoStatus Delete(const std::string& name) = 0;
  // Whether `name` names the file open as `file` (through any path or link).
  virtual bool IsSameFile(const std::string& name, FileHandle file) = 0;
  // Copies the whole file open as `file`, its position untouched, to
  // `copyName`: written under a temporary name beside it and renamed into
  // place, so the copy is whole or not there.
  virtual IoStatus CopyFile(FileHandle file, const std::string& copyName) = 0;
  // Decided by the directory entry alone; opens nothing.
  virtual FileKind KindOf(const std::string& name) = 0;

  // Text screen: teletype output of code page 437 bytes (CR, LF, BEL and
  // backspace act as controls) and the cell services at the cursor.
  virtual void Teletype(std::string_view cp437, OutputStream stream) = 0;
  virtual CursorPos GetCursor() = 0;
  virtual void SetCursor(CursorPos pos) = 0;
  virtual uint8_t ReadCell() = 0;
  virtual void WriteCell(uint8_t character, uint8_t attribute) = 0;  // cursor stays

  // The editor's screen: a blank text page of rows x columns cells that the
  // teletype and the cell services act on until LeaveFullScreen brings back
  // the normal screen and streams.
  virtual void EnterFullScreen(uint16_t rows, uint16_t columns) = 0;
  virtual void LeaveFullScreen() = 0;
  // Where the glyph views are; only how the page is shown depends on it.
  virtual void SetDotView(const DotView& view) = 0;
  // Whether a terminal shows the page, and so the view: not in a headless run.
  virtual bool ShowsDotView() = 0;
  // Whether the terminal shows the glyph views with square dots now, rather
  // than the page cell for cell (F3).
  virtual bool ShowsSquareView() = 0;

  // Keys. ReadInputByte serves /M: a byte of standard input, or nothing at its
  // end. WaitInput waits for a key press, or in full screen for the mouse too;
  // nothing when no keyboard can be read. ShiftState is the BIOS shift-state
  // byte as it is at this moment.
  virtual std::optional<uint8_t> ReadInputByte() = 0;
  virtual std::optional<TerminalInput> WaitInput() = 0;
  // Whether WaitInput can get keys at all: false without a keyboard.
  virtual bool HasKeyboard() = 0;
  virtual uint8_t ShiftState() = 0;
  virtual void SetShiftState(uint8_t state) = 0;

  virtual void Beep() = 0;

  // Puts the terminal back as it was and writes out pending text. Safe to call
  // more than once; every end of the run reaches it.
  virtual void Restore() = 0;
};

}  // namespace mojikit
