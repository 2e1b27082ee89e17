#include "platform/terminal/terminal_screen.h"

#include <algorithm>
#include <array>

#include "platform/terminal/cp437.h"
#include "platform/terminal/terminfo_string.h"

namespace mojikit {
namespace {

constexpr uint8_t kDefaultAttribute = 0x07;
constexpr uint8_t kInfoAttribute = 0x70;  // black on grey, like a status bar
constexpr uint8_t kBackgroundBits = 0x70;
constexpr uint8_t kIntensityBit = 0x08;
constexpr uint8_t kBlinkBit = 0x80;
// Below this many cells an update leaves the cursor shown.
constexpr size_t kHideCursorAbove = 16;

// PC colour numbers (blue is 1, red 4) in ANSI order (red is 1, blue 4).
constexpr std::array<unsigned, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

// Look-alikes for the graphics of the control bytes 0x00 to 0x1F and of
// the bytes 0x80 to 0xFF; box drawing keeps its lines, shades and blocks
// keep their weight.
constexpr std::string_view kNarrowControls = " oov****#o#mfdd*><|!PS-|^v><L-^v";
constexpr std::string_view kNarrowHigh =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGnEoutOOOd8oen"
    "=+><()/~o..vn2# ";
static_assert(kNarrowControls.size() == 32);
static_assert(kNarrowHigh.size() == 128);

constexpr std::string_view kSquareViewHint = ", F3 square dots";
constexpr std::string_view kPageViewHint = ", F3 the page";

// The square view: two terminal columns a dot, with styles of its own beyond
// the PC attributes. On colour terminals paper and ink have colours of their
// own, so that the terminal's background plays no part, and the cursor takes
// the colour of its mode; on monochrome terminals the characters carry it all.
constexpr uint16_t kSquareStyle = 0x100;
constexpr uint16_t kPaper = kSquareStyle;
constexpr uint16_t kGuide = kSquareStyle + 1;  // paper on the edges of an 8 x 8 block
constexpr uint16_t kInk = kSquareStyle + 2;
constexpr uint16_t kMark = kSquareStyle + 3;    // the paper of a marked rectangle
constexpr uint16_t kCursor = kSquareStyle + 4;  // then two a colour: over paper, over ink
constexpr unsigned kCursorColours = 8;
// Of the 16 colours, those that palettes such as Solarized keep apart: bright
// white and white (its two lightest tones), black, and the six hues, which
// they keep as hues where they turn the bright ones into greys. The cursor is
// its mode's hue in reverse video, its characters in the colour of the dot.
constexpr std::string_view kSquareSgr[] = {"\x1b[0;30;107m", "\x1b[0;30;47m", "\x1b[0;30;40m",
                                           "\x1b[0;34;107m"};
// From the 256-colour cube and grey ramp, which palettes leave alone: paper
// white, guide lines grey, ink black, the mark pale blue, as characters on
// background; then the cursor's colour for each PC colour.
struct ColourPair {
  uint8_t foreground;
  uint8_t background;
};
constexpr ColourPair kManyColours[] = {{16, 231}, {16, 250}, {16, 16}, {16, 153}};
constexpr uint8_t kCursorManyColours[kCursorColours] = {244, 33, 40, 44, 196, 201, 214, 246};
constexpr uint8_t kManyBlack = 16;
// The cells of an overview outside the window in view.
constexpr uint16_t kOutside = kCursor + 2 * kCursorColours;
constexpr std::string_view kMonochromeOutside = "\x1b[0;2m";
// The frame around a grid: black lines on grey (white on mid grey of the 256
// colours), apart from both ink and a dark terminal's background.
constexpr uint16_t kFrame = kOutside + 1;
constexpr std::string_view kFrameSgr = "\x1b[0;30;47m";
constexpr uint8_t kFrameManyColours[] = {231, 244};  // lines, background
// Cell characters from here on are braille patterns, the dots the low bits,
// then the quadrants that code page 437 lacks.
constexpr uint16_t kBraille = 0x100;
constexpr uint16_t kQuadrant = 0x200;
constexpr uint8_t kUpperHalf = 0xDF;
constexpr uint8_t kLowerHalf = 0xDC;
// The quadrant character of dots upper left (1), upper right (2), lower
// left (4) and lower right (8): code page 437's halves and block where it has
// them (drawn as it draws them), the Unicode quadrants else.
constexpr char32_t kQuadrantCodes[] = {0x2598, 0x259D, 0x2596, 0x259E, 0x259B,
                                       0x2597, 0x259A, 0x259C, 0x2599, 0x259F};
constexpr uint16_t kQuadrantCharacters[16] = {
    ' ',           kQuadrant + 0, kQuadrant + 1, kUpperHalf,    kQuadrant + 2, 0xDD,
    kQuadrant + 3, kQuadrant + 4, kQuadrant + 5, kQuadrant + 6, 0xDE,          kQuadrant + 7,
    kLowerHalf,    kQuadrant + 8, kQuadrant + 9, 0xDB};
constexpr std::string_view kMonochromePaper = "\x1b[0m";
constexpr std::string_view kMonochromeCursor[] = {"\x1b[0;1m", "\x1b[0;7m"};
constexpr uint8_t kFullBlock = 0xDB;
constexpr uint8_t kMiddleDot = 0xFA;
constexpr uint8_t kLightShade = 0xB0;
constexpr uint16_t kViewGap = 2;  // terminal columns between the two views
// Under the grid of a view that follows the cursor: the page's status row,
// then the terminal's last row for the notice and the status; the square
// view has the glyph's row between them.
constexpr uint16_t kRowsUnderGrid = 2;
constexpr uint16_t kRowsUnderSquareGrid = 3;
// Dots kept in view beyond the cursor while there is more of the glyph there.
constexpr uint16_t kScrollMargin = 3;
// A window narrower than this many terminal columns leaves out the overviews.
constexpr uint16_t kNarrowestWindow = 12;

uint16_t Less(uint16_t a, unsigned b) { return a > b ? static_cast<uint16_t>(a - b) : 0; }

// The first of `window` dots in view out of `size`, moved as little as keeps
// the cursor in view, and `kScrollMargin` dots beyond it where the glyph goes on.
uint16_t Scroll(uint16_t start, uint16_t cursor, uint16_t window, uint16_t size) {
  if (window == 0 || size <= window) return 0;
  const auto margin = std::min<uint16_t>(kScrollMargin, static_cast<uint16_t>((window - 1) / 2));
  if (cursor < start + margin) start = Less(cursor, margin);
  if (cursor + margin >= start + window)
    start = static_cast<uint16_t>(cursor + margin + 1 - window);
  return std::min<uint16_t>(start, static_cast<uint16_t>(size - window));
}

// The bit of a braille pattern for the dot `dy` rows and `dx` columns into its cell.
uint8_t BrailleBit(unsigned dy, unsigned dx) {
  if (dy == 3) return dx == 0 ? 0x40 : 0x80;
  return static_cast<uint8_t>((dx == 0 ? 0x01 : 0x08) << dy);
}

// What the grid is drawn with, and the blank of Del: plain paper.
bool GridCharacter(uint8_t c) {
  return c == ' ' || c == '.' || c == '`' || c == 0xB3 || c == 0xB4 || c == 0xC3 || c == 0xC4 ||
         c == 0xC5;
}

// Terminal columns a code point takes: two for the wide East Asian ones.
unsigned CellWidth(char32_t c) {
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                    (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                    (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                    (c >= 0xFFE0 && c <= 0xFFE6);
  return wide ? 2 : 1;
}

// Cuts UTF-8 text to at most `room` terminal cells, at a character's start;
// the cells it then takes.
size_t FitCells(std::string& text, size_t room) {
  size_t cells = 0;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length && i + k < text.size(); ++k) {
      c = (c << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
    }
    const unsigned width = lead < 0x80 ? 1 : CellWidth(c);
    if (cells + width > room) {
      text.resize(i);
      break;
    }
    cells += width;
    i += length;
  }
  return cells;
}

// The terminal cells UTF-8 text takes.
size_t Cells(std::string text) { return FitCells(text, SIZE_MAX); }

bool Visible(const ScreenCell& cell) {
  bool blank = cell.character == ' ' || cell.character == 0 || cell.character == 0xFF;
  return !blank || (cell.attribute & kBackgroundBits) != 0;
}

void AppendNumber(std::string& out, unsigned n) { out += std::to_string(n); }

// A colour of the 256 as SGR parameters, or as the red, green and blue that
// xterm gives it where the terminal takes direct colour.
void AppendColour(std::string& sgr, bool background, uint8_t colour, bool direct) {
  sgr += background ? "48;" : "38;";
  if (!direct) {
    sgr += "5;" + std::to_string(colour);
    return;
  }
  unsigned rgb[3];
  if (colour >= 232) {
    rgb[0] = rgb[1] = rgb[2] = 8 + 10 * (colour - 232u);
  } else {
    const unsigned cube = colour - 16u;
    const unsigned levels[3] = {cube / 36, cube / 6 % 6, cube % 6};
    for (int i = 0; i < 3; ++i) rgb[i] = levels[i] == 0 ? 0 : 55 + 40 * levels[i];
  }
  sgr +=
      "2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]);
}

// The SGR sequence of a square-view style on a colour terminal.
std::string SquareStyleSgr(uint16_t style, const TerminalControls& controls) {
  const bool cursor = style >= kCursor;
  const unsigned colour = cursor ? (style - kCursor) / 2 % kCursorColours : 0;
  const bool overInk = cursor && (style - kCursor) % 2 != 0;
  if (!controls.manyColours) {
    if (!cursor) return std::string(kSquareSgr[style - kSquareStyle]);
    return "\x1b[0;7;" + std::to_string(30 + kAnsiColour[colour]) + (overInk ? ";40m" : ";107m");
  }
  ColourPair pair;
  if (cursor) {
    const uint8_t hue = kCursorManyColours[colour];
    pair = overInk ? ColourPair{hue, kManyBlack} : ColourPair{kManyBlack, hue};
  } else {
    pair = kManyColours[style - kSquareStyle];
  }
  std::string sgr = cursor ? "\x1b[0;1;" : "\x1b[0;";
  AppendColour(sgr, false, pair.foreground, controls.directColour);
  sgr += ';';
  AppendColour(sgr, true, pair.background, controls.directColour);
  return sgr + "m";
}

}  // namespace

std::string WithoutPadding(std::string_view capability) {
  std::string out;
  for (size_t i = 0; i < capability.size(); ++i) {
    if (capability.substr(i, 2) == "$<") {
      size_t end = i + 2;
      bool digits = false;
      for (; end < capability.size(); ++end) {
        const char c = capability[end];
        if (c >= '0' && c <= '9') {
          digits = true;
        } else if (c != '.' && c != '*' && c != '/') {
          break;
        }
      }
      if (digits && end < capability.size() && capability[end] == '>') {
        i = end;
        continue;
      }
    }
    out += capability[i];
  }
  return out;
}

char NarrowForm(uint8_t character) {
  if (character < 0x20) return kNarrowControls[character];
  if (character == 0x7F) return '^';  // the house
  if (character < 0x80) return static_cast<char>(character);
  return kNarrowHigh[character - 0x80];
}

std::string AttributeSgr(uint8_t attribute) {
  if (attribute == kDefaultAttribute) return "\x1b[0m";
  std::string sgr = "\x1b[0;";
  if (attribute & kBlinkBit) sgr += "1;";
  unsigned base = (attribute & kIntensityBit) ? 90 : 30;
  AppendNumber(sgr, base + kAnsiColour[attribute & 7]);
  sgr += ';';
  AppendNumber(sgr, 40 + kAnsiColour[(attribute >> 4) & 7]);
  sgr += 'm';
  return sgr;
}

std::string LockStatusText(uint8_t shiftState, uint8_t known) {
  auto state = [shiftState, known](uint8_t bit) {
    if ((known & bit) == 0) return "?  ";
    return (shiftState & bit) ? "on " : "off";
  };
  return std::string("Scroll Lock ") + state(kScrollLock) + "  Num Lock " + state(kNumLock) +
         "  Caps Lock " + state(kCapsLock);
}

TerminalScreen::TerminalScreen(TerminalControls controls) : controls_(std::move(controls)) {
  SetNarrow(false);
}

void TerminalScreen::SetNarrow(bool narrow) {
  narrow_ = narrow;
  static_assert(sizeof(glyphs_) / sizeof(glyphs_[0]) == kQuadrant + std::size(kQuadrantCodes));
  for (unsigned c = 0; c < std::size(glyphs_); ++c) {
    std::string bytes;
    if (c >= kQuadrant) {
      AppendUtf8(bytes, kQuadrantCodes[c - kQuadrant]);  // never drawn wide
    } else if (c >= kBraille) {
      AppendUtf8(bytes, 0x2800 + (c - kBraille));  // never drawn wide
    } else if (narrow) {
      bytes = NarrowForm(static_cast<uint8_t>(c));
    } else {
      AppendUtf8(bytes, kCp437Unicode[c]);
    }
    Glyph& glyph = glyphs_[c];
    std::copy(bytes.begin(), bytes.end(), glyph.bytes);
    glyph.size = static_cast<uint8_t>(bytes.size());
  }
  valid_ = false;
}

void TerminalScreen::SetDotView(const DotView& view) { view_ = view; }

void TerminalScreen::SetSquare(bool square) {
  if (square == square_) return;
  square_ = square;
  valid_ = false;
}

void TerminalScreen::SetSize(uint16_t rows, uint16_t columns) {
  if (rows == rows_ && columns == columns_) return;
  rows_ = rows;
  columns_ = columns;
  valid_ = false;
}

// What is shown where. Content beyond the terminal is cut off, and the last
// row then tells the size needed; while the content leaves the last row free,
// that row shows the status. With a glyph view on the page, a page that does
// not fit follows the cursor and keeps the page's status row in sight.
TerminalScreen::Layout TerminalScreen::Plan(const TextScreen& screen) {
  uint16_t needRows = screen.cursor().row + 1u;
  uint16_t needColumns = screen.cursor().column + 1u;
  for (uint16_t r = 0; r < screen.rows(); ++r) {
    for (uint16_t c = screen.columns(); c > 0; --c) {
      if (!Visible(screen.At(r, c - 1))) continue;
      needRows = std::max<uint16_t>(needRows, r + 1u);
      needColumns = std::max(needColumns, c);
      break;
    }
  }
  needRows = std::min(needRows, screen.rows());
  needColumns = std::min(needColumns, screen.columns());
  const bool clipped = needRows > rows_ || needColumns > columns_;
  needRows_ = clipped ? needRows : 0;
  needColumns_ = clipped ? needColumns : 0;

  Layout layout;
  layout.rows = std::min(screen.rows(), rows_);
  layout.columns = std::min(screen.columns(), columns_);
  if (rows_ >= 2 && (clipped || needRows < rows_)) {
    layout.infoRow = static_cast<uint16_t>(rows_ - 1);
    layout.rows = std::min(layout.rows, *layout.infoRow);
  }
  const uint16_t w = view_.width;
  if (!clipped || w == 0 || w >= screen.rows() || rows_ <= kRowsUnderGrid) return layout;
  layout.follows = true;
  const bool allRows = needRows < rows_;
  layout.gridRows = allRows ? needRows : static_cast<uint16_t>(rows_ - kRowsUnderGrid);
  layout.pinned = !allRows;
  layout.rows = static_cast<uint16_t>(layout.gridRows + (layout.pinned ? 1 : 0));
  const auto column = static_cast<uint16_t>(view_.editColumn + view_.cursor.column);
  Follow(layout, allRows ? 0 : view_.cursor.row, column, column, allRows ? needRows : w,
         needColumns);
  return layout;
}

// The square view: the editing grid two columns a dot, the compare view to
// its right once it was drawn, then the page's status row and the status.
// Where that does not fit, the compare view goes below the grid, and where
// that does not fit either it and, when the grid shows only a window, the
// glyph become overviews right of the window, four dots to a character.
TerminalScreen::Layout TerminalScreen::PlanSquare() {
  const uint16_t w = view_.width;
  Layout layout;
  layout.square = true;
  layout.follows = true;
  layout.columns = columns_;
  uint16_t room = rows_;  // rows above the glyph's row and the status
  if (rows_ > kRowsUnderSquareGrid) {
    room = static_cast<uint16_t>(rows_ - kRowsUnderSquareGrid);
    layout.pinned = true;
    layout.infoRow = static_cast<uint16_t>(rows_ - 1);
  }
  SquarePlaces& at = layout.places;
  // A frame of one cell around each grid, where there is room for more than it.
  at.frame = room > 2 && columns_ > 4 ? 1 : 0;
  const uint16_t frame = at.frame;
  const auto wide = static_cast<uint16_t>(2 * w + 2 * frame);  // a whole grid in its frame
  const auto tall = static_cast<uint16_t>(w + 2 * frame);
  const auto width = static_cast<uint16_t>(view_.compareShown ? 2 * wide + kViewGap : wide);
  const auto needRows = static_cast<uint16_t>(tall + kRowsUnderSquareGrid);
  const bool clipped = needRows > rows_ || width > columns_;
  needRows_ = clipped ? needRows : 0;
  needColumns_ = clipped ? width : 0;

  const bool gridWhole = wide <= columns_ && tall <= room;
  if (view_.compareShown) {
    if (gridWhole && 2 * wide + kViewGap <= columns_) {
      at.compare = ComparePlace::Beside;
      at.compareAt = {frame, static_cast<uint16_t>(wide + kViewGap + frame)};
    } else if (gridWhole && 2 * tall + 1 <= room) {
      at.compare = ComparePlace::Below;
      at.compareAt = {static_cast<uint16_t>(tall + 1 + frame), frame};
    } else {
      at.compare = ComparePlace::Overview;
    }
  }
  // The overviews, one above the other where the rows allow, else side by side.
  const auto cellsWide = static_cast<uint16_t>((w + 1) / 2);
  const auto cellsHigh = static_cast<uint16_t>((w + 3) / 4);
  const unsigned overviews = (gridWhole ? 0 : 1) + (at.compare == ComparePlace::Overview ? 1 : 0);
  const bool stacked = frame + overviews * cellsHigh + overviews - 1 <= room;
  const auto panelColumns = static_cast<uint16_t>(
      stacked ? cellsWide : overviews * cellsWide + (overviews - 1) * kViewGap);
  const auto panelRows =
      static_cast<uint16_t>(stacked ? overviews * cellsHigh + overviews - 1 : cellsHigh);
  const bool panel =
      overviews > 0 && frame + cellsHigh <= room &&
      panelColumns + kViewGap + 2 * frame + std::min<unsigned>(2 * w, kNarrowestWindow) <= columns_;
  const uint16_t beside = panel ? static_cast<uint16_t>(panelColumns + kViewGap) : 0;
  at.gridColumns = std::min<uint16_t>(2 * w, Less(columns_, beside + 2 * frame) & ~1u);
  at.grid = {frame, frame};
  layout.gridRows = std::min<uint16_t>(w, Less(room, 2 * frame));
  at.statusRow = static_cast<uint16_t>(layout.gridRows + 2 * frame);
  if (at.compare == ComparePlace::Below) at.statusRow = static_cast<uint16_t>(2 * tall + 1);
  uint16_t right = static_cast<uint16_t>(at.gridColumns + 2 * frame);
  if (at.compare == ComparePlace::Beside) right = width;
  const CursorPos panelAt = {frame, static_cast<uint16_t>(right + kViewGap)};
  if (panel) {
    CursorPos place = panelAt;
    auto next = [&] {
      const CursorPos here = place;
      if (stacked) {
        place.row = static_cast<uint16_t>(place.row + cellsHigh + 1);
      } else {
        place.column = static_cast<uint16_t>(place.column + cellsWide + kViewGap);
      }
      return here;
    };
    if (!gridWhole) at.overview = next();
    if (at.compare == ComparePlace::Overview) at.compareAt = next();
    right = static_cast<uint16_t>(right + kViewGap + panelColumns);
    at.statusRow = std::max<uint16_t>(at.statusRow, frame + panelRows);
  } else if (at.compare == ComparePlace::Overview) {
    at.compare = ComparePlace::None;  // no room for it at all
  }
  if (!view_.side.empty()) {
    // Its half blocks as they are, else quadrants (half as wide), else braille
    // (half as high too): right of everything, else under the overviews.
    std::vector<CursorPos> places = {{frame, static_cast<uint16_t>(right + kViewGap)}};
    if (panel) places.push_back({static_cast<uint16_t>(frame + panelRows + 1), panelAt.column});
    for (const SideForm form : {SideForm::HalfBlocks, SideForm::Quadrants, SideForm::Braille}) {
      at.sideForm = form;
      const CursorPos size = SideSize(form);
      for (const CursorPos place : places) {
        if (place.column + size.column < columns_ && place.row + size.row <= room) {
          at.side = place;
          break;
        }
      }
      if (at.side) {
        at.statusRow = std::max<uint16_t>(at.statusRow, at.side->row + size.row);
        break;
      }
    }
    if (!at.side) at.sideForm = SideForm::HalfBlocks;  // left out
  }
  layout.rows = layout.pinned ? static_cast<uint16_t>(at.statusRow + 1) : rows_;
  squareTop_ = Scroll(squareTop_, view_.cursor.row, layout.gridRows, w);
  squareLeft_ = Scroll(squareLeft_, view_.cursor.column, at.gridColumns / 2, w);
  layout.top = squareTop_;
  layout.left = squareLeft_;
  return layout;
}

// Moves the kept window just enough to show the cursor's row and its columns
// [cursorLeft, cursorRight], in content of `height` rows and `width` columns.
void TerminalScreen::Follow(Layout& layout, uint16_t cursorRow, uint16_t cursorLeft,
                            uint16_t cursorRight, uint16_t height, uint16_t width) {
  const uint16_t rows = std::max<uint16_t>(1, layout.gridRows);
  if (cursorRow < top_) top_ = cursorRow;
  if (cursorRow >= top_ + rows) top_ = static_cast<uint16_t>(cursorRow - rows + 1);
  top_ = height > rows ? std::min<uint16_t>(top_, height - rows) : 0;
  const uint16_t columns = std::max<uint16_t>(1, columns_);
  if (cursorLeft < left_) left_ = cursorLeft;
  if (cursorRight >= left_ + columns) left_ = static_cast<uint16_t>(cursorRight - columns + 1);
  left_ = width > columns ? std::min<uint16_t>(left_, width - columns) : 0;
  layout.top = top_;
  layout.left = left_;
}

void TerminalScreen::Reset(const Layout& layout, std::string& out) {
  out += controls_.resetAttributes;
  out += controls_.clearScreen;
  shown_.assign(size_t{rows_} * columns_, Cell{});
  cursor_ = CursorPos{0, 0};
  attribute_ = kDefaultAttribute;
  cursorHidden_ = false;  // as after a stop, when the shell may have shown it
  info_.clear();
  glyphInfo_.clear();
  layout_ = layout;
  valid_ = true;
}

std::string TerminalScreen::Update(const TextScreen& screen, std::string_view status) {
  std::string out;
  Layout layout = view_.width != 0 && square_ ? PlanSquare() : Plan(screen);
  if (!view_.overlay.empty()) {
    // Above the status rows, the square view's two or the page view's one.
    uint16_t free = rows_;
    if (layout.infoRow) free = static_cast<uint16_t>(*layout.infoRow - (layout.square ? 1 : 0));
    layout.overlayRows = static_cast<uint16_t>(std::min<size_t>(view_.overlay.size(), free));
  }
  if (!valid_ || !(layout == layout_)) Reset(layout, out);
  statusRow_.clear();
  if (layout_.square && layout_.pinned) statusRow_ = LayStatusRow(screen);
  // The status row first, so that the cells leave their attribute in force.
  std::string body;
  size_t written = DrawInfo(status, body);
  written += DrawCells(screen, body);
  PlaceCursor(screen.cursor(), body);
  // The square view draws a cursor of its own: the terminal's stays hidden
  // there, so that it never covers the editing cursor.
  const bool ownCursor = layout_.square || layout_.overlayRows != 0;
  const bool hide = written > kHideCursorAbove || ownCursor;
  if (hide && !cursorHidden_) out += controls_.hideCursor;
  out += body;
  if (!ownCursor && (hide || cursorHidden_)) out += controls_.showCursor;
  cursorHidden_ = ownCursor;

  std::string title = "MOJIKIT  " + std::string(status);
  if (title_ != title) {
    out += "\x1b]2;" + title + "\x07";
    title_ = std::move(title);
  }
  return out;
}

size_t TerminalScreen::DrawCells(const TextScreen& screen, std::string& out) {
  size_t written = 0;
  const uint16_t rows = std::max(layout_.rows, layout_.overlayRows);
  for (uint16_t r = 0; r < rows; ++r) {
    const uint16_t columns = r < layout_.overlayRows ? columns_ : layout_.columns;
    for (uint16_t c = 0; c < columns; ++c) {
      const Cell want = Want(screen, r, c);
      Cell& have = Shown(r, c);
      if (want == have) continue;
      MoveTo(r, c, out);
      UseAttribute(want.style, out);
      const Glyph& glyph = glyphs_[want.character];
      Put({glyph.bytes, glyph.size}, 1, out);
      have = want;
      ++written;
    }
  }
  return written;
}

// The page cell that a terminal cell of the page view shows, if any.
std::optional<CursorPos> TerminalScreen::PageViewCellAt(uint16_t row, uint16_t column) const {
  if (row >= layout_.rows || column >= layout_.columns) return std::nullopt;
  if (!layout_.follows) return CursorPos{row, column};
  const auto pageColumn = static_cast<uint16_t>(layout_.left + column);
  if (row < layout_.gridRows)
    return CursorPos{static_cast<uint16_t>(layout_.top + row), pageColumn};
  return CursorPos{view_.width, column};  // the status row stays in sight, unscrolled
}

TerminalScreen::Cell TerminalScreen::Want(const TextScreen& screen, uint16_t row,
                                          uint16_t column) const {
  if (const std::optional<Cell> over = OverlayCell(row, column)) return *over;
  if (row >= layout_.rows || column >= layout_.columns) return {};
  if (!layout_.square) {
    const std::optional<CursorPos> at = PageViewCellAt(row, column);
    if (!at || at->row >= screen.rows() || at->column >= screen.columns()) return {};
    const ScreenCell& cell = screen.At(at->row, at->column);
    return {cell.character, cell.attribute};
  }
  const Spot spot = Locate(row, column);
  switch (spot.kind) {
    case Spot::Kind::Edit:
    case Spot::Kind::Compare:
      return SquareCell(screen, spot.row, spot.column, spot.left, spot.kind == Spot::Kind::Edit);
    case Spot::Kind::Overview:
      return OverviewCell(screen, view_.editColumn, spot.row, spot.column, true);
    case Spot::Kind::CompareOverview:
      return OverviewCell(screen, view_.compareColumn, spot.row, spot.column, false);
    case Spot::Kind::Side:
      return SideCell(spot.row, spot.column);
    case Spot::Kind::Frame: {
      // ┌─┐ │ │ └─┘ in code page 437
      static constexpr uint8_t kParts[3][3] = {
          {0xDA, 0xC4, 0xBF}, {0xB3, ' ', 0xB3}, {0xC0, 0xC4, 0xD9}};
      return {kParts[spot.row][spot.column], kFrame};
    }
    case Spot::Kind::Status:
      // Laid out apart, unscrolled so that it stays in sight.
      return column < statusRow_.size() ? statusRow_[column] : Cell{};
    case Spot::Kind::None:
      break;
  }
  return {};
}

// The page's status row with its texts apart, where the page lets a later one
// cover an earlier: the first view's status, then the message, then the
// compare view's status under that view, or after the message where the
// message needs its place. The message is cut only by the row's end, and the
// compare view's status is shown whole or not at all.
std::vector<TerminalScreen::Cell> TerminalScreen::LayStatusRow(const TextScreen& screen) const {
  std::vector<Cell> row(columns_);
  const uint16_t w = view_.width;
  const auto attributeAt = [&](uint16_t column) {
    if (w >= screen.rows() || column >= screen.columns()) return uint16_t{kDefaultAttribute};
    return uint16_t{screen.At(w, column).attribute};
  };
  const auto put = [&](std::string_view text, size_t at, uint16_t attribute) {
    for (size_t i = 0; i < text.size() && at + i < row.size(); ++i) {
      row[at + i] = {static_cast<uint8_t>(text[i]), attribute};
    }
    return at + text.size();
  };
  size_t end = put(view_.status, 0, attributeAt(0));
  if (!view_.message.empty()) {
    end = put(view_.message, end == 0 ? 0 : end + kViewGap, attributeAt(0));
  }
  if (view_.compareShown && !view_.compareStatus.empty()) {
    // Under the compare view or its overview; below the grid, after the rest.
    const SquarePlaces& places = layout_.places;
    size_t at = 0;
    if (places.compare == ComparePlace::Beside) at = places.compareAt.column - places.frame;
    if (places.compare == ComparePlace::Overview) at = places.compareAt.column;
    if (end != 0 && end + kViewGap > at) at = end + kViewGap;
    if (at + view_.compareStatus.size() <= row.size()) {
      put(view_.compareStatus, at, attributeAt(view_.compareColumn));
    }
  }
  return row;
}

// The rows and columns the preview takes in the form chosen.
CursorPos TerminalScreen::SideSize(SideForm form) const {
  const auto rows = static_cast<uint16_t>(view_.side.size());
  const auto columns = static_cast<uint16_t>(view_.side.empty() ? 0 : view_.side.front().size());
  switch (form) {
    case SideForm::HalfBlocks:
      return {rows, columns};
    case SideForm::Quadrants:
      return {rows, static_cast<uint16_t>((columns + 1) / 2)};
    case SideForm::Braille:
      return {static_cast<uint16_t>((rows + 1) / 2), static_cast<uint16_t>((columns + 1) / 2)};
  }
  return {};
}

// A cell of the preview, ink on paper: its half blocks as they came, or their
// dots two wide (quadrants) or two wide and four high (braille) a cell.
TerminalScreen::Cell TerminalScreen::SideCell(uint16_t row, uint16_t column) const {
  const SideForm form = layout_.places.sideForm;
  if (form == SideForm::HalfBlocks) {
    if (row >= view_.side.size() || column >= view_.side[row].size()) return {};
    return Cell{static_cast<uint8_t>(view_.side[row][column]), kPaper};
  }
  // Dot (r, c) of the picture the half blocks hold, two dots high a character.
  const auto ink = [&](size_t r, size_t c) {
    if (r / 2 >= view_.side.size() || c >= view_.side[r / 2].size()) return false;
    const auto block = static_cast<uint8_t>(view_.side[r / 2][c]);
    return block == kFullBlock || block == (r % 2 == 0 ? kUpperHalf : kLowerHalf);
  };
  unsigned dots = 0;
  if (form == SideForm::Quadrants) {
    for (unsigned dy = 0; dy < 2; ++dy) {
      for (unsigned dx = 0; dx < 2; ++dx) {
        if (ink(2u * row + dy, 2u * column + dx)) dots |= 1u << (2 * dy + dx);
      }
    }
    return {kQuadrantCharacters[dots], kPaper};
  }
  for (unsigned dy = 0; dy < 4; ++dy) {
    for (unsigned dx = 0; dx < 2; ++dx) {
      if (ink(4u * row + dy, 2u * column + dx)) dots |= BrailleBit(dy, dx);
    }
  }
  return {static_cast<uint16_t>(kBraille + dots), kPaper};
}

// What the square view shows at a terminal cell, as PlanSquare placed it.
TerminalScreen::Spot TerminalScreen::Locate(uint16_t row, uint16_t column) const {
  const SquarePlaces& at = layout_.places;
  const uint16_t w = view_.width;
  const auto in = [&](CursorPos from, unsigned rows, unsigned columns) {
    return row >= from.row && row < from.row + rows && column >= from.column &&
           column < from.column + columns;
  };
  if (at.side && in(*at.side, SideSize(at.sideForm).row, SideSize(at.sideForm).column)) {
    return {Spot::Kind::Side, static_cast<uint16_t>(row - at.side->row),
            static_cast<uint16_t>(column - at.side->column)};
  }
  if (layout_.pinned && row == at.statusRow) return {Spot::Kind::Status, 0, column};
  if (layout_.pinned && row > at.statusRow) return {};
  const auto framed = [&](CursorPos inner, uint16_t rows, uint16_t columns) {
    const CursorPos outer = {Less(inner.row, at.frame), Less(inner.column, at.frame)};
    if (at.frame == 0 || !in(outer, rows + 2u, columns + 2u)) return std::optional<Spot>();
    const bool top = row == outer.row, bottom = row == outer.row + rows + 1u;
    const bool left = column == outer.column, right = column == outer.column + columns + 1u;
    if (!top && !bottom && !left && !right) return std::optional<Spot>();
    // Which of the eight parts of the frame: as the rows and columns of a 3 x 3.
    return std::optional<Spot>(Spot{Spot::Kind::Frame,
                                    static_cast<uint16_t>(top      ? 0
                                                          : bottom ? 2
                                                                   : 1),
                                    static_cast<uint16_t>(left    ? 0
                                                          : right ? 2
                                                                  : 1)});
  };
  if (const auto edge = framed(at.grid, layout_.gridRows, at.gridColumns)) return *edge;
  if (at.compare == ComparePlace::Beside || at.compare == ComparePlace::Below) {
    if (const auto edge = framed(at.compareAt, w, static_cast<uint16_t>(2 * w))) return *edge;
  }
  if (in(at.grid, layout_.gridRows, at.gridColumns)) {
    const auto x = static_cast<uint16_t>(column - at.grid.column);
    return {Spot::Kind::Edit, static_cast<uint16_t>(layout_.top + row - at.grid.row),
            static_cast<uint16_t>(layout_.left + x / 2), x % 2 == 0};
  }
  const auto cellsHigh = static_cast<uint16_t>((w + 3) / 4);
  const auto cellsWide = static_cast<uint16_t>((w + 1) / 2);
  if ((at.compare == ComparePlace::Beside || at.compare == ComparePlace::Below) &&
      in(at.compareAt, w, 2u * w)) {
    const auto x = static_cast<uint16_t>(column - at.compareAt.column);
    return {Spot::Kind::Compare, static_cast<uint16_t>(row - at.compareAt.row),
            static_cast<uint16_t>(x / 2), x % 2 == 0};
  }
  if (at.compare == ComparePlace::Overview && in(at.compareAt, cellsHigh, cellsWide)) {
    return {Spot::Kind::CompareOverview, static_cast<uint16_t>(row - at.compareAt.row),
            static_cast<uint16_t>(column - at.compareAt.column)};
  }
  if (at.overview && in(*at.overview, cellsHigh, cellsWide)) {
    return {Spot::Kind::Overview, static_cast<uint16_t>(row - at.overview->row),
            static_cast<uint16_t>(column - at.overview->column)};
  }
  return {};
}

std::optional<TerminalScreen::Cell> TerminalScreen::OverlayCell(uint16_t row,
                                                                uint16_t column) const {
  if (row >= layout_.overlayRows || column >= view_.overlay[row].size()) return std::nullopt;
  return Cell{static_cast<uint8_t>(view_.overlay[row][column]), kDefaultAttribute};
}

// One of the two terminal columns of dot (row, dot) in the editing grid or
// the compare view.
TerminalScreen::Cell TerminalScreen::SquareCell(const TextScreen& screen, uint16_t row,
                                                uint16_t dot, bool left, bool editing) const {
  const auto pageColumn =
      static_cast<uint16_t>((editing ? view_.editColumn : view_.compareColumn) + dot);
  if (row >= screen.rows() || pageColumn >= screen.columns()) return {};
  const uint8_t c = screen.At(row, pageColumn).character;
  const bool ink = c == view_.dotChar;
  if (editing && view_.cursor.row == row && view_.cursor.column == dot) {
    const unsigned colour = view_.cursorLook.colour % kCursorColours;
    const auto style = static_cast<uint16_t>(kCursor + 2 * colour + (ink ? 1 : 0));
    return {static_cast<uint8_t>(left ? view_.cursorLook.left : view_.cursorLook.right), style};
  }
  if (ink) return {kFullBlock, kInk};
  if (editing && view_.markFrom && row >= view_.markFrom->row && row <= view_.markTo.row &&
      dot >= view_.markFrom->column && dot <= view_.markTo.column) {
    return {kLightShade, kMark};
  }
  if (!GridCharacter(c)) return {left ? c : static_cast<uint8_t>(' '), kPaper};
  const bool guide = row % 8 == 0 || row % 8 == 7 || dot % 8 == 0 || dot % 8 == 7;
  if (!guide) return {' ', kPaper};
  return {static_cast<uint8_t>(!controls_.colour && left ? kMiddleDot : ' '), kGuide};
}

// A cell of an overview: eight dots of the glyph at page column `pageColumn`
// as a braille pattern. On the edited glyph's overview the cells outside the
// window in view are dimmed and the cursor's cell takes its colour.
TerminalScreen::Cell TerminalScreen::OverviewCell(const TextScreen& screen, uint16_t pageColumn,
                                                  uint16_t row, uint16_t column,
                                                  bool window) const {
  const uint16_t w = view_.width;
  unsigned dots = 0;
  bool inside = false;
  bool cursor = false;
  for (unsigned dy = 0; dy < 4; ++dy) {
    for (unsigned dx = 0; dx < 2; ++dx) {
      const unsigned r = 4u * row + dy;
      const unsigned c = 2u * column + dx;
      if (r >= w || c >= w) continue;
      if (r < screen.rows() && pageColumn + c < screen.columns() &&
          screen.At(static_cast<uint16_t>(r), static_cast<uint16_t>(pageColumn + c)).character ==
              view_.dotChar) {
        dots |= BrailleBit(dy, dx);
      }
      inside = inside || (r >= layout_.top && r < layout_.top + layout_.gridRows &&
                          c >= layout_.left && c < layout_.left + layout_.places.gridColumns / 2u);
      cursor = cursor || (r == view_.cursor.row && c == view_.cursor.column);
    }
  }
  const auto character = static_cast<uint16_t>(kBraille + dots);
  if (!window) return {character, kPaper};
  if (cursor) {
    const unsigned colour = view_.cursorLook.colour % kCursorColours;
    return {character, static_cast<uint16_t>(kCursor + 2 * colour)};
  }
  return {character, inside ? kPaper : kOutside};
}

std::optional<CursorPos> TerminalScreen::PageCellAt(uint16_t row, uint16_t column) const {
  if (!valid_ || OverlayCell(row, column)) return std::nullopt;
  if (!layout_.square) return PageViewCellAt(row, column);
  if (row >= layout_.rows || column >= columns_) return std::nullopt;
  const Spot spot = Locate(row, column);
  switch (spot.kind) {
    case Spot::Kind::Edit:
      return CursorPos{spot.row, static_cast<uint16_t>(view_.editColumn + spot.column)};
    case Spot::Kind::Compare:
      return CursorPos{spot.row, static_cast<uint16_t>(view_.compareColumn + spot.column)};
    case Spot::Kind::Status: {
      // The page cell of the status row; beside the grid, the compare view's
      // part of it shows under the compare view.
      const SquarePlaces& at = layout_.places;
      if (at.compare != ComparePlace::Beside) return CursorPos{view_.width, column};
      const auto compareX = static_cast<uint16_t>(at.compareAt.column - at.frame);
      if (column >= compareX) {
        return CursorPos{view_.width,
                         static_cast<uint16_t>(view_.compareColumn + (column - compareX))};
      }
      if (column >= view_.compareColumn) return std::nullopt;
      return CursorPos{view_.width, column};
    }
    default:
      return std::nullopt;
  }
}

// The notice and the status on the last row, as in the page view; the square
// view puts the glyph's row above it.
size_t TerminalScreen::DrawInfo(std::string_view status, std::string& out) {
  if (!layout_.infoRow) return 0;
  // The last cell stays free (see DrawTextRow): what a row has room for.
  const size_t room = columns_ > 0 ? columns_ - 1u : 0;
  size_t written = 0;
  std::string text;
  if (layout_.square) {
    written += DrawTextRow(static_cast<uint16_t>(*layout_.infoRow - 1), GlyphInfoRow(room),
                           glyphInfo_, out);
    text.clear();
  } else if (needRows_ != 0) {
    const std::string columns = std::to_string(needColumns_);
    const std::string rows = std::to_string(needRows_);
    text = "Too small: " + columns + " columns x " + rows + " rows needed.  ";
    if (text.size() - 2 > room) text = "Too small: " + columns + " x " + rows + ".  ";
  }
  std::string hints = hint_;
  const std::string_view viewHint = view_.width == 0 ? ""
                                    : layout_.square ? kPageViewHint
                                                     : kSquareViewHint;
  // On a terminal too narrow for all of it the lock names go short, then the
  // gaps between them, then the hint for the lock keys goes, so that the F3
  // hint still shows; at the narrowest it comes first.
  std::string locks(status);
  auto fits = [&] { return text.size() + locks.size() + hints.size() + viewHint.size() <= room; };
  if (!fits()) {
    for (size_t at; (at = locks.find(" Lock ")) != std::string::npos;) locks.erase(at, 5);
  }
  if (!fits()) {
    for (size_t at; (at = locks.find("  ")) != std::string::npos;) locks.erase(at, 1);
    while (!locks.empty() && locks.back() == ' ') locks.pop_back();
  }
  if (!fits()) hints.clear();
  if (!fits() && !viewHint.empty()) {
    text += std::string(viewHint.substr(2)) + ", " + locks;
  } else {
    text += locks + hints + std::string(viewHint);
  }
  return written + DrawTextRow(*layout_.infoRow, text, info_, out);
}

// The glyph's row of the square view, and the size note where the view is
// cut. Where the row cannot hold both, the size note goes first, so that it
// stays in sight; but what a key did (or a question being answered) is never
// cut for it nor for the glyph's own text, which it goes without if need be.
std::string TerminalScreen::GlyphInfoRow(size_t room) const {
  const std::string& text = view_.info;
  const std::string note = text.substr(text.size() - std::min(view_.infoNoteBytes, text.size()));
  const std::string size = needRows_ == 0 ? ""
                                          : std::to_string(needColumns_) + " x " +
                                                std::to_string(needRows_) + " shows all";
  const auto fits = [room](const std::string& row) {
    // DrawTextRow leaves one cell more after a wide character.
    const bool ascii = std::all_of(row.begin(), row.end(), [](char c) { return c >= 0; });
    return Cells(row) <= (ascii || room == 0 ? room : room - 1);
  };
  const auto withSize = [&](const std::string& row) {
    return size.empty() ? row : row + "   " + size;
  };
  if (fits(withSize(text))) return withSize(text);
  if (!note.empty()) {
    if (fits(text)) return text;
    return fits(withSize(note)) ? withSize(note) : note;
  }
  return size.empty() ? text : size + "   " + text;
}

// A row of text in the status colours, sent when it differs from `shown`.
size_t TerminalScreen::DrawTextRow(uint16_t row, std::string text, std::string& shown,
                                   std::string& out) {
  // The last cell stays free: writing there could scroll the terminal. A
  // wide character leaves one more, in case the terminal counts it otherwise.
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0; });
  const size_t room = columns_ - (ascii ? 1u : 2u);
  const size_t cells = FitCells(text, room);
  text.append(room - cells, ' ');
  if (text == shown) return 0;
  MoveTo(row, 0, out);
  UseAttribute(kInfoAttribute, out);
  Put(text, room, out);
  if (!ascii) cursor_.reset();  // where the terminal left it is not sure
  shown = std::move(text);
  return shown.size();
}

