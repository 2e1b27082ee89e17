// The terminal's square view of the editor's page, the view that follows the
// cursor, and where a click lands. The page is drawn as the editor draws it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor_screen.h"
#include "editor/help_screen.h"
#include "editor/mouse_keys.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/terminal_screen.h"

namespace mojikit {
namespace {

constexpr uint8_t kDot = 0xB2;
// The frame around the grid: dot (r, c) shows at row 1 + r, columns 1 + 2c
// and 2 + 2c.
constexpr uint16_t kF = 1;
constexpr std::string_view kLocks = "Scroll Lock off  Num Lock off  Caps Lock off";

// Just enough of a terminal: absolute moves, SGR, clears, text and line ends.
class Model {
 public:
  Model(uint16_t rows, uint16_t columns)
      : columns_(columns), text_(size_t{rows} * columns, " "), sgr_(text_.size(), "0") {}

  void Feed(std::string_view b) {
    for (size_t i = 0; i < b.size();) {
      if (b[i] == 0x1B && i + 1 < b.size() && b[i + 1] == ']') {
        i = b.find('\a', i) + 1;
      } else if (b[i] == 0x1B && i + 1 < b.size() && b[i + 1] == '[') {
        size_t end = i + 2;
        while (end < b.size() && !(b[end] >= 0x40 && b[end] <= 0x7E)) ++end;
        Csi(b.substr(i + 2, end - i - 2), b[end]);
        i = end + 1;
      } else if (b[i] == '\r') {
        column_ = 0, ++i;
      } else if (b[i] == '\n') {
        ++row_, ++i;
      } else if (b[i] == '\b') {
        --column_, ++i;
      } else {
        auto lead = static_cast<uint8_t>(b[i]);
        size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (row_ < Rows() && column_ < columns_) {
          text_[At(row_, column_)] = std::string(b.substr(i, n));
          sgr_[At(row_, column_)] = sgr_now_;
        }
        ++column_;
        i += n;
      }
    }
  }
  std::string Text(uint16_t row, uint16_t column, size_t length) const {
    std::string t;
    for (size_t c = column; c < column + length && c < columns_; ++c) t += text_[At(row, c)];
    return t;
  }
  std::string Row(uint16_t row) const { return Text(row, 0, columns_); }
  const std::string& Sgr(uint16_t row, uint16_t column) const { return sgr_[At(row, column)]; }
  CursorPos cursor() const { return {row_, column_}; }

