// Shows the emulated text page in a real terminal: code page 437 as Unicode
// (or as ASCII look-alikes where the terminal draws them two columns wide),
// attributes as colours, and only what changed since the last update.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/text_screen.h"

namespace mojikit {

// The terminal's control strings: terminfo's where it has them, ANSI otherwise.
struct TerminalControls {
  std::string enterScreen = "\x1b[?1049h";
  std::string leaveScreen = "\x1b[?1049l";
  std::string clearScreen = "\x1b[H\x1b[2J";
  std::string hideCursor = "\x1b[?25l";
  std::string showCursor = "\x1b[?25h";
  std::string resetAttributes = "\x1b[m";
  bool colour = true;  // false: a monochrome terminal, characters carry the square view
  // 256 colours or direct colour: paper, guide lines, ink, the mark and the
  // cursor from the 256-colour set, which palettes leave apart where the 16
  // colours may meet; sent as red, green and blue where the terminal takes them.
  bool manyColours = false;
  bool directColour = false;
  std::string cursorAddress;  // terminfo's cup, kept only when it is not ANSI's

  std::string MoveTo(uint16_t row, uint16_t column) const;
};

// A capability string less its delays ($<5>, $<2*/>), which only a terminal
// at a slow line speed needs and every other one would show.
std::string WithoutPadding(std::string_view capability);

// A printable ASCII character that keeps the look of a code page 437 one.
char NarrowForm(uint8_t character);

// The SGR sequence for a PC attribute; 0x07 is the terminal's own colours.
std::string AttributeSgr(uint8_t attribute);

// The lock states, as the title and the spare row show them; a lock whose bit
// is not in `known` shows as "?".
std::string LockStatusText(uint8_t shiftState, uint8_t known = kScrollLock | kNumLock | kCapsLock);

class TerminalScreen {
 public:
  explicit TerminalScreen(TerminalControls controls = {});

  // Where the editor's glyph views are (width 0: none), and whether they are
  // shown with square dots (two columns a dot) or as the page, cell for cell.
  // Without a glyph view the page is shown as it is.
  void SetDotView(const DotView& view);
  void SetSquare(bool square);
  bool square() const { return square_; }
  // The page cell that a terminal cell shows, as last sent: in the square
  // view a dot's two columns show its one cell.
  std::optional<CursorPos> PageCellAt(uint16_t row, uint16_t column) const;

  // Each of these makes the next update redraw everything.
  void SetNarrow(bool narrow);
  void SetSize(uint16_t rows, uint16_t columns);  // the terminal's size
  void Invalidate() { valid_ = false; }
  // Text shown after the status on the spare row only (not in the title).
  void SetHint(std::string_view hint) { hint_ = hint; }

  bool narrow() const { return narrow_; }
  uint16_t rows() const { return rows_; }
  uint16_t columns() const { return columns_; }

  // The bytes that bring the terminal to show `screen` as far as it fits, the
  // status on a spare row and in the title, and the cursor on the screen's.
  std::string Update(const TextScreen& screen, std::string_view status);

 private:
  // Where the square view puts what: the editing grid's window (inside its
  // frame), the compare view whole (beside or below) or as an overview, the
  // glyph's overview when the window cannot hold the whole glyph, and the
  // rows of the preview.
  enum class ComparePlace : uint8_t { None, Beside, Below, Overview };
  enum class SideForm : uint8_t { HalfBlocks, Quadrants, Braille };
  struct SquarePlaces {
    CursorPos grid;            // the first cell of the window
    uint16_t gridColumns = 0;  // terminal columns of the window, two a dot
    uint16_t frame = 0;        // cells of frame around a grid
    ComparePlace compare = ComparePlace::None;
    CursorPos compareAt;                // its first grid cell, or its overview's
    std::optional<CursorPos> overview;  // of the edited glyph
    std::optional<CursorPos> side;
    SideForm sideForm = SideForm::HalfBlocks;
    uint16_t statusRow = 0;  // the page's status row
    bool operator==(const SquarePlaces&) const = default;
  };
  struct Layout {
    uint16_t rows = 0;  // terminal rows and columns that show the page or the views
    uint16_t columns = 0;
    std::optional<uint16_t> infoRow;  // the terminal row for notice and status
    bool square = false;
    // A view that follows the cursor: the first grid row and column shown (in
    // the page view a terminal column, in the square view a dot), how many
    // rows show the grid, and then the page's status row under them.
    bool follows = false;
    uint16_t top = 0;
    uint16_t left = 0;
    uint16_t gridRows = 0;
    bool pinned = false;  // the row under the grid rows shows the page's status row
    SquarePlaces places;
    // Rows of the overlay shown; a change of it redraws all, so that nothing stays.
    uint16_t overlayRows = 0;
    bool operator==(const Layout&) const = default;
  };
  // A terminal cell as sent: a code page 437 code (or one of kBraille and up)
  // and a PC attribute, or one of the square view's own styles (kSquareStyle
  // and up).
  struct Cell {
    uint16_t character = ' ';
    uint16_t style = 0x07;
    bool operator==(const Cell&) const = default;
  };
  // What a terminal cell of the square view shows.
  struct Spot {
    enum class Kind : uint8_t {
      None,
      Edit,
      Compare,
      Frame,
      Overview,
      CompareOverview,
      Side,
      Status
    };
    Kind kind = Kind::None;
    uint16_t row = 0;  // a dot, an overview cell, a side cell, or the status row
    uint16_t column = 0;
    bool left = false;  // the left column of a dot
  };
  struct Glyph {
    char bytes[4];
    uint8_t size;
  };