void TerminalScreen::PlaceCursor(CursorPos pos, std::string& out) {
  if (layout_.rows == 0 || layout_.columns == 0) return;
  if (layout_.square) {
    // The edit cursor's cell, or the page cursor on the status row.
    const SquarePlaces& at = layout_.places;
    if (pos.row == view_.width && layout_.pinned) {
      pos.row = at.statusRow;
    } else {
      pos.row = static_cast<uint16_t>(at.grid.row + Less(view_.cursor.row, layout_.top));
      pos.column =
          static_cast<uint16_t>(at.grid.column + 2 * Less(view_.cursor.column, layout_.left));
    }
  } else if (layout_.follows) {
    // The edit cursor's cell, or the page cursor on the status row.
    const bool onStatus = pos.row == view_.width;
    uint16_t row = layout_.pinned && onStatus
                       ? layout_.gridRows
                       : static_cast<uint16_t>(view_.cursor.row - layout_.top);
    uint16_t column = static_cast<uint16_t>(view_.editColumn + view_.cursor.column);
    column = column >= layout_.left ? static_cast<uint16_t>(column - layout_.left) : 0;
    if (onStatus) column = pos.column;
    pos = {row, column};
  }
  MoveTo(std::min<uint16_t>(pos.row, layout_.rows - 1u),
         std::min<uint16_t>(pos.column, layout_.columns - 1u), out);
}

