/*
 * Checks the terminal renderer from both ends: the bytes it sends and the picture they leave. A
 * test draws on a TextScreen, TerminalScreen::Update turns the difference into bytes, and
 * TerminalModel plays them back as a terminal would. The renderer remembers what it has sent, so a
 * model has to be fed each update in order, and after a change of size the tests take a new model.
 */
#include "platform/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal/cp437.h"

namespace mojikit {
namespace {

// Just enough of a terminal to see what the bytes draw: cursor moves, erase,
// SGR, the title, line feeds and automatic margins with the pending wrap.
class TerminalModel {
 public:
  // A cell is a string because one glyph may take several UTF-8 bytes. sgr_ gets its size from
  // cells_, so cells_ has to stay declared before it.
  TerminalModel(uint16_t rows, uint16_t columns)
      : rows_(rows),
        columns_(columns),
        cells_(size_t{rows} * columns, " "),
        sgr_(cells_.size(), "0") {}

  // Nothing is kept of a half sequence between calls, so each call needs its sequences complete.
  // The cursor, the colours and the pending wrap do carry over.
  void Feed(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) i += Step(bytes.substr(i));
  }

  std::string Row(uint16_t row) const {
    std::string text;
    for (uint16_t c = 0; c < columns_; ++c) text += cells_[Index(row, c)];
    return text;
  }
  // The length counts cells, not bytes, and has to stay within the row.
  std::string Text(uint16_t row, uint16_t column, size_t length) const {
    std::string text;
    for (size_t c = column; c < column + length; ++c) text += cells_[Index(row, c)];
    return text;
  }
  const std::string& Sgr(uint16_t row, uint16_t column) const { return sgr_[Index(row, column)]; }
  CursorPos cursor() const { return {row_, column_}; }
  const std::string& title() const { return title_; }
  bool scrolled() const { return scrolled_; }
  bool cursorShown() const { return cursorShown_; }

 private:
  size_t Index(size_t row, size_t column) const { return row * columns_ + column; }

  size_t Step(std::string_view b) {
    auto byte = static_cast<uint8_t>(b[0]);
    if (byte == 0x1B && b.size() > 1 && b[1] == '[') return Csi(b);
    if (byte == 0x1B && b.size() > 1 && b[1] == ']') return Osc(b);
    if (byte == '\r') {
      column_ = 0;
      wrap_ = false;
    } else if (byte == '\b') {
      if (column_ > 0) --column_;  // as xterm does, also from the pending wrap
      wrap_ = false;
    } else if (byte == '\n') {
      LineFeed();
    } else if (byte >= 0x20) {
      // The lead byte gives the length: "▓" starts with 0xE2 and takes 3 bytes. Whatever its
      // length, a glyph fills one cell.
      size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      Print(std::string(b.substr(0, length)));
      return length;
    }
    return 1;
  }

  void LineFeed() {
    wrap_ = false;
    if (row_ + 1 < rows_) {
      ++row_;
    } else {
      // The cells aren't moved; the flag alone records that a real page would have scrolled, and
      // it is never cleared.
      scrolled_ = true;
    }
  }

  // A glyph in the last column leaves the cursor there with the wrap pending, and the next glyph
  // is what moves to a new row. So the bottom right cell can be filled without scrolling.
  void Print(const std::string& glyph) {
    if (wrap_) {
      column_ = 0;
      LineFeed();
    }
    cells_[Index(row_, column_)] = glyph;
    sgr_[Index(row_, column_)] = currentSgr_;
    if (column_ + 1 < columns_) {
      ++column_;
    } else {
      wrap_ = true;
    }
  }