 private:
  uint16_t Rows() const { return static_cast<uint16_t>(text_.size() / columns_); }
  size_t At(size_t row, size_t column) const { return row * columns_ + column; }
  void Csi(std::string_view params, char final) {
    if (final == 'm') {
      sgr_now_ = params.empty() ? "0" : std::string(params);
    } else if (final == 'H') {
      const size_t semi = params.find(';');
      row_ = params.empty() ? 0 : static_cast<uint16_t>(std::stoi(std::string(params)) - 1);
      column_ = semi == std::string_view::npos
                    ? 0
                    : static_cast<uint16_t>(std::stoi(std::string(params.substr(semi + 1))) - 1);
    } else if (final == 'C') {
      column_ = static_cast<uint16_t>(column_ + std::stoi(std::string(params)));
    } else if (final == 'J') {
      for (auto& t : text_) t = " ";
    }
  }
  uint16_t columns_;
  std::vector<std::string> text_;
  std::vector<std::string> sgr_;
  std::string sgr_now_ = "0";
  uint16_t row_ = 0;
  uint16_t column_ = 0;
};

// A glyph with ink on its diagonal and its first row, on the editor's grid,
// with its status text under it; the compare view, when asked, holds its
// mirror image.
void DrawPage(TextScreen& page, uint16_t w, bool compare) {
  auto draw = [&](uint16_t left, bool mirrored) {
    for (uint16_t r = 0; r < w; ++r) {
      std::string_view line = r % 8 == 0 || r % 8 == 7 ? GridSeparatorLine(w) : GridPatternLine(w);
      for (uint16_t c = 0; c < w; ++c) {
        const uint16_t x = mirrored ? w - 1 - c : c;
        const bool ink = r == x || r == 0;
        page.SetCursor({r, static_cast<uint16_t>(left + c)});
        page.WriteCell(ink ? kDot : static_cast<uint8_t>(c < 64 ? line[c] : ' '), 7);
      }
    }
    const std::string status = StatusText(123, ModeLetter(CursorMode::Regular));
    for (size_t i = 0; i < status.size(); ++i) {
      page.SetCursor({w, static_cast<uint16_t>(left + i)});
      page.WriteCell(static_cast<uint8_t>(status[i]), 7);
    }
  };
  draw(0, false);
  if (compare) draw(CompareViewColumn(w), true);
}

DotView ViewOf(uint16_t w, CursorPos cursor, CursorMode mode = CursorMode::Regular,
               bool compare = false) {
  DotView view;
  view.width = w;
  view.compareColumn = CompareViewColumn(w);
  view.compareShown = compare;
  view.dotChar = kDot;
  view.cursor = cursor;
  view.cursorLook = LookOf(mode).cursor;
  view.info = GlyphInfoText({1411, 0x3021, U'\u4E9C', cursor, false}) + "K16X16.F00";
  // The status texts DrawPage writes.
  view.status = StatusText(123, ModeLetter(CursorMode::Regular));
  if (compare) view.compareStatus = view.status;
  return view;
}

// The dot of the editing grid that a click on a terminal cell names: the
// page cell the terminal shows there, as the editor takes it.
std::optional<GridDot> DotAt(const TerminalScreen& screen, const DotView& view, uint16_t row,
                             uint16_t column) {
  const MouseView editor = {view.width, view.editColumn, view.cursor, CursorMode::Regular, false};
  return DotOnGrid(editor, screen.PageCellAt(row, column));
}

struct Stage {
  Stage(uint16_t w, uint16_t rows, uint16_t columns, bool compare = false)
      : page(std::max<uint16_t>(50, w + 1), std::max<uint16_t>(80, CompareViewColumn(w) + w)),
        model(rows, columns) {
    DrawPage(page, w, compare);
    renderer.SetSize(rows, columns);
  }
  void Show(const DotView& shown) {
    view = shown;
    page.SetCursor(view.cursor);
    renderer.SetDotView(view);
    model.Feed(renderer.Update(page, kLocks));
  }
  std::optional<GridDot> DotAt(uint16_t row, uint16_t column) const {
    return mojikit::DotAt(renderer, view, row, column);
  }
  DotView view;
  TextScreen page;
  TerminalScreen renderer;
  Model model;
};

// What the square view shows for dot (r, c) of the test glyph: ink, or
// paper on or off the 8-dot guide lines.
bool Ink(uint16_t r, uint16_t c) { return r == c || r == 0; }
std::string Expected(uint16_t r, uint16_t c) { return Ink(r, c) ? "██" : "  "; }
std::string ExpectedSgr(bool ink, uint16_t r, uint16_t c) {
  if (ink) return "0;30;40";
  return r % 8 == 0 || r % 8 == 7 || c % 8 == 0 || c % 8 == 7 ? "0;30;47" : "0;30;107";
}

class SquareViewTest : public ::testing::TestWithParam<uint16_t> {};

TEST_P(SquareViewTest, TwoColumnsADotWithTheGuideLinesAndTheStatusUnder) {
  const uint16_t w = GetParam();
  Stage s(w, w + 5, std::max(4 * w + 6, 100), true);
  s.Show(ViewOf(w, {3, 5}, CursorMode::Regular, true));
  const auto compareX = static_cast<uint16_t>(2 * w + 5);  // past the grid, its frame and a gap
  for (uint16_t r = 0; r < w; ++r) {
    for (uint16_t c = 0; c < w; ++c) {
      if (r == 3 && c == 5) continue;
      // The compare view stays clear of the grid at every box size.
      const bool ink = Ink(r, c);
      const auto row = static_cast<uint16_t>(kF + r);
      ASSERT_EQ(s.model.Text(row, kF + 2 * c, 2), ink ? "██" : "  ") << r << "," << c;
      ASSERT_EQ(s.model.Sgr(row, kF + 2 * c + 1), ExpectedSgr(ink, r, c)) << r << "," << c;
      // The compare view: the page's copy at its column, mirrored here.
      ASSERT_EQ(s.model.Text(row, compareX + 2 * c, 2), Expected(r, w - 1 - c)) << r << "," << c;
    }
  }
  // Each grid in its frame.
  for (const uint16_t left : {uint16_t{0}, static_cast<uint16_t>(compareX - kF)}) {
    const auto right = static_cast<uint16_t>(left + 2 * w + 1);
    EXPECT_EQ(s.model.Text(0, left, 1) + s.model.Text(0, left + 1, 1) + s.model.Text(0, right, 1),
              "┌─┐");
    EXPECT_EQ(s.model.Text(w + 1, left, 1) + s.model.Text(w + 1, right - 1, 1) +
                  s.model.Text(w + 1, right, 1),
              "└─┘");
    EXPECT_EQ(s.model.Text(w, left, 1) + s.model.Text(w, right, 1), "││");
    EXPECT_EQ(s.model.Sgr(w, left), "0;30;47");
  }
  EXPECT_EQ(s.model.Text(4, 11, 2), "[]");
  EXPECT_EQ(s.model.cursor(), (CursorPos{4, 11}));
  // The page's status row under the frames, the compare view's part under the compare view.
  EXPECT_EQ(s.model.Text(w + 2, 0, 7), "  123 r");
  EXPECT_EQ(s.model.Text(w + 2, compareX - kF, 7), "  123 r");
  EXPECT_EQ(s.model.Row(w + 3).rfind("1411 JIS 3021 亜  col 5 row 3       K16X16.F00 ", 0), 0u)
      << s.model.Row(w + 3);
  EXPECT_NE(s.model.Row(w + 4).find(std::string(kLocks)), std::string::npos) << s.model.Row(w + 4);
  EXPECT_NE(s.model.Row(w + 4).find(", F3 the page"), std::string::npos) << s.model.Row(w + 4);
  EXPECT_EQ(s.model.Row(w + 3).find("shows all"), std::string::npos);  // everything shows
}

INSTANTIATE_TEST_SUITE_P(Widths, SquareViewTest, ::testing::Values(16, 24, 48, 64),
                         [](const auto& info) { return "W" + std::to_string(info.param); });

TEST(SquareView, CursorShowsItsModeOnInkAndOnPaper) {
  struct {
    CursorMode mode;
    std::string_view characters;
    std::string_view onPaper;
    std::string_view onInk;
  } const cases[] = {
      {CursorMode::Regular, "[]", "0;7;34;107", "0;7;34;40"},
      {CursorMode::Insert, "++", "0;7;32;107", "0;7;32;40"},
      {CursorMode::Delete, "--", "0;7;31;107", "0;7;31;40"},
      {CursorMode::Negative, "~~", "0;7;35;107", "0;7;35;40"},
  };
  for (const auto& c : cases) {
    for (const CursorPos at : {CursorPos{2, 5}, CursorPos{4, 4}}) {  // paper, ink
      Stage s(16, 24, 80);
      s.Show(ViewOf(16, at, c.mode));
      const auto x = static_cast<uint16_t>(kF + 2 * at.column);
      const auto row = static_cast<uint16_t>(kF + at.row);
      EXPECT_EQ(s.model.Text(row, x, 2), c.characters) << ModeLetter(c.mode);
      EXPECT_EQ(s.model.Sgr(row, x), at.row == at.column ? c.onInk : c.onPaper)
          << ModeLetter(c.mode);
      s.Show(ViewOf(16, {0, 0}, c.mode));  // moved away, the dot shows as it is
      EXPECT_EQ(s.model.Text(row, x, 2), Expected(at.row, at.column)) << ModeLetter(c.mode);
    }
  }
}

TEST(SquareView, MonochromeTerminalsGetTheGuideLinesAsCharacters) {
  TerminalControls controls;
  controls.colour = false;
  TextScreen page(50, 80);
  DrawPage(page, 16, false);
  TerminalScreen renderer(controls);
  renderer.SetSize(24, 80);
  renderer.SetDotView(ViewOf(16, {2, 5}));
  Model model(24, 80);
  const std::string bytes = renderer.Update(page, kLocks);
  model.Feed(bytes);
  EXPECT_EQ(bytes.find("107m"), std::string::npos);
  EXPECT_EQ(model.Text(2, 1, 6), "· ██  ");  // guide column 0, ink, paper
  EXPECT_EQ(model.Text(2, 3, 2), "██");      // ink
  EXPECT_EQ(model.Text(3, 11, 2), "[]");
  EXPECT_EQ(model.Sgr(3, 11), "0;1");
  EXPECT_EQ(model.Text(0, 0, 2) + model.Text(2, 33, 1), "┌─│");  // the frame in characters

  // A 48-dot glyph's overview: the window in view plain, the rest dim.
  TextScreen big(50, 80);
  DrawPage(big, 48, false);
  TerminalScreen bigRenderer(controls);
  bigRenderer.SetSize(24, 80);
  bigRenderer.SetDotView(ViewOf(48, {2, 5}));
  Model bigModel(24, 80);
  bigModel.Feed(bigRenderer.Update(big, kLocks));
  EXPECT_EQ(bigModel.Sgr(1, 57), "0");     // dots 0-3, 2-3: in the window
  EXPECT_EQ(bigModel.Sgr(1, 79), "0;2");   // dots 0-3, 46-47: right of it
  EXPECT_EQ(bigModel.Sgr(12, 57), "0;2");  // dots 44-47, 2-3: below it
}

// The colours of each part as drawn: paper, guide lines and ink with the
// marked rectangle and the cursor on paper, then the cursor moved onto ink.
struct PartColours {
  std::string paper, guide, ink, mark, cursorOnPaper, cursorOnInk, frame, frameRight;
  std::string markText;
};
PartColours ColoursShown(const TerminalControls& controls) {
  TextScreen page(50, 80);
  DrawPage(page, 16, false);
  TerminalScreen renderer(controls);
  renderer.SetSize(24, 80);
  Model model(24, 80);
  PartColours shown;
  for (const CursorPos cursor : {CursorPos{2, 5}, CursorPos{4, 4}}) {  // paper, ink
    DotView view = ViewOf(16, cursor);
    view.markFrom = CursorPos{9, 1};
    view.markTo = {10, 2};
    renderer.SetDotView(view);
    page.SetCursor(cursor);
    model.Feed(renderer.Update(page, kLocks));
    const auto sgrAt = [&](uint16_t r, uint16_t c) { return model.Sgr(kF + r, kF + 2 * c + 1); };
    if (cursor.row == 2) {
      shown.cursorOnPaper = sgrAt(2, 5);
      shown.paper = sgrAt(2, 6);
      shown.guide = sgrAt(1, 0);
      shown.ink = sgrAt(3, 3);
      shown.mark = sgrAt(10, 1);
      shown.markText = model.Text(11, 3, 2);
      shown.frame = model.Sgr(0, 0);
      shown.frameRight = model.Sgr(5, 33);
    } else {
      shown.cursorOnInk = sgrAt(4, 4);
    }
  }
  return shown;
}

// Paper, guide lines, ink, the marked rectangle and the cursor on paper and
// on ink, each in colours of its own: of the 16 those that palettes keep
// apart, with the cursor in reverse video; else from the 256-colour cube and
// grey ramp, which no palette remaps, as such or as direct colour.
TEST(SquareView, ColoursOfEachPartUnderEachColourSet) {
  struct Set {
    const char* name;
    bool many, direct;
    std::string_view paper, guide, ink, mark, cursorOnPaper, cursorOnInk, frame;
  };
  const Set sets[] = {
      {"16", false, false, "0;30;107", "0;30;47", "0;30;40", "0;34;107", "0;7;34;107", "0;7;34;40",
       "0;30;47"},
      {"256", true, false, "0;38;5;16;48;5;231", "0;38;5;16;48;5;250", "0;38;5;16;48;5;16",
       "0;38;5;16;48;5;153", "0;1;38;5;16;48;5;33", "0;1;38;5;33;48;5;16", "0;38;5;231;48;5;244"},
      {"direct", true, true, "0;38;2;0;0;0;48;2;255;255;255", "0;38;2;0;0;0;48;2;188;188;188",
       "0;38;2;0;0;0;48;2;0;0;0", "0;38;2;0;0;0;48;2;175;215;255", "0;1;38;2;0;0;0;48;2;0;135;255",
       "0;1;38;2;0;135;255;48;2;0;0;0", "0;38;2;255;255;255;48;2;128;128;128"},
  };
  for (const Set& set : sets) {
    SCOPED_TRACE(set.name);
    TerminalControls controls;
    controls.manyColours = set.many;
    controls.directColour = set.direct;
    const PartColours shown = ColoursShown(controls);
    EXPECT_EQ(shown.cursorOnPaper, set.cursorOnPaper);
    EXPECT_EQ(shown.paper, set.paper);
    EXPECT_EQ(shown.guide, set.guide);
    EXPECT_EQ(shown.ink, set.ink);
    EXPECT_EQ(shown.markText, "░░");
    EXPECT_EQ(shown.mark, set.mark);
    EXPECT_EQ(shown.frame, set.frame);
    EXPECT_EQ(shown.frameRight, set.frame);
    EXPECT_EQ(shown.cursorOnInk, set.cursorOnInk);
  }
}

// A terminal's palette: its 16 colours and its own foreground and background.
struct Palette {
  const char* name;
  std::array<uint32_t, 16> colours;
  uint32_t foreground, background;
};
constexpr std::array<uint32_t, 16> kXtermColours = {
    0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
    0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff};
constexpr std::array<uint32_t, 16> kSolarizedColours = {
    0x073642, 0xdc322f, 0x859900, 0xb58900, 0x268bd2, 0xd33682, 0x2aa198, 0xeee8d5,
    0x002b36, 0xcb4b16, 0x586e75, 0x657b83, 0x839496, 0x6c71c4, 0x93a1a1, 0xfdf6e3};
const Palette kPalettes[] = {
    {"Dark", kXtermColours, 0xe5e5e5, 0x000000},
    {"Light", kXtermColours, 0x000000, 0xffffff},
    {"SolarizedDark", kSolarizedColours, 0x839496, 0x002b36},
    {"SolarizedLight", kSolarizedColours, 0x657b83, 0xfdf6e3},
};

struct Rgb {
  double r, g, b;
};
Rgb RgbOf(uint32_t c) { return {double(c >> 16), double(c >> 8 & 0xFF), double(c & 0xFF)}; }
double Distance(Rgb a, Rgb b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}
Rgb Mix(Rgb a, Rgb b, double share) {  // `share` of a
  return {a.r * share + b.r * (1 - share), a.g * share + b.g * (1 - share),
          a.b * share + b.b * (1 - share)};
}

// The colours a cell's SGR parameters show under `palette`: characters and
// background, reverse video and xterm's bold-as-bright applied.
std::pair<Rgb, Rgb> Shown(std::string_view sgr, const Palette& palette) {
  const auto colour256 = [&](unsigned n) -> Rgb {
    if (n < 16) return RgbOf(palette.colours[n]);
    if (n >= 232) return {8 + 10.0 * (n - 232), 8 + 10.0 * (n - 232), 8 + 10.0 * (n - 232)};
    const unsigned cube = n - 16;
    const auto level = [](unsigned l) { return l == 0 ? 0.0 : 55.0 + 40 * l; };
    return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
  };
  std::vector<unsigned> p;
  for (size_t at = 0; at <= sgr.size();) {
    const size_t end = std::min(sgr.find(';', at), sgr.size());
    p.push_back(static_cast<unsigned>(std::stoi(std::string(sgr.substr(at, end - at)))));
    at = end + 1;
  }
  std::optional<Rgb> fg, bg;
  std::optional<unsigned> fgIndex;
  bool bold = false, reverse = false;
  for (size_t k = 0; k < p.size(); ++k) {
    const unsigned n = p[k];
    if (n == 0) fg.reset(), bg.reset(), fgIndex.reset(), bold = reverse = false;
    if (n == 1) bold = true;
    if (n == 7) reverse = true;
    if (n >= 30 && n <= 37) fgIndex = n - 30;
    if (n >= 90 && n <= 97) fg = RgbOf(palette.colours[n - 90 + 8]), fgIndex.reset();
    if (n >= 40 && n <= 47) bg = RgbOf(palette.colours[n - 40]);
    if (n >= 100 && n <= 107) bg = RgbOf(palette.colours[n - 100 + 8]);
    if ((n == 38 || n == 48) && p[k + 1] == 5) {
      (n == 38 ? fg : bg) = colour256(p[k + 2]);
      if (n == 38) fgIndex.reset();
      k += 2;
    } else if ((n == 38 || n == 48) && p[k + 1] == 2) {
      (n == 38 ? fg : bg) = Rgb{double(p[k + 2]), double(p[k + 3]), double(p[k + 4])};
      if (n == 38) fgIndex.reset();
      k += 4;
    }
  }
  if (fgIndex) fg = RgbOf(palette.colours[*fgIndex + (bold ? 8 : 0)]);
  const Rgb foreground = fg.value_or(RgbOf(palette.foreground));
  const Rgb background = bg.value_or(RgbOf(palette.background));
  return reverse ? std::pair{background, foreground} : std::pair{foreground, background};
}

// Under a dark, a light and both Solarized palettes, each part of the square
// view stands apart from the others by at least the step Solarized itself
// takes between its background and its highlight (base3 and base2), in every
// colour set: the 256 do not depend on the palette, the 16 chosen do not
// meet, and nothing relies on the terminal's own background.
TEST(SquareView, PartsStayApartUnderTheUsualPalettes) {
  constexpr double kApart = 24;
  for (const bool many : {false, true}) {
    TerminalControls controls;
    controls.manyColours = many;
    const PartColours c = ColoursShown(controls);
    const std::string sgr[] = {c.paper,         c.guide,       c.ink,  c.mark,
                               c.cursorOnPaper, c.cursorOnInk, c.frame};
    for (const Palette& palette : kPalettes) {
      SCOPED_TRACE(std::string(many ? "256 " : "16 ") + palette.name);
      const auto shown = [&](size_t part) { return Shown(sgr[part], palette); };
      const Rgb paper = shown(0).second, guide = shown(1).second, ink = shown(2).first;
      EXPECT_GE(Distance(paper, guide), kApart);
      EXPECT_GE(Distance(paper, ink), kApart);
      EXPECT_GE(Distance(guide, ink), kApart);
      // The shade, a quarter of its cells its characters' colour; the
      // cursor's characters, about a third of theirs.
      const auto [markDots, markPaper] = shown(3);
      EXPECT_GE(Distance(markDots, markPaper), kApart);
      const Rgb mark = Mix(markDots, markPaper, 0.25);
      EXPECT_GE(Distance(mark, paper), kApart);
      EXPECT_GE(Distance(mark, guide), kApart);
      for (const auto& [part, under] : {std::pair{size_t{4}, paper}, std::pair{size_t{5}, ink}}) {
        const auto [brackets, cell] = shown(part);
        EXPECT_GE(Distance(brackets, cell), kApart) << part;
        EXPECT_GE(Distance(Mix(brackets, cell, 0.3), under), kApart) << part;
      }
      // The frame, lines on its own background, apart from ink at the grid's edge.
      const auto [lines, frame] = shown(6);
      EXPECT_GE(Distance(lines, frame), kApart);
      EXPECT_GE(Distance(frame, ink), kApart);
    }
  }
}

// 48 dots need 98 x 53 in the square view: at 80 x 24 the view follows the
// cursor to the last row and column and back, the cursor and the status rows
// always in sight. The window is 26 dots wide in its frame, the overview right of it.
TEST(SquareView, FollowsTheCursorWhereTheTerminalIsTooSmall) {
  struct {
    uint16_t rows;
    CursorPos cursor;
    CursorPos shown;  // where the cursor cell shows
  } const cases[] = {
      {24, {0, 0}, {1, 1}},   {24, {47, 47}, {19, 51}}, {24, {47, 0}, {19, 1}},
      {24, {0, 47}, {1, 51}}, {50, {47, 47}, {45, 51}}, {50, {0, 0}, {1, 1}},
  };
  for (const auto& c : cases) {
    Stage s(48, c.rows, 80);
    s.Show(ViewOf(48, c.cursor));
    EXPECT_EQ(s.model.cursor(), c.shown)
        << c.rows << ": " << c.cursor.row << "," << c.cursor.column;
    EXPECT_EQ(s.model.Text(c.shown.row, c.shown.column, 2), "[]");
    const auto statusRow = static_cast<uint16_t>(c.rows - 3);  // under the frame
    EXPECT_EQ(s.model.Text(statusRow, 0, 7), "  123 r") << c.rows << ": " << c.cursor.row;
    EXPECT_NE(s.model.Row(c.rows - 2).find("98 x 53 shows all"), std::string::npos)
        << s.model.Row(c.rows - 2);
    // The dot left of the cursor's, and the one above it, are the glyph's.
    if (c.cursor.column > 0) {
      EXPECT_EQ(s.model.Text(c.shown.row, c.shown.column - 2, 2),
                Expected(c.cursor.row, c.cursor.column - 1));
    }
    if (c.cursor.row > 0) {
      EXPECT_EQ(s.model.Text(c.shown.row - 1, c.shown.column, 2),
                Expected(c.cursor.row - 1, c.cursor.column));
    }
  }
}

// The window (19 rows of 26 dots) moves only when the cursor comes within
// three dots of its edge, and then just enough to keep those three in view.
TEST(SquareView, KeepsItsWindowWhileTheCursorStaysInIt) {
  Stage s(48, 24, 80);
  const uint16_t path[][2] = {{47, 47}, {33, 40}, {26, 8}, {25, 7}, {0, 0}};
  const uint16_t top[] = {29, 29, 23, 22, 0};
  const uint16_t left[] = {22, 22, 5, 4, 0};  // dots cut off at the left
  for (size_t i = 0; i < std::size(path); ++i) {
    s.Show(ViewOf(48, {path[i][0], path[i][1]}));
    EXPECT_EQ(s.model.cursor(), (CursorPos{static_cast<uint16_t>(kF + path[i][0] - top[i]),
                                           static_cast<uint16_t>(kF + 2 * (path[i][1] - left[i]))}))
        << i;
    EXPECT_EQ(s.DotAt(kF, kF), (GridDot{top[i], left[i]})) << i;
  }
}

// Walked across and down the glyph a dot at a time, the cursor keeps three
// dots of the glyph beyond it in view on every side, until the window meets
// the glyph's edge.
TEST(SquareView, ScrollsWithAMarginAroundTheCursor) {
  Stage s(48, 24, 80);
  const uint16_t windowRows = 19, windowDots = 26, margin = 3;
  for (const bool down : {false, true}) {
    for (const bool back : {false, true}) {
      for (uint16_t i = 0; i < 48; ++i) {
        const auto at = static_cast<uint16_t>(back ? 47 - i : i);
        const CursorPos cursor = down ? CursorPos{at, 5} : CursorPos{5, at};
        s.Show(ViewOf(48, cursor));
        const uint16_t shown = static_cast<uint16_t>(down ? s.model.cursor().row - kF
                                                          : (s.model.cursor().column - kF) / 2);
        const uint16_t window = down ? windowRows : windowDots;
        const uint16_t first = static_cast<uint16_t>(at - shown);  // the dot at the window's edge
        SCOPED_TRACE(testing::Message()
                     << (down ? "row " : "column ") << at << (back ? " back" : ""));
        if (first > 0) {
          EXPECT_GE(shown, margin);
        }
        if (first + window < 48) {
          EXPECT_LT(shown, window - margin);
        }
        EXPECT_EQ(s.DotAt(s.model.cursor().row, s.model.cursor().column),
                  (GridDot{cursor.row, cursor.column}));
      }
    }
  }
}

// The dots of the braille pattern a terminal cell shows as its bits, or -1
// where the cell holds no braille pattern.
int BrailleDots(const std::string& utf8) {
  if (utf8.size() != 3 || static_cast<uint8_t>(utf8[0]) != 0xE2) return -1;
  const int c = (utf8[0] & 0x0F) << 12 | (utf8[1] & 0x3F) << 6 | (utf8[2] & 0x3F);
  return c >= 0x2800 && c <= 0x28FF ? c - 0x2800 : -1;
}

// Whether an overview whose first cell is at `at` shows dot (r, c) as ink:
// two dots wide and four high a cell, in braille's order of dots.
bool OverviewInk(const Model& model, CursorPos at, uint16_t r, uint16_t c) {
  static constexpr uint8_t kBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  const int dots = BrailleDots(model.Text(static_cast<uint16_t>(at.row + r / 4),
                                          static_cast<uint16_t>(at.column + c / 2), 1));
  return dots >= 0 && (dots & kBit[r % 4][c % 2]) != 0;
}

// A 48-dot glyph at 80 x 24: the overview right of the window holds every
// dot of it, follows an edit of the page, dims the cells outside the window
// in view and shows the cursor's cell in the cursor's colour; the window's
// move moves the marked part.
TEST(SquareView, OverviewShowsTheWholeGlyphAndThePartInView) {
  Stage s(48, 24, 80);
  const CursorPos overview = {1, 56};
  std::vector<std::vector<bool>> ink(48, std::vector<bool>(48));
  for (uint16_t r = 0; r < 48; ++r) {
    for (uint16_t c = 0; c < 48; ++c) ink[r][c] = Ink(r, c);
  }
  struct Step {
    CursorPos cursor;
    uint16_t top, left;  // the window's first dot
    std::vector<CursorPos> inked, erased;
  } const steps[] = {
      {{30, 40}, 15, 18, {}, {}},
      {{2, 2}, 0, 0, {{40, 2}, {47, 46}, {13, 30}}, {{0, 0}, {20, 20}}},
  };
  for (const Step& step : steps) {
    for (const CursorPos dot : step.inked) {
      s.page.SetCursor(dot);
      s.page.WriteCell(kDot, 7);
      ink[dot.row][dot.column] = true;
    }
    for (const CursorPos dot : step.erased) {
      s.page.SetCursor(dot);
      s.page.WriteCell(' ', 7);
      ink[dot.row][dot.column] = false;
    }
    s.Show(ViewOf(48, step.cursor));
    SCOPED_TRACE(testing::Message() << "cursor " << step.cursor.row << "," << step.cursor.column);
    EXPECT_EQ(s.DotAt(kF, kF), (GridDot{step.top, step.left}));
    for (uint16_t r = 0; r < 48; ++r) {
      for (uint16_t c = 0; c < 48; ++c) {
        ASSERT_EQ(OverviewInk(s.model, overview, r, c), ink[r][c]) << r << "," << c;
      }
    }
    for (uint16_t i = 0; i < 12; ++i) {
      for (uint16_t j = 0; j < 24; ++j) {
        const bool cursor = step.cursor.row / 4 == i && step.cursor.column / 2 == j;
        const bool inside = 4 * i + 3 >= step.top && 4 * i < step.top + 19 &&
                            2 * j + 1 >= step.left && 2 * j < step.left + 26;
        const std::string_view sgr = cursor ? "0;7;34;107" : inside ? "0;30;107" : "0;30;47";
        ASSERT_EQ(s.model.Sgr(overview.row + i, overview.column + j), sgr) << i << "," << j;
      }
    }
    EXPECT_EQ(s.renderer.PageCellAt(1, 56), std::nullopt);  // no dot under an overview
    EXPECT_EQ(s.model.Text(21, 0, 7), "  123 r");
    EXPECT_NE(s.model.Row(22).find("98 x 53 shows all"), std::string::npos) << s.model.Row(22);
  }
}

// The compare copy shows where it fits: beside the grid, below it, or as an
// overview beside the glyph's own (side by side where the rows are short,
// else one above the other); the glyph whole either on its grid or in its
// overview. The copy holds the glyph's mirror image.
TEST(SquareView, CompareCopyShowsWhereItFits) {
  struct Case {
    const char* name;
    uint16_t w, rows, columns;
    std::optional<CursorPos> overview;  // of the edited glyph
    CursorPos compare;                  // the copy's first cell
    bool compareOverview;
    uint16_t statusRow;
    uint16_t compareStatus;  // where the copy's part of the status row goes
  } const cases[] = {
      {"48 at 80x24", 48, 24, 80, CursorPos{1, 30}, {1, 56}, true, 21, 56},
      {"24 at 80x24", 24, 24, 80, CursorPos{1, 52}, {8, 52}, true, 21, 52},
      {"16 at 40x40", 16, 40, 40, std::nullopt, {20, 1}, false, 37, 9},
      {"16 at 80x24", 16, 24, 80, std::nullopt, {1, 37}, false, 18, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s(c.w, c.rows, c.columns, true);
    s.Show(ViewOf(c.w, {1, 1}, CursorMode::Regular, true));
    for (uint16_t r = 0; r < c.w; ++r) {
      for (uint16_t x = 0; x < c.w; ++x) {
        const bool mirrored = Ink(r, static_cast<uint16_t>(c.w - 1 - x));
        if (c.overview) {
          ASSERT_EQ(OverviewInk(s.model, *c.overview, r, x), Ink(r, x)) << r << "," << x;
        }
        if (c.compareOverview) {
          ASSERT_EQ(OverviewInk(s.model, c.compare, r, x), mirrored) << r << "," << x;
          continue;
        }
        const auto row = static_cast<uint16_t>(c.compare.row + r);
        const auto column = static_cast<uint16_t>(c.compare.column + 2 * x);
        ASSERT_EQ(s.model.Text(row, column, 2), mirrored ? "██" : "  ") << r << "," << x;
        ASSERT_EQ(s.renderer.PageCellAt(row, column),
                  (CursorPos{r, static_cast<uint16_t>(CompareViewColumn(c.w) + x)}));
      }
    }
    if (!c.overview) {  // the whole grid, right of the cursor's column
      for (uint16_t r = 0; r < c.w; ++r) {
        for (uint16_t x = 2; x < c.w; ++x) {
          ASSERT_EQ(s.model.Text(kF + r, kF + 2 * x, 2), Expected(r, x)) << r << "," << x;
        }
      }
    }
    EXPECT_EQ(s.model.Text(c.statusRow, 0, 7), "  123 r");
    EXPECT_EQ(s.model.Text(c.statusRow, c.compareStatus, 7), "  123 r");
  }
}

// A picture as the editor hands it over for the preview: half blocks, two
// dots high a character.
std::vector<std::string> HalfBlocks(const std::vector<std::vector<bool>>& dots) {
  std::vector<std::string> rows((dots.size() + 1) / 2);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < dots[0].size(); ++c) {
      const bool upper = dots[2 * r][c];
      const bool lower = 2 * r + 1 < dots.size() && dots[2 * r + 1][c];
      rows[r] += static_cast<char>(upper ? (lower ? 0xDB : 0xDF) : (lower ? 0xDC : ' '));
    }
  }
  return rows;
}

// The dots a terminal cell of the preview shows, as bits: upper left 1, upper
// right 2, lower left 4, lower right 8 for quadrants and half blocks; the
// braille pattern's own bits for braille.
int QuadrantDots(const std::string& utf8) {
  static const std::pair<std::string_view, int> kCells[] = {
      {" ", 0}, {"▘", 1}, {"▝", 2},  {"▀", 3},  {"▖", 4},  {"▌", 5},  {"▞", 6},  {"▛", 7},
      {"▗", 8}, {"▚", 9}, {"▐", 10}, {"▜", 11}, {"▄", 12}, {"▙", 13}, {"▟", 14}, {"█", 15}};
  for (const auto& [cell, dots] : kCells) {
    if (utf8 == cell) return dots;
  }
  return -1;
}

// The preview takes the room there is: half blocks right of everything where
// they fit, else quadrants (half as wide), else braille (half as high too),
// right of everything or under the overviews; left out only without room.
// Each form decodes back to the picture's dots, and follows a new picture.
TEST(SquareView, PreviewTakesTheRoomThereIs) {
  enum class Form { HalfBlocks, Quadrants, Braille };
  struct Case {
    const char* name;
    uint16_t w, rows, columns;
    bool compare;
    unsigned glyphs;
    std::optional<CursorPos> at;  // where the preview shows, if at all
    Form form;
  } const cases[] = {
      {"half blocks", 16, 50, 80, false, 2, CursorPos{1, 36}, Form::HalfBlocks},
      {"quadrants where half blocks are too wide", 16, 24, 80, false, 3, CursorPos{1, 36},
       Form::Quadrants},
      {"braille where the rows are short", 16, 11, 100, false, 3, CursorPos{1, 46}, Form::Braille},
      {"quadrants under the overview", 24, 40, 80, true, 2, CursorPos{8, 52}, Form::Quadrants},
      {"left out without room", 48, 24, 80, false, 3, std::nullopt, Form::HalfBlocks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s(c.w, c.rows, c.columns, c.compare);
    const size_t width = c.glyphs * c.w + c.glyphs - 1;
    for (const unsigned seed : {1u, 2u}) {
      std::vector<std::vector<bool>> dots(c.w, std::vector<bool>(width));
      for (size_t r = 0; r < c.w; ++r) {
        for (size_t x = 0; x < width; ++x) dots[r][x] = (r * 7 + x * (3 + seed)) % 5 < 2;
      }
      DotView view = ViewOf(c.w, {0, 0}, CursorMode::Regular, c.compare);
      view.side = HalfBlocks(dots);
      s.Show(view);
      if (!c.at) {
        for (uint16_t r = 0; r < c.rows - 2; ++r) {
          EXPECT_EQ(s.model.Row(r).find("▀"), std::string::npos) << s.model.Row(r);
        }
        continue;
      }
      for (size_t r = 0; r < c.w; ++r) {
        for (size_t x = 0; x < width; ++x) {
          bool shown = false;
          if (c.form == Form::Braille) {
            const int bits =
                BrailleDots(s.model.Text(static_cast<uint16_t>(c.at->row + r / 4),
                                         static_cast<uint16_t>(c.at->column + x / 2), 1));
            static constexpr uint8_t kBit[4][2] = {
                {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
            shown = bits >= 0 && (bits & kBit[r % 4][x % 2]) != 0;
          } else {
            const bool quadrants = c.form == Form::Quadrants;
            const int bits = QuadrantDots(
                s.model.Text(static_cast<uint16_t>(c.at->row + r / 2),
                             static_cast<uint16_t>(c.at->column + (quadrants ? x / 2 : x)), 1));
            ASSERT_GE(bits, 0) << r << "," << x;
            // A half block is both columns of a quadrant.
            const int bit = (r % 2 == 0 ? 1 : 4) << (quadrants ? x % 2 : 0);
            shown = (bits & bit) != 0;
          }
          ASSERT_EQ(shown, dots[r][x]) << "picture " << seed << ": " << r << "," << x;
        }
      }
    }
  }
}

TEST(SquareView, ClicksNameTheDotDrawnThere) {
  Stage s(16, 24, 80, true);
  s.Show(ViewOf(16, {0, 0}, CursorMode::Regular, true));
  EXPECT_EQ(s.DotAt(4, 11), (GridDot{3, 5}));
  EXPECT_EQ(s.DotAt(4, 12), (GridDot{3, 5}));
  EXPECT_EQ(s.DotAt(16, 32), (GridDot{15, 15}));
  EXPECT_EQ(s.DotAt(18, 0), std::nullopt);  // the status row
  EXPECT_EQ(s.DotAt(4, 34), std::nullopt);  // between the views
  EXPECT_EQ(s.DotAt(4, 43), std::nullopt);  // the compare view
  for (const CursorPos frame :
       {CursorPos{0, 0}, CursorPos{4, 0}, CursorPos{4, 33}, CursorPos{17, 5}, CursorPos{4, 36}}) {
    EXPECT_EQ(s.renderer.PageCellAt(frame.row, frame.column), std::nullopt)
        << "the frame at " << frame.row << "," << frame.column;
  }
  // What the terminal reports there: the page cells shown.
  EXPECT_EQ(s.renderer.PageCellAt(4, 43), (CursorPos{3, 42}));
  EXPECT_EQ(s.renderer.PageCellAt(18, 0), (CursorPos{16, 0}));
  EXPECT_EQ(s.renderer.PageCellAt(18, 38), (CursorPos{16, 41}));
  EXPECT_EQ(s.renderer.PageCellAt(4, 34), std::nullopt);
  s.renderer.SetSquare(false);
  s.Show(ViewOf(16, {0, 0}, CursorMode::Regular, true));
  EXPECT_EQ(s.DotAt(3, 5), (GridDot{3, 5}));
  EXPECT_EQ(s.DotAt(3, 16), std::nullopt);
  EXPECT_EQ(s.DotAt(16, 3), std::nullopt);
  s.view = {};  // no glyph view on the page: no dots
  s.renderer.SetDotView(s.view);
  EXPECT_EQ(s.DotAt(3, 5), std::nullopt);
}

// The help drawn over either view: its rows from the top left, cut above the
// status rows, no click landing on a dot under it; once it goes, every cell
// shows what it showed before, text and colour.
TEST(SquareView, HelpOverlayLeavesNothingBehind) {
  struct Case {
    const char* name;
    uint16_t rows, columns;
    bool square;
    size_t overlayRows;  // of the help's 22: those above the status rows
  };
  for (const Case& c :
       {Case{"square 80x24", 24, 80, true, 22}, Case{"page 80x24", 24, 80, false, 22},
        Case{"square 100x40", 40, 100, true, 22}, Case{"square 80x20", 20, 80, true, 18},
        Case{"page 80x20", 20, 80, false, 19}}) {
    SCOPED_TRACE(c.name);
    Stage s(16, c.rows, c.columns, true);
    s.renderer.SetSquare(c.square);
    const DotView plain = ViewOf(16, {3, 5}, CursorMode::Regular, true);
    s.Show(plain);
    std::vector<std::string> text, sgr;
    for (uint16_t r = 0; r < c.rows; ++r) {
      text.push_back(s.model.Row(r));
      for (uint16_t col = 0; col < c.columns; ++col) sgr.push_back(s.model.Sgr(r, col));
    }
    const std::vector<std::string>& help = HelpOverlay();
    DotView withHelp = plain;
    withHelp.overlay = help;
    s.Show(withHelp);
    for (uint16_t r = 0; r < c.rows; ++r) {
      if (r < c.overlayRows) {
        EXPECT_EQ(s.model.Text(r, 0, 80), Cp437ToUtf8(help[r])) << "row " << r;
        EXPECT_EQ(s.model.Text(r, 80, c.columns - 80),
                  text[r].substr(text[r].size() - (c.columns - 80)))
            << "row " << r;
      } else {
        EXPECT_EQ(s.model.Row(r), text[r]) << "row " << r;
      }
    }
    EXPECT_EQ(s.DotAt(3, 10), std::nullopt);
    EXPECT_EQ(s.renderer.PageCellAt(3, 40), std::nullopt);
    s.Show(plain);
    size_t cell = 0;
    for (uint16_t r = 0; r < c.rows; ++r) {
      EXPECT_EQ(s.model.Row(r), text[r]) << "row " << r;
      for (uint16_t col = 0; col < c.columns; ++col, ++cell) {
        ASSERT_EQ(s.model.Sgr(r, col), sgr[cell]) << r << "," << col;
      }
    }
    EXPECT_EQ(c.square ? s.DotAt(4, 11) : s.DotAt(3, 10),
              (c.square ? GridDot{3, 5} : GridDot{3, 10}));
  }
}

// However narrow the terminal, the last row keeps the F3 hint whole and the
// glyph's row the size the terminal should have.
TEST(SquareView, NarrowTerminalsKeepTheF3HintAndTheSizeNote) {
  const std::string_view hints[] = {"  F5 F6 F7 switch, F4 = both Shift",
                                    "  F5 = Scroll Lock, F4 = both Shift"};
  const std::string_view locks[] = {kLocks, "Scroll Lock off  Num Lock ?    Caps Lock ?  "};
  for (size_t kind = 0; kind < 2; ++kind) {
    for (const uint16_t columns : {80, 77, 60, 40, 27}) {
      Stage s(16, 15, columns);
      s.renderer.SetHint(hints[kind]);
      s.page.SetCursor({0, 0});
      s.renderer.SetDotView(ViewOf(16, {0, 0}));
      s.model.Feed(s.renderer.Update(s.page, locks[kind]));
      const std::string last = s.model.Row(14);
      EXPECT_NE(last.find("F3 the page"), std::string::npos) << columns << ": " << last;
      EXPECT_NE(last.find("Scroll"), std::string::npos) << columns << ": " << last;
      EXPECT_NE(s.model.Row(13).find("34 x 21 shows all"), std::string::npos)
          << columns << ": " << s.model.Row(13);
    }
  }
}

// The page's status row with its texts apart: the glyph's status, the
// message after it, the compare view's status under that view or, where the
// message needs the room, after it; the message cut only by the row's end.
TEST(SquareView, StatusRowTextsNeverCutEachOther) {
  const std::string recording = "Alt-L ends macro recording. Alt-P plays it.";
  const std::string status = StatusText(2, 'r');
  const std::string copy = StatusText(1, 'r');
  struct Case {
    const char* name;
    uint16_t width;
    uint16_t columns;
    std::string status, message, compareStatus;
    std::string shown;
  };
  const Case cases[] = {
      {"StatusAlone", 16, 80, status, "", "", status},
      {"MessageAlone", 16, 80, "", recording, "", recording},
      {"MessageAfterTheStatus", 16, 80, status, recording, "", status + "  " + recording},
      {"CompareUnderItsView", 16, 80, status, "", copy, status + std::string(29, ' ') + copy},
      {"CompareAfterALongMessage", 16, 80, status, recording, copy,
       status + "  " + recording + "  " + copy},
      {"CompareWhereTheMessageEnds", 24, 100, "", recording, copy,
       recording + std::string(9, ' ') + copy},
      {"CompareLeftOutWithoutRoom", 16, 60, status, recording, copy, status + "  " + recording},
      {"MessageCutAtTheRowsEnd", 16, 40, status, recording, "",
       (status + "  " + recording).substr(0, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool compare = !c.compareStatus.empty();
    Stage s(c.width, c.width + 3, c.columns, compare);
    DotView view = ViewOf(c.width, {0, 0}, CursorMode::Regular, compare);
    view.status = c.status;
    view.message = c.message;
    view.compareStatus = c.compareStatus;
    s.Show(view);
    std::string shown = c.shown;
    shown.resize(c.columns, ' ');
    EXPECT_EQ(s.model.Row(c.width), shown);
  }
}

// Where the glyph's row cannot hold the size note too, what a key did stays
// whole until the next key, without the glyph's text where even that leaves
// no room (a question being answered); the file name gives way to the size
// note as before.
TEST(SquareView, KeyNoteNotCutForTheSizeNote) {
  const std::string info = GlyphInfoText({3, 0x2123, U'\u3002', {1, 0}, false});
  const std::string bookmark = "Bookmark 7 is not set: Alt-7 sets it.";
  const std::string prompt = "Go to (character, U+XXXX, JIS 3441, #number): #52_";
  struct Case {
    const char* name;
    std::string note;
    std::string tail;  // or the file name
    std::string shown;
  };
  const Case cases[] = {
      {"NoteWhole", bookmark, "", info + bookmark},
      {"PromptAlone", prompt, "", prompt + "   50 x 29 shows all"},
      {"FileNameAfterTheSizeNote", "", bookmark,
       // 78 cells: 。 takes two and three bytes.
       ("50 x 29 shows all   " + info + bookmark).substr(0, 79)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s(24, 24, 80);
    DotView view = ViewOf(24, {0, 0});
    view.info = info + c.note + c.tail;
    view.infoNoteBytes = c.note.size();
    s.Show(view);
    std::string row = s.model.Row(22);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    EXPECT_EQ(row, c.shown);
  }
}

// The page view, cell for cell: where the page fits, the editor's view
// changes nothing; where it does not, it follows the cursor and keeps the
// page's status row under it.
TEST(PageView, UnchangedWhereItFitsAndFollowsTheCursorWhereNot) {
  for (const uint16_t rows : {50, 24}) {
    TextScreen page(50, 80);
    DrawPage(page, 48, false);
    page.SetCursor({47, 47});
    TerminalScreen plain;
    plain.SetSize(rows, 80);
    const std::string without = plain.Update(page, kLocks);
    TerminalScreen withView;
    withView.SetSize(rows, 80);
    withView.SetSquare(false);
    const DotView view = ViewOf(48, {47, 47});
    withView.SetDotView(view);
    const std::string with = withView.Update(page, kLocks);
    Model model(rows, 80);
    model.Feed(with);
    if (rows == 50) {
      // Only the last row's hint names F3.
      EXPECT_EQ(with.substr(0, with.find("Scroll")), without.substr(0, without.find("Scroll")));
      EXPECT_EQ(model.cursor(), (CursorPos{47, 47}));
      continue;
    }
    EXPECT_EQ(model.cursor(), (CursorPos{21, 47}));
    EXPECT_EQ(model.Text(21, 47, 1), "▓");
    EXPECT_EQ(model.Text(22, 0, 7), "  123 r");
    EXPECT_EQ(model.Row(23).rfind("Too small: 48 columns x 49 rows needed.", 0), 0u);
    EXPECT_EQ(DotAt(withView, view, 21, 47), (GridDot{47, 47}));
    EXPECT_EQ(DotAt(withView, view, 22, 3), std::nullopt);
  }
}

}  // namespace
}  // namespace mojikit