// The cheapest way there: the cells in between sent again, backspaces, a
// line feed, a move to the right, or the absolute move.
void TerminalScreen::MoveTo(uint16_t row, uint16_t column, std::string& out) {
  if (cursor_ && cursor_->row == row && cursor_->column == column) return;
  std::string best = controls_.MoveTo(row, column);
  if (cursor_ && cursor_->row == row && cursor_->column < column) {
    std::string resend;
    if (Resend(row, cursor_->column, column, best.size(), resend)) best = std::move(resend);
    if (controls_.cursorAddress.empty()) {
      std::string right = "\x1b[" + std::to_string(column - cursor_->column) + "C";
      if (right.size() < best.size()) best = std::move(right);
    }
  } else if (cursor_ && cursor_->row == row) {
    const size_t back = cursor_->column - column;
    if (back < best.size()) best.assign(back, '\b');
  } else if (cursor_ && cursor_->row + 1u == row && best.size() > 2) {
    std::string resend = "\r\n";
    if (Resend(row, 0, column, best.size() - 2, resend)) best = std::move(resend);
  }
  out += best;
  cursor_ = CursorPos{row, column};
}

// Appends the shown cells [from, to) of the row if that is shorter than
// `limit` and needs no change of attribute.
bool TerminalScreen::Resend(uint16_t row, uint16_t from, uint16_t to, size_t limit,
                            std::string& out) const {
  size_t start = out.size();
  for (uint16_t c = from; c < to; ++c) {
    const Cell& cell = Shown(row, c);
    const Glyph& glyph = glyphs_[cell.character];
    if (cell.style != attribute_ || out.size() - start + glyph.size >= limit) return false;
    out.append(glyph.bytes, glyph.size);
  }
  return out.size() - start < limit;
}