  size_t Csi(std::string_view b) {
    size_t i = 2;
    while (i < b.size() && !(b[i] >= 0x40 && b[i] <= 0x7E)) ++i;
    std::string params(b.substr(2, i - 2));
    char final = b[i];
    std::vector<int> n;
    // Private parameters such as ?25 stay text and are compared below; std::stoi would throw on
    // the '?'.
    if (!params.empty() && params[0] != '?') {
      size_t at = 0;
      while (at <= params.size()) {
        size_t end = params.find(';', at);
        if (end == std::string::npos) end = params.size();
        n.push_back(end > at ? std::stoi(params.substr(at, end - at)) : 0);
        at = end + 1;
      }
    }
    // A missing or zero parameter takes its default: "3;11" with H gives row 2, column 10, while a
    // bare H gives the top left corner.
    auto arg = [&n](size_t k, int fallback) { return k < n.size() && n[k] > 0 ? n[k] : fallback; };
    // Any CSI drops the pending wrap, even a colour change: a renderer that counted on the wrap
    // after one would overwrite the last column.
    wrap_ = false;
    if (final == 'H') {
      row_ = static_cast<uint16_t>(std::min(arg(0, 1), int{rows_}) - 1);
      column_ = static_cast<uint16_t>(std::min(arg(1, 1), int{columns_}) - 1);
    } else if (final == 'C') {
      column_ = static_cast<uint16_t>(std::min(column_ + arg(0, 1), columns_ - 1));
    } else if (final == 'J' && arg(0, 0) == 2) {
      std::fill(cells_.begin(), cells_.end(), " ");
      std::fill(sgr_.begin(), sgr_.end(), currentSgr_);
    } else if (final == 'm') {
      // Kept as text and not merged with the colours before it. That works because the
      // AttributeSgr texts tested below start with 0, a reset.
      currentSgr_ = params.empty() ? "0" : params;
    } else if (params == "?25") {
      cursorShown_ = final == 'h';
    }
    return i + 1;
  }

  size_t Osc(std::string_view b) {
    size_t end = b.find('\a');
    std::string body(b.substr(2, end - 2));
    if (body.rfind("2;", 0) == 0) title_ = body.substr(2);
    return end + 1;
  }