  Layout Plan(const TextScreen& screen);
  Layout PlanSquare();
  void Follow(Layout& layout, uint16_t cursorRow, uint16_t cursorLeft, uint16_t cursorRight,
              uint16_t height, uint16_t width);
  Spot Locate(uint16_t row, uint16_t column) const;
  Cell OverviewCell(const TextScreen& screen, uint16_t pageColumn, uint16_t row, uint16_t column,
                    bool window) const;
  Cell Want(const TextScreen& screen, uint16_t row, uint16_t column) const;
  Cell SquareCell(const TextScreen& screen, uint16_t row, uint16_t dot, bool left,
                  bool editing) const;
  std::vector<Cell> LayStatusRow(const TextScreen& screen) const;
  CursorPos SideSize(SideForm form) const;
  Cell SideCell(uint16_t row, uint16_t column) const;
  std::optional<Cell> OverlayCell(uint16_t row, uint16_t column) const;
  std::optional<CursorPos> PageViewCellAt(uint16_t row, uint16_t column) const;
  void Reset(const Layout& layout, std::string& out);
  size_t DrawCells(const TextScreen& screen, std::string& out);
  size_t DrawInfo(std::string_view status, std::string& out);
  std::string GlyphInfoRow(size_t room) const;
  size_t DrawTextRow(uint16_t row, std::string text, std::string& shown, std::string& out);
  void PlaceCursor(CursorPos pos, std::string& out);
  void MoveTo(uint16_t row, uint16_t column, std::string& out);
  bool Resend(uint16_t row, uint16_t from, uint16_t to, size_t limit, std::string& out) const;
  void UseAttribute(uint16_t style, std::string& out);
  void Put(std::string_view bytes, size_t cells, std::string& out);
  Cell& Shown(uint16_t row, uint16_t column) { return shown_[size_t{row} * columns_ + column]; }
  const Cell& Shown(uint16_t row, uint16_t column) const {
    return shown_[size_t{row} * columns_ + column];
  }

  TerminalControls controls_;
  bool narrow_ = false;
  Glyph glyphs_[522];  // code page 437, the 256 braille patterns, the ten quadrants it lacks
  uint16_t rows_ = 24;
  uint16_t columns_ = 80;

  bool valid_ = false;
  Layout layout_;
  uint16_t needRows_ = 0;  // what the content needs, when it does not fit
  uint16_t needColumns_ = 0;
  std::vector<Cell> shown_;          // rows_ x columns_: what the terminal shows
  std::optional<CursorPos> cursor_;  // the terminal's cursor, while known
  bool cursorHidden_ = false;        // left hidden by the last update
  uint16_t attribute_ = 0x07;
  DotView view_;
  bool square_ = true;
  uint16_t top_ = 0;  // where a following view stands, kept between updates
  uint16_t left_ = 0;
  uint16_t squareTop_ = 0;  // the square view's window, in dots
  uint16_t squareLeft_ = 0;
  std::vector<Cell> statusRow_;  // the square view's page status row, as laid out
  std::string info_;
  std::string glyphInfo_;
  std::string hint_;
  std::optional<std::string> title_;
};

}  // namespace mojikit