void TerminalScreen::UseAttribute(uint16_t style, std::string& out) {
  if (style == attribute_) return;
  if (style < kSquareStyle) {
    out += AttributeSgr(static_cast<uint8_t>(style));
  } else if (style == kOutside) {
    out += controls_.colour ? SquareStyleSgr(kGuide, controls_) : std::string(kMonochromeOutside);
  } else if (style == kFrame && controls_.colour && controls_.manyColours) {
    std::string sgr = "\x1b[0;";
    AppendColour(sgr, false, kFrameManyColours[0], controls_.directColour);
    sgr += ';';
    AppendColour(sgr, true, kFrameManyColours[1], controls_.directColour);
    out += sgr + "m";
  } else if (style == kFrame) {
    out += controls_.colour ? kFrameSgr : kMonochromePaper;
  } else if (controls_.colour) {
    out += SquareStyleSgr(style, controls_);
  } else if (style >= kCursor) {
    out += kMonochromeCursor[(style - kCursor) % 2];
  } else {
    out += kMonochromePaper;
  }
  attribute_ = style;
}

// Text written at the cursor, `cells` columns wide. After the last column the
// terminal's cursor is somewhere between rows until it is moved.
void TerminalScreen::Put(std::string_view bytes, size_t cells, std::string& out) {
  out += bytes;
  if (!cursor_) return;
  if (cursor_->column + cells >= columns_) {
    cursor_.reset();
  } else {
    cursor_->column = static_cast<uint16_t>(cursor_->column + cells);
  }
}

std::string TerminalControls::MoveTo(uint16_t row, uint16_t column) const {
  if (!cursorAddress.empty()) return ExpandCapability(cursorAddress, row, column);
  std::string out = "\x1b[";
  if (row > 0 || column > 0) out += std::to_string(row + 1);
  if (column > 0) out += ";" + std::to_string(column + 1);
  out += 'H';
  return out;
}

}  // namespace mojikit