  uint16_t rows_;
  uint16_t columns_;
  std::vector<std::string> cells_;
  std::vector<std::string> sgr_;
  uint16_t row_ = 0;
  uint16_t column_ = 0;
  bool wrap_ = false;
  bool scrolled_ = false;
  bool cursorShown_ = true;
  std::string currentSgr_ = "0";
  std::string title_;
};

// The editor's look: a grid of 8 x 8 blocks and dots on it.
constexpr uint8_t kDot = 0xB2;

// Put advances the cursor and keeps the cell's attribute, so the cursor ends behind the text; a
// test that wants it elsewhere sets it afterwards.
void Write(TextScreen& screen, uint16_t row, uint16_t column, std::string_view cp437) {
  screen.SetCursor({row, column});
  for (char c : cp437) screen.Put(static_cast<uint8_t>(c));
}

// Each 8 x 8 block has its frame on rows and columns 0 and 7, so frames are doubled where blocks
// meet. Row 0 at width 16 is C3, six C4, two C5, six C4 and C5.
void DrawGrid(TextScreen& screen, uint16_t width) {
  for (uint16_t r = 0; r < width; ++r) {
    std::string line;
    for (uint16_t p = 0; p < width; ++p) {
      bool frame = r % 8 == 0 || r % 8 == 7;
      if (frame) {
        line += p == 0 ? '\xC3' : (p % 8 == 0 || p % 8 == 7) ? '\xC5' : '\xC4';
      } else {
        line += (p % 8 == 0 || p % 8 == 7) ? '\xB3' : (p % 8 == 3 || p % 8 == 4) ? '`' : '.';
      }
    }
    Write(screen, r, 0, line);
  }
}

using Bitmap = std::vector<bool>;  // width x width, true for ink

// Drawing the grid first wipes the old dots but leaves their attributes. WriteCell doesn't move
// the cursor, hence the SetCursor for each dot. The label goes below the grid, so the screen needs
// more than width rows, and the cursor ends at row width, column 7.
void DrawGlyph(TextScreen& screen, const Bitmap& ink, uint16_t width, uint8_t attribute = 7) {
  DrawGrid(screen, width);
  for (uint16_t r = 0; r < width; ++r) {
    for (uint16_t c = 0; c < width; ++c) {
      if (!ink[r * width + c]) continue;
      screen.SetCursor({r, c});
      screen.WriteCell(kDot, attribute);
    }
  }
  Write(screen, width, 0, "  123 r");
}

// A box from 4 to width - 5 with a diagonal and a bar. At width 16, row 4 has ink in columns 4 to
// 11, the eight dots that the first test looks for.
Bitmap StrokeGlyph(uint16_t width, uint16_t bar) {
  Bitmap ink(size_t{width} * width);
  for (uint16_t i = 4; i < width - 4; ++i) {
    ink[4 * width + i] = ink[(width - 5) * width + i] = true;
    ink[i * width + 4] = ink[i * width + width - 5] = true;
    ink[i * width + i] = true;
    ink[bar * width + i] = true;
  }
  return ink;
}

// The fixed lines reach 40, so the width has to be larger than that; the tests use 48.
Bitmap CrossGlyph(uint16_t width) {
  Bitmap ink(size_t{width} * width);
  for (uint16_t i = 2; i < width - 2; ++i) {
    for (uint16_t line : {8, 24, 40}) ink[line * width + i] = true;
    for (uint16_t line : {12, 36}) ink[i * width + line] = true;
    ink[i * width + width - 1 - i] = true;
  }
  return ink;
}

// The C++ standard fixes this generator's output, and a plain % adds nothing that depends on the
// library, so a seed names one glyph. About two cells in five get ink.
Bitmap RandomGlyph(uint16_t width, unsigned seed) {
  std::mt19937 random(seed);
  Bitmap ink(size_t{width} * width);
  for (size_t i = 0; i < ink.size(); ++i) ink[i] = random() % 5 < 2;
  return ink;
}

std::string Unicode(std::string_view cp437) { return Cp437ToUtf8(cp437); }

size_t ChangedCells(const TextScreen& before, const TextScreen& after) {
  size_t changed = 0;
  for (uint16_t r = 0; r < after.rows(); ++r) {
    for (uint16_t c = 0; c < after.columns(); ++c) changed += !(before.At(r, c) == after.At(r, c));
  }
  return changed;
}

size_t Count(std::string_view text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

constexpr std::string_view kStatus = "Scroll Lock off  Num Lock off  Caps Lock off";

// A terminal as large as the screen, so that every cell shows.
struct Fixture {
  explicit Fixture(uint16_t rows = 50, uint16_t columns = 80, bool narrow = false)
      : screen(rows, columns), terminal(rows, columns) {
    renderer.SetSize(rows, columns);
    renderer.SetNarrow(narrow);
  }
  // Feeding the model here keeps it in step with what the renderer takes to be on show.
  std::string Update() {
    std::string bytes = renderer.Update(screen, kStatus);
    terminal.Feed(bytes);
    return bytes;
  }
  TextScreen screen;
  TerminalScreen renderer;
  TerminalModel terminal;
};

TEST(TerminalScreen, FirstUpdateShowsTheWholePage) {
  Fixture f(17, 16);
  DrawGlyph(f.screen, StrokeGlyph(16, 8), 16);
  f.screen.SetCursor({3, 5});
  f.Update();
  EXPECT_EQ(f.terminal.Row(0),
            Unicode("\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC5\xC5\xC4\xC4\xC4\xC4\xC4\xC4\xC5"));
  EXPECT_EQ(f.terminal.Row(1), Unicode("\xB3..``..\xB3\xB3..``..\xB3"));
  EXPECT_EQ(f.terminal.Row(4), Unicode("\xB3..`\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2`..\xB3"));
  EXPECT_EQ(f.terminal.Text(16, 0, 7), "  123 r");
  EXPECT_EQ(f.terminal.cursor(), (CursorPos{3, 5}));
  EXPECT_FALSE(f.terminal.scrolled());
  EXPECT_TRUE(f.terminal.cursorShown());
}

TEST(TerminalScreen, NothingChangedSendsNothing) {
  Fixture f;
  DrawGlyph(f.screen, StrokeGlyph(48, 20), 48);
  f.Update();
  EXPECT_EQ(f.Update(), "");
}

TEST(TerminalScreen, OnlyTheChangedCellAndAMoveAreSent) {
  Fixture f;
  DrawGlyph(f.screen, StrokeGlyph(48, 20), 48);
  f.screen.SetCursor({10, 30});
  f.Update();
  f.screen.WriteCell(kDot, 7);  // Ins at the cursor: the cursor stays
  std::string bytes = f.Update();
  // The cursor already stands on the cell, so no move comes first; the backspace undoes the step
  // that the glyph made.
  EXPECT_EQ(bytes, "▓\b");
  EXPECT_EQ(f.terminal.Text(10, 30, 1), "▓");
  EXPECT_EQ(f.terminal.cursor(), (CursorPos{10, 30}));

  // Two cells apart on one row: the cells between are cheaper than a move.
  Write(f.screen, 2, 10, "A");
  Write(f.screen, 2, 13, "B");
  f.screen.SetCursor({2, 14});
  bytes = f.Update();
  // Row 2, column 10 is sent as 3;11. Columns 11 and 12 go out again as two backquotes, 2 bytes
  // against 4 for a move right, and after the B the cursor is already at column 14.
  EXPECT_EQ(bytes, "\x1b[3;11HA``B");
  EXPECT_EQ(f.terminal.Text(2, 10, 4), "A``B");
}

TEST(TerminalScreen, AttributeIsSentOnlyWhenItChanges) {
  Fixture f(25, 80);
  for (uint16_t c = 0; c < 10; ++c) {
    f.screen.SetCursor({0, c});
    f.screen.WriteCell('x', 0x1F);
  }
  Write(f.screen, 0, 10, "plain");  // teletype keeps the blank cells' attribute 7
  for (uint16_t c = 0; c < 3; ++c) {
    f.screen.SetCursor({1, c});
    f.screen.WriteCell('y', 0x1F);
  }
  std::string bytes = f.Update();
  EXPECT_EQ(Count(bytes, AttributeSgr(0x1F)), 2u);  // row 0, then row 1 after "plain"
  EXPECT_EQ(Count(bytes, AttributeSgr(0x07)), 1u);
  EXPECT_EQ(f.terminal.Sgr(0, 9), "0;97;44");
  EXPECT_EQ(f.terminal.Sgr(0, 10), "0");
  EXPECT_EQ(f.terminal.Sgr(1, 2), "0;97;44");

  f.screen.SetCursor({0, 4});
  f.screen.WriteCell('z', 0x1F);
  bytes = f.Update();
  // The AttributeSgr texts start with these bytes, so finding none means that no colour was sent
  // at all.
  EXPECT_EQ(bytes.find("\x1b[0"), std::string::npos) << bytes;  // still in 0x1F

  // A new attribute alone is a change; cells in between are not sent again
  // in the wrong colours.
  f.screen.SetCursor({0, 11});
  f.screen.WriteCell('l', 0x4E);
  f.screen.SetCursor({0, 1});
  f.screen.WriteCell('x', 0x07);
  f.screen.SetCursor({0, 3});
  f.screen.WriteCell('x', 0x07);
  f.Update();
  EXPECT_EQ(f.terminal.Sgr(0, 11), "0;93;41");
  EXPECT_EQ(f.terminal.Sgr(0, 1), "0");
  EXPECT_EQ(f.terminal.Sgr(0, 2), "0;97;44");
  EXPECT_EQ(f.terminal.Sgr(0, 3), "0");
  EXPECT_EQ(f.terminal.Row(0).substr(0, 15), "xxxxzxxxxxplain");
}

// The low four bits are the foreground, the next three the background. The PC counts blue as 1 and
// red as 4, ANSI the other way round: 0x4E is bright yellow, 90 + 3, on red, 40 + 1. Bit 7 adds a
// 1 for bold and leaves the background dark, as 0x8C shows, and 0x07 is a bare reset.
TEST(TerminalScreen, AttributesBecomeColours) {
  struct {
    uint8_t attribute;
    const char* sgr;
  } const cases[] = {
      {0x07, "\x1b[0m"},         {0x0F, "\x1b[0;97;40m"}, {0x1F, "\x1b[0;97;44m"},
      {0x70, "\x1b[0;30;47m"},   {0x4E, "\x1b[0;93;41m"}, {0x21, "\x1b[0;34;42m"},
      {0x8C, "\x1b[0;1;91;40m"}, {0x63, "\x1b[0;36;43m"}, {0x00, "\x1b[0;30;40m"},
  };
  for (const auto& c : cases) EXPECT_EQ(AttributeSgr(c.attribute), c.sgr) << int{c.attribute};
}

// A glyph step of the editor: the grid drawn again, then the next glyph's dots.
struct GlyphStep {
  const char* name;
  Bitmap from;
  Bitmap to;
  bool narrow;
};

class GlyphRedrawTest : public ::testing::TestWithParam<GlyphStep> {};

TEST_P(GlyphRedrawTest, FewerThanEightBytesPerChangedCell) {
  const GlyphStep& step = GetParam();
  Fixture f(50, 80, step.narrow);
  DrawGlyph(f.screen, step.from, 48);
  f.Update();
  // Copied before the redraw, because DrawGlyph passes through the bare grid and only the net
  // change between two updates counts.
  TextScreen before = f.screen;
  DrawGlyph(f.screen, step.to, 48);
  f.screen.SetCursor({0, 0});
  std::string bytes = f.Update();
  size_t changed = ChangedCells(before, f.screen);
  // Makes sure that the glyphs differ enough for the limit to mean something. At 200 cells it
  // would be 8 x 200 + 32 = 1632 bytes.
  ASSERT_GT(changed, 100u);
  EXPECT_LT(static_cast<double>(bytes.size()), 8.0 * changed + 32) << changed << " cells";

  // And the terminal shows the new glyph.
  TerminalModel fresh(50, 80);
  TerminalScreen renderer;
  renderer.SetSize(50, 80);
  renderer.SetNarrow(step.narrow);
  fresh.Feed(renderer.Update(f.screen, kStatus));
  for (uint16_t r = 0; r < 49; ++r) EXPECT_EQ(f.terminal.Row(r), fresh.Row(r)) << "row " << r;
  EXPECT_FALSE(f.terminal.scrolled());
}

INSTANTIATE_TEST_SUITE_P(
    Glyphs, GlyphRedrawTest,
    ::testing::Values(GlyphStep{"strokes", StrokeGlyph(48, 10), CrossGlyph(48), false},
                      GlyphStep{"strokes_narrow", StrokeGlyph(48, 10), CrossGlyph(48), true},
                      GlyphStep{"random", RandomGlyph(48, 1), RandomGlyph(48, 2), false},
                      GlyphStep{"random_narrow", RandomGlyph(48, 1), RandomGlyph(48, 2), true},
                      GlyphStep{"from_empty", Bitmap(48 * 48), RandomGlyph(48, 3), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalScreen, NarrowFormsKeepTheGridInOneColumn) {
  Fixture f(17, 16, true);
  DrawGlyph(f.screen, StrokeGlyph(16, 8), 16);
  f.Update();
  EXPECT_EQ(f.terminal.Row(0), "+------++------+");
  EXPECT_EQ(f.terminal.Row(1), "|..``..||..``..|");
  EXPECT_EQ(f.terminal.Row(4), "|..`########`..|");
  EXPECT_EQ(f.terminal.Text(16, 0, 7), "  123 r");

  // The page keeps its code page 437 codes.
  EXPECT_EQ(f.screen.At(0, 0).character, 0xC3);
}

TEST(NarrowForm, EveryCodeBecomesOnePrintableCharacter) {
  // An unsigned counter, since a uint8_t would wrap from 255 to 0 and never end the loop.
  for (unsigned code = 0; code < 256; ++code) {
    char c = NarrowForm(static_cast<uint8_t>(code));
    EXPECT_GE(c, 0x20) << code;
    EXPECT_LE(c, 0x7E) << code;
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(c, static_cast<char>(code));
    }
  }
  struct {
    uint8_t code;
    char look;
  } const looks[] = {
      {0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'}, {0xCD, '='}, {0xC5, '+'}, {0xC3, '+'}, {0xB4, '+'},
      {0xDA, '+'}, {0xD9, '+'}, {0xC9, '+'}, {0xBC, '+'}, {0xB0, '.'}, {0xB1, ':'}, {0xB2, '#'},
      {0xDB, '#'}, {0xDF, '#'}, {0xFE, '#'}, {0x82, 'e'}, {0x9A, 'U'}, {0xE1, 'B'}, {0xF8, 'o'},
      {0x00, ' '}, {0xFF, ' '}, {0x18, '^'}, {0x19, 'v'}, {0x1A, '>'}, {0x1B, '<'},
  };
  for (const auto& l : looks) EXPECT_EQ(NarrowForm(l.code), l.look) << int{l.code};
}

// The notice names the room the text takes, 1 + 75 + 1 = 77 columns and 25 rows, not the 50 x 80
// of the screen. It has the last row to itself, so page rows 0 to 18 show and the cursor, wanted
// in row 24, is held at row 18.
TEST(TerminalScreen, SmallTerminalShowsWhatFitsAndTheSizeNeeded) {
  TextScreen screen(50, 80);
  for (uint16_t r = 0; r < 25; ++r) {
    Write(screen, r, 0, "\xB3" + std::string(75, static_cast<char>('a' + r % 26)) + "\xB3");
  }
  screen.SetCursor({24, 0});
  TerminalScreen renderer;
  renderer.SetSize(20, 40);
  TerminalModel terminal(20, 40);
  terminal.Feed(renderer.Update(screen, kStatus));
  for (uint16_t r = 0; r < 19; ++r) {
    EXPECT_EQ(terminal.Row(r), "│" + std::string(39, static_cast<char>('a' + r))) << r;
  }
  EXPECT_EQ(terminal.Row(19).substr(0, 39), "Too small: 77 columns x 25 rows needed.");
  EXPECT_EQ(terminal.Sgr(19, 0), "0;30;47");
  EXPECT_EQ(terminal.cursor(), (CursorPos{18, 0}));  // as near the BIOS cursor as shows
  EXPECT_FALSE(terminal.scrolled());

  // Made large enough, the terminal shows it all and the notice goes.
  renderer.SetSize(26, 80);
  TerminalModel large(26, 80);
  large.Feed(renderer.Update(screen, kStatus));
  EXPECT_EQ(large.Row(24), Unicode("\xB3" + std::string(75, 'y') + "\xB3") + "   ");
  EXPECT_EQ(large.Row(25).substr(0, kStatus.size()), kStatus);
  EXPECT_EQ(large.cursor(), (CursorPos{24, 0}));
}

// The glyph and its label take rows 0 to 16, so row 23 of the smaller terminal is free although
// the screen has 50 rows.
TEST(TerminalScreen, SpareRowAndTitleShowTheStatus) {
  Fixture f(50, 80);
  TerminalModel terminal(24, 80);
  f.renderer.SetSize(24, 80);
  DrawGlyph(f.screen, StrokeGlyph(16, 8), 16);
  terminal.Feed(f.renderer.Update(f.screen, kStatus));
  EXPECT_EQ(terminal.title(), "MOJIKIT  " + std::string(kStatus));
  EXPECT_EQ(terminal.Row(23).substr(0, kStatus.size()), kStatus);
  EXPECT_EQ(terminal.Row(23).size(), 80u);

  const std::string on = LockStatusText(kScrollLock | kCapsLock);
  EXPECT_EQ(on, "Scroll Lock on   Num Lock off  Caps Lock on ");
  // The second argument says which locks are known: the Num Lock bit is set, but outside that mask
  // it shows as '?'.
  EXPECT_EQ(LockStatusText(kScrollLock | kNumLock, kScrollLock),
            "Scroll Lock on   Num Lock ?    Caps Lock ?  ");  // same width, so the hint stays put
  std::string bytes = f.renderer.Update(f.screen, on);
  terminal.Feed(bytes);
  EXPECT_EQ(terminal.Row(23).substr(0, on.size()), on);
  EXPECT_EQ(terminal.title(), "MOJIKIT  " + on);
  EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);  // the page is not drawn again
  EXPECT_EQ(terminal.cursor(), (CursorPos{16, 7}));
}

// A free last row would carry the status; here the page's own text needs it, so the status is left
// to the title.
TEST(TerminalScreen, ContentOnTheLastRowTakesThePlaceOfTheStatus) {
  Fixture f(25, 80);
  Write(f.screen, 24, 0, "Type command.");
  f.screen.SetCursor({0, 0});
  f.Update();
  EXPECT_EQ(f.terminal.Text(24, 0, 13), "Type command.");
  EXPECT_EQ(f.terminal.title(), "MOJIKIT  " + std::string(kStatus));
}

TEST(TerminalScreen, NewSizeDrawsEverythingAgain) {
  Fixture f(50, 80);
  DrawGlyph(f.screen, StrokeGlyph(48, 12), 48);
  f.Update();
  f.renderer.SetSize(50, 100);
  TerminalModel wider(50, 100);
  std::string bytes = f.renderer.Update(f.screen, kStatus);
  wider.Feed(bytes);
  EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
  for (uint16_t r = 0; r < 49; ++r)
    EXPECT_EQ(wider.Row(r).substr(0, f.terminal.Row(r).size()), f.terminal.Row(r));
  EXPECT_EQ(f.renderer.Update(f.screen, kStatus), "");
}

// Terminals differ in where the cursor stands once the last column is filled, so the next text has
// to be placed in a way that doesn't depend on it.
TEST(TerminalScreen, TheLastColumnLeavesTheCursorUnknown) {
  Fixture f(25, 40);
  Write(f.screen, 3, 0, std::string(40, 'x'));  // wraps the page's cursor to row 4
  Write(f.screen, 4, 0, "y");
  f.Update();
  EXPECT_EQ(f.terminal.Row(3), std::string(40, 'x'));
  EXPECT_EQ(f.terminal.Text(4, 0, 1), "y");
  EXPECT_EQ(f.terminal.cursor(), f.screen.cursor());
}

TEST(TerminalScreen, InsAtTheLastColumnPutsTheCursorBack) {
  Fixture f(25, 40);
  Write(f.screen, 0, 0, "status");
  f.screen.SetCursor({3, 39});
  f.Update();
  f.screen.WriteCell(kDot, 7);
  // A glyph and a backspace won't do here: from the pending wrap the model steps back to column
  // 38.
  f.Update();
  EXPECT_EQ(f.terminal.Text(3, 39, 1), "▓");
  EXPECT_EQ(f.terminal.cursor(), (CursorPos{3, 39}));
}

// Rows and columns count from 0 in the call and from 1 in the sequence. A column of 1 is left out,
// but the row is written whenever a column follows: (0, 9) is 1;10.
TEST(TerminalControls, AnsiMovesAreShort) {
  TerminalControls ansi;
  EXPECT_EQ(ansi.MoveTo(0, 0), "\x1b[H");
  EXPECT_EQ(ansi.MoveTo(4, 0), "\x1b[5H");
  EXPECT_EQ(ansi.MoveTo(0, 9), "\x1b[1;10H");
  EXPECT_EQ(ansi.MoveTo(48, 79), "\x1b[49;80H");
}

// Terminfo writes a delay as $<...> around a number, perhaps with * or / after it. Only that is
// cut out: an empty, non-numeric or unclosed form stays as text, and of $$<1> the first '$' is
// kept.
TEST(TerminalControls, PaddingNeverReachesTheScreen) {
  struct {
    const char* capability;
    const char* sent;
  } const cases[] = {
      {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
      {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},
      {"$<5.5*/>\x1b[A", "\x1b[A"},
      {"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%i%p1%d;%p2%dH"},
      {"a$<>b", "a$<>b"},  // no delay: not padding
      {"a$<x>b", "a$<x>b"},
      {"a$<5", "a$<5"},
      {"$$<1>", "$"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutPadding(c.capability), c.sent) << c.capability;
}

}  // namespace
}  // namespace mojikit
